// A small scene — a textured, coloured mesh seen through a perspective
// camera, a sprite and text — compared with a stored picture that was
// looked at and found right. PINWHEEL_UPDATE_REFERENCE=1 rewrites the picture.

#include <stb_image.h>
#include <stb_image_write.h>

#include <cmath>
#include <cstdlib>

#include "GraphicsFixture.h"
#include "graphics/Direct3D9Font.h"
#include "graphics/Direct3D9Mesh.h"
#include "graphics/Direct3D9TextureManager.h"

namespace graphics_test {
namespace {

// Relative to PINWHEEL_SOURCE_DIR, which is joined on at comparison time, so the test finds the
// picture from any working directory.
const char* const reference_file = "tests/fixtures/graphics/reference_scene.png";

// Two quads: a red one and a textured one (left half of its picture dark
// blue, right half yellow, top rows white), standing on the x-y plane.
const char* const scene_mesh = R"(xof 0303txt 0032
Mesh Panels {
  8;
  -2.0;1.0;0.0;, 0.0;1.0;0.0;, -2.0;-1.0;0.0;, 0.0;-1.0;0.0;,
  0.0;1.0;0.0;, 2.0;1.0;0.0;, 0.0;-1.0;0.0;, 2.0;-1.0;0.0;;
  4;
  3;0,1,2;, 3;2,1,3;, 3;4,5,6;, 3;6,5,7;;
  MeshMaterialList {
    2;
    4;
    0,0,1,1;;
    Material { 0.9;0.2;0.2;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; }
    Material { 1.0;1.0;1.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; TextureFilename { "panel.png"; } }
  }
  MeshTextureCoords {
    8;
    0.0;0.0;, 1.0;0.0;, 0.0;1.0;, 1.0;1.0;,
    0.0;0.0;, 1.0;0.0;, 0.0;1.0;, 1.0;1.0;;
  }
}
)";

// Pixel colour of the 16×16 panel texture. Rows 0–3 are opaque white; below them, columns 0–7 are
// dark blue and columns 8–15 are yellow.
std::uint32_t panel(int x, int y) {
    if (y < 4) return 0xFFFFFFFF;
    return x < 8 ? 0xFF1020A0 : 0xFFF0D020;
}

// The badge is a disc around (8, 8) with radius √56 ≈ 7.5; pixels outside it get alpha 0. Inside,
// (x + y) % 4 gives diagonal stripes two pixels wide. For example, (8, 8) gives 16 % 4 = 0, which
// is green, and (9, 9) gives 18 % 4 = 2, which is white.
std::uint32_t badge(int x, int y) {
    int dx = x - 8, dy = y - 8;
    if (dx * dx + dy * dy > 56) return 0x00000000;
    return (x + y) % 4 < 2 ? 0xFF20C040 : 0xFFFFFFFF;
}

class ReferenceSceneTest : public GraphicsTest {};

TEST_F(ReferenceSceneTest, LooksLikeTheStoredPicture) {
    // 160×120 matches the 160/120 aspect ratio given to the projection matrix below.
    create(160, 120);
    load_game_effect();
    write("media/model/panels.x", scene_mesh);
    write_png(path("media/model/panel.png"), 16, 16, panel);
    write_png(path("media/image/badge.png"), 16, 16, badge);
    Direct3D9Mesh mesh(direct_3d_);
    mesh.load("media/model/panels.x");
    IDirect3DTexture9* badge_texture = direct_3d_->get_texture_manager()->load("badge", "media/image/badge.png");

    IDirect3DDevice9* device = direct_3d_->get_device();
    ID3DXEffect* effect = direct_3d_->get_effect();
    device->BeginScene();
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFFCCFF, 1.0f, 0);
    effect->SetTechnique(effect->GetTechniqueByName("technique_0"));
    effect->SetFloat("brightness", 0.0f);
    effect->Begin(nullptr, 0);
    effect->BeginPass(0);
    D3DXMATRIX rotation, view, projection;
    // 0.017453292 is π/180, so this is a 30° turn about y expressed in radians.
    D3DXMatrixRotationY(&rotation, 30.0f * 0.017453292f);
    const D3DXVECTOR3 eye(0, 0.5f, -4), at(0, 0, 0), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, 60.0f * 0.017453292f, 160.0f / 120.0f, 0.05f, 4000.0f);
    // D3DX uses row vectors, so this order applies the rotation first, then the view, then the
    // projection.
    D3DXMATRIX world_view_projection = rotation * view * projection;
    effect->SetMatrix("WorldViewProjection", &world_view_projection);
    const D3DXVECTOR4 tint(1, 1, 1, 1);
    effect->SetVector("object_color", &tint);
    // Parameters set after BeginPass only reach the device once CommitChanges is called, and they
    // must be in place before the mesh is drawn.
    effect->CommitChanges();
    mesh.render();
    effect->EndPass();
    effect->End();

    ID3DXSprite* sprite = direct_3d_->get_sprite();
    // Alpha blending lets the badge's transparent corners show whatever is already drawn beneath
    // them.
    sprite->Begin(D3DXSPRITE_ALPHABLEND);
    D3DXMATRIX place;
    // With the sprite's centre at (8, 8), the badge's middle lands at pixel (140, 100), so it
    // covers x 132–148 and y 92–108.
    D3DXMatrixTranslation(&place, 140, 100, 0);
    sprite->SetTransform(&place);
    const RECT source{0, 0, 16, 16};
    const D3DXVECTOR3 center(8, 8, 0);
    sprite->Draw(badge_texture, &source, &center, nullptr, 0xFFFFFFFF);
    sprite->End();
    direct_3d_->get_font()->draw_text(4, 2, "FPS : 60", 0xFF000000);
    device->EndScene();
    platform::Picture picture = present();

    std::string reference = std::string(PINWHEEL_SOURCE_DIR) + "/" + reference_file;
    const char* update = std::getenv("PINWHEEL_UPDATE_REFERENCE");
    // Only a value whose first character is '1' rewrites the picture; an unset or other value runs
    // the comparison.
    if (update && *update == '1') {
        stbi_write_png(reference.c_str(), picture.width, picture.height, 4, picture.rgba.data(), picture.width * 4);
        // Skipping keeps a run that rewrote the reference from being reported as a pass against
        // itself.
        GTEST_SKIP() << "reference picture rewritten";
    }
    int width = 0, height = 0, channels = 0;
    // Requesting 4 channels makes the stored picture's layout match picture.rgba, so both can be
    // indexed with i * 4 + c.
    stbi_uc* stored = stbi_load(reference.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(stored, nullptr) << reference;
    ASSERT_EQ(width, picture.width);
    ASSERT_EQ(height, picture.height);
    // Font rasterisers and filtering differ a little between systems: allow a
    // small average difference and a few stray pixels, not a changed picture.
    double total = 0;
    int differing = 0;
    // Only the three colour channels are compared (c < 3); alpha is ignored.
    for (int i = 0; i < width * height; ++i) {
        int largest = 0;
        for (int c = 0; c < 3; ++c) {
            int d = std::abs(static_cast<int>(stored[i * 4 + c]) - static_cast<int>(picture.rgba[i * 4 + c]));
            total += d;
            largest = std::max(largest, d);
        }
        // A pixel counts as differing when any one channel is off by more than 48.
        if (largest > 48) ++differing;
    }
    stbi_image_free(stored);
    // The mean difference per colour channel must stay below 2 out of 255.
    EXPECT_LT(total / (width * height * 3), 2.0);
    // At 160×120 this allows at most 191 differing pixels, which is under 1% of the picture.
    EXPECT_LT(differing, width * height / 100);
}

}  // namespace
}  // namespace graphics_test
