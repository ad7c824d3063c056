// Copies of a mesh drawn as instances through the effect's technique_city
// match the mesh drawn once a copy through technique_0's pass 0; and which
// subsets count as opaque (and may be drawn unblended); the opaque pass cuts
// each copy away below a height of its own.

#include <cstdlib>
#include <vector>

#include "GraphicsFixture.h"
#include "city_drawing/OcclusionBuffer.h"
#include "graphics/Direct3D9Mesh.h"
#include "graphics/Direct3D9MeshInstances.h"

namespace graphics_test {
namespace {

// Two quads side by side in the x-y plane: a red one and one textured.
// Materials 3 and 4 draw nothing and only tell what counts as opaque.
const char* const panels_mesh = R"(xof 0303txt 0032
Mesh Panels {
  8;
  -1.0;0.5;0.0;, 0.0;0.5;0.0;, -1.0;-0.5;0.0;, 0.0;-0.5;0.0;,
  0.0;0.5;0.0;, 1.0;0.5;0.0;, 0.0;-0.5;0.0;, 1.0;-0.5;0.0;;
  4;
  3;0,1,2;, 3;2,1,3;, 3;4,5,6;, 3;6,5,7;;
  MeshMaterialList {
    4;
    4;
    0,0,1,1;;
    Material { 0.9;0.2;0.2;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; }
    Material { 1.0;1.0;1.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; TextureFilename { "stripes.png"; } }
    Material { 1.0;1.0;1.0;0.5;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; }
    Material { 1.0;1.0;1.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; TextureFilename { "holed.png"; } }
  }
  MeshTextureCoords {
    8;
    0.0;0.0;, 1.0;0.0;, 0.0;1.0;, 1.0;1.0;,
    0.0;0.0;, 1.0;0.0;, 0.0;1.0;, 1.0;1.0;;
  }
}
)";

class MeshInstancesTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        if (IsSkipped()) return;
        create(96, 64);
        load_game_effect();
        write("media/model/panels.x", panels_mesh);
        write_png(path("media/model/stripes.png"), 8, 8, [](int x, int) { return x < 4 ? 0xFF2040C0u : 0xFFF0E020u; });
        // One see-through pixel in a corner.
        write_png(path("media/model/holed.png"), 8, 8, [](int x, int y) { return x + y == 0 ? 0x00FFFFFFu : 0xFFFFFFFFu; });
        mesh_ = std::make_unique<Direct3D9Mesh>(direct_3d_);
        mesh_->load("media/model/panels.x");
    }
    void TearDown() override {
        mesh_.reset();
        GraphicsTest::TearDown();
    }

    struct Copy {
        D3DXMATRIX world_view_projection;
        D3DXVECTOR4 color;
    };

    std::vector<Copy> copies() const {
        D3DXMATRIX view_projection, near_left, far_right, turn;
        const D3DXVECTOR3 eye(0, 0, -4), at(0, 0, 0), up(0, 1, 0);
        D3DXMATRIX view, projection;
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        D3DXMatrixPerspectiveFovLH(&projection, 1.0f, 1.5f, 0.05f, 4000.0f);
        view_projection = view * projection;
        D3DXMatrixTranslation(&near_left, -1.2f, 0.6f, 0);
        D3DXMatrixRotationY(&turn, 0.6f);
        D3DXMatrixTranslation(&far_right, 1.5f, -0.8f, 3);
        return {{near_left * view_projection, D3DXVECTOR4(1, 1, 1, 1)},
                {turn * far_right * view_projection, D3DXVECTOR4(0.5f, 1, 0.8f, 1)}};
    }

    // The two opaque subsets of every copy, each copy drawn on its own.
    platform::Picture draw_one_by_one() {
        begin("technique_0", 0);
        ID3DXEffect* effect = direct_3d_->get_effect();
        for (const Copy& copy : copies()) {
            effect->SetMatrix("WorldViewProjection", &copy.world_view_projection);
            effect->SetVector("object_color", &copy.color);
            effect->CommitChanges();
            for (DWORD subset = 0; subset < 2; ++subset) {
                direct_3d_->get_device()->SetMaterial(&mesh_->get_materials()[subset]);
                direct_3d_->get_device()->SetTexture(0, mesh_->get_textures()[subset]);
                mesh_->get_mesh()->DrawSubset(subset);
            }
        }
        return end();
    }

    // Every copy cut away below `cut_below` (in the model) where the pass clips.
    platform::Picture draw_as_instances(UINT pass, float cut_below = -1e30f) {
        Direct3D9MeshInstances instances(direct_3d_);
        for (const Copy& copy : copies()) {
            instances.add({copy.world_view_projection, copy.color, D3DXVECTOR4(cut_below, 0, 0, 0)});
        }
        instances.upload();
        begin("technique_city", pass);
        for (DWORD subset = 0; subset < 2; ++subset) instances.draw(*mesh_, subset, 0, instances.size());
        return end();
    }

    void begin(const char* technique, UINT pass) {
        IDirect3DDevice9* device = direct_3d_->get_device();
        ID3DXEffect* effect = direct_3d_->get_effect();
        device->BeginScene();
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        device->SetRenderState(D3DRS_FOGENABLE, TRUE);
        effect->SetTechnique(effect->GetTechniqueByName(technique));
        effect->SetFloat("brightness", 0.0f);
        effect->Begin(nullptr, 0);
        effect->BeginPass(pass);
    }

    platform::Picture end() {
        ID3DXEffect* effect = direct_3d_->get_effect();
        effect->EndPass();
        effect->End();
        direct_3d_->get_device()->EndScene();
        return present();
    }

    std::unique_ptr<Direct3D9Mesh> mesh_;
};

TEST_F(MeshInstancesTest, InstancesLookLikeTheCopiesDrawnOneByOne) {
    const platform::Picture reference = draw_one_by_one();
    int drawn = 0;
    for (size_t i = 0; i < reference.rgba.size(); i += 4) drawn += reference.rgba[i] + reference.rgba[i + 1] > 0;
    ASSERT_GT(drawn, 300) << "both copies are in the picture";
    for (UINT pass : {0u, 2u}) {  // unblended, and blended as pass 0 of technique_0
        const platform::Picture picture = draw_as_instances(pass);
        ASSERT_EQ(picture.rgba.size(), reference.rgba.size());
        int differing = 0;
        for (size_t i = 0; i < reference.rgba.size(); ++i) differing += reference.rgba[i] != picture.rgba[i];
        EXPECT_EQ(differing, 0) << "pass " << pass;
    }
}

TEST_F(MeshInstancesTest, TheOpaquePassCutsEachCopyAwayBelowItsHeight) {
    // The panels stand from −0.5 to 0.5: cut below 0, the lower halves go.
    const platform::Picture whole = draw_as_instances(0);
    const platform::Picture cut = draw_as_instances(0, 0.0f);
    ASSERT_EQ(cut.rgba.size(), whole.rgba.size());
    int drawn = 0, kept = 0, changed = 0;
    for (size_t i = 0; i < whole.rgba.size(); i += 4) {
        const bool in_whole = whole.rgba[i] + whole.rgba[i + 1] > 0, in_cut = cut.rgba[i] + cut.rgba[i + 1] > 0;
        drawn += in_whole;
        kept += in_cut;
        // What is kept is drawn as before, but for rounding where a triangle was cut.
        for (int c = 0; c < 3 && in_cut; ++c) changed += std::abs(cut.rgba[i + c] - whole.rgba[i + c]) > 2;
    }
    ASSERT_GT(drawn, 300);
    EXPECT_GT(kept, drawn * 2 / 5);
    EXPECT_LT(kept, drawn * 3 / 5);
    EXPECT_EQ(changed, 0);
    // The blended pass draws every copy whole.
    EXPECT_EQ(draw_as_instances(2, 0.0f).rgba, draw_as_instances(2).rgba);
}

TEST_F(MeshInstancesTest, TheFacesTheDeviceDrawsAreTheOnesThatHide) {
    // Both panels face the eye: the device draws them (see above). Their two
    // quads hide a small box just behind the right one.
    const std::vector<Direct3D9Mesh::OccluderFace>& faces = mesh_->get_occluder_faces();
    ASSERT_EQ(faces.size(), 2u);
    D3DXMATRIX view, projection, behind;
    const D3DXVECTOR3 eye(0, 0, -4), at(0, 0, 0), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, 1.0f, 1.5f, 0.05f, 4000.0f);
    const D3DXMATRIX view_projection = view * projection;
    BoundingBox box;
    box.min = D3DXVECTOR3(0.2f, -0.2f, 1);
    box.max = D3DXVECTOR3(0.6f, 0.2f, 1.5f);
    box.empty = false;
    for (bool mirrored : {false, true}) {
        OcclusionBuffer buffer;
        buffer.reset(128, 96);
        // Mirrored in x, the panels' corners run the other way round on the
        // screen: the device culls them, and they hide nothing.
        D3DXMATRIX world;
        D3DXMatrixScaling(&world, mirrored ? -1.0f : 1.0f, 1, 1);
        const D3DXMATRIX world_view_projection = world * view_projection;
        for (const auto& face : faces) {
            ASSERT_EQ(face.corner_count, 4) << "two triangles of a panel make one quad";
            D3DXVECTOR4 clip[4];
            for (int c = 0; c < 4; ++c) D3DXVec3Transform(&clip[c], &face.corners[c], &world_view_projection);
            buffer.add_face(clip, 4);
        }
        EXPECT_EQ(buffer.hides(box, view_projection), !mirrored) << (mirrored ? "mirrored" : "as drawn");
    }
}

TEST_F(MeshInstancesTest, ASubsetIsOpaqueWhenNeitherItsMaterialNorItsTextureIsSeeThrough) {
    ASSERT_EQ(mesh_->get_material_count(), 4u);
    EXPECT_TRUE(mesh_->is_subset_opaque(0)) << "no texture";
    EXPECT_TRUE(mesh_->is_subset_opaque(1)) << "an opaque texture";
    EXPECT_FALSE(mesh_->is_subset_opaque(2)) << "a see-through material";
    EXPECT_FALSE(mesh_->is_subset_opaque(3)) << "one see-through pixel";
    EXPECT_FALSE(mesh_->is_subset_opaque(4)) << "no such subset";
}

TEST_F(MeshInstancesTest, TheBoundsHoldEveryVertex) {
    const BoundingBox& bounds = mesh_->get_bounds();
    ASSERT_FALSE(bounds.empty);
    EXPECT_EQ(bounds.min.x, -1.0f);
    EXPECT_EQ(bounds.max.x, 1.0f);
    EXPECT_EQ(bounds.min.y, -0.5f);
    EXPECT_EQ(bounds.max.y, 0.5f);
    EXPECT_EQ(bounds.min.z, 0.0f);
    EXPECT_EQ(bounds.max.z, 0.0f);
}

}  // namespace
}  // namespace graphics_test
