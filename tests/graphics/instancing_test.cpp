// Instanced drawing through the device: a geometry stream marked with the
// number of instances, a stream of per-instance data stepped once an
// instance, read back from the presented pixels.

#include <cstring>
#include <vector>

#include "GraphicsFixture.h"

namespace graphics_test {
namespace {

constexpr std::uint32_t black = 0xFF000000, red = 0xFFFF0000, green = 0xFF00FF00, blue = 0xFF0000FF;

// Each instance moves a small square by its own offset and paints it its own colour.
const char* const instanced_effect =
    "// test effect\n"
    "[technique instances]\n"
    "[pass 0 states]\n"
    "ZENABLE FALSE\n"
    "CULLMODE NONE\n"
    "[pass 0 vertex]\n"
    "in vec3 in_position;\n"
    "in vec4 in_texcoord1;  // offset\n"
    "in vec4 in_texcoord2;  // colour\n"
    "flat out vec4 colour;\n"
    "void main() {\n"
    "    colour = in_texcoord2;\n"
    "    gl_Position = d3d_position(vec4(in_position.xy + in_texcoord1.xy, 0.5, 1.0));\n"
    "}\n"
    "[pass 0 fragment]\n"
    "flat in vec4 colour;\n"
    "out vec4 fragment;\n"
    "void main() { fragment = colour; }\n";

struct Instance {
    float offset[4];
    float colour[4];
};

template <typename Buffer>
void fill(Buffer* buffer, const void* data, UINT size) {
    void* target = nullptr;
    ASSERT_EQ(buffer->Lock(0, size, &target, 0), D3D_OK);
    std::memcpy(target, data, size);
    ASSERT_EQ(buffer->Unlock(), D3D_OK);
}

class InstancingTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        if (IsSkipped()) return;
        create(64, 64);
        write("media/shader/instances.fx", instanced_effect);
        direct_3d_->load_effect("media/shader/instances.fx");
        device_ = direct_3d_->get_device();

        // A square a quarter of the target wide around the middle.
        const float corners[] = {-0.125f, 0.125f, 0, 0.125f, 0.125f, 0, -0.125f, -0.125f, 0, 0.125f, -0.125f, 0};
        const WORD indices[] = {0, 1, 2, 2, 1, 3};
        ASSERT_EQ(device_->CreateVertexBuffer(sizeof corners, 0, 0, D3DPOOL_MANAGED, &corners_, nullptr), D3D_OK);
        fill(corners_, corners, sizeof corners);
        ASSERT_EQ(device_->CreateIndexBuffer(sizeof indices, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices_, nullptr),
                  D3D_OK);
        fill(indices_, indices, sizeof indices);
        const D3DVERTEXELEMENT9 elements[] = {
            {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
            {1, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 1},
            {1, 16, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 2},
            D3DDECL_END(),
        };
        ASSERT_EQ(device_->CreateVertexDeclaration(elements, &declaration_), D3D_OK);
    }

    void TearDown() override {
        for (IUnknown* object : std::initializer_list<IUnknown*>{corners_, indices_, declaration_, instances_}) {
            if (object) object->Release();
        }
        GraphicsTest::TearDown();
    }

    void write_instances(const std::vector<Instance>& instances) {
        const UINT size = static_cast<UINT>(instances.size() * sizeof(Instance));
        ASSERT_EQ(device_->CreateVertexBuffer(size, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT,
                                              &instances_, nullptr),
                  D3D_OK);
        void* target = nullptr;
        ASSERT_EQ(instances_->Lock(0, 0, &target, D3DLOCK_DISCARD), D3D_OK);
        std::memcpy(target, instances.data(), size);
        ASSERT_EQ(instances_->Unlock(), D3D_OK);
    }

    // Sets the streams for `count` instances starting at instance record `first`.
    void set_streams(UINT first, UINT count) {
        device_->SetVertexDeclaration(declaration_);
        device_->SetStreamSource(0, corners_, 0, 12);
        device_->SetStreamSourceFreq(0, D3DSTREAMSOURCE_INDEXEDDATA | count);
        device_->SetStreamSource(1, instances_, first * sizeof(Instance), sizeof(Instance));
        device_->SetStreamSourceFreq(1, D3DSTREAMSOURCE_INSTANCEDATA | 1);
        device_->SetIndices(indices_);
    }

    void begin() {
        device_->BeginScene();
        device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, black, 1.0f, 0);
        ID3DXEffect* effect = direct_3d_->get_effect();
        effect->SetTechnique(effect->GetTechniqueByName("instances"));
        effect->Begin(nullptr, 0);
        effect->BeginPass(0);
    }

    platform::Picture end() {
        ID3DXEffect* effect = direct_3d_->get_effect();
        effect->EndPass();
        effect->End();
        device_->SetStreamSourceFreq(0, 1);
        device_->SetStreamSourceFreq(1, 1);
        device_->EndScene();
        return present();
    }

    IDirect3DDevice9* device_ = nullptr;
    IDirect3DVertexBuffer9* corners_ = nullptr;
    IDirect3DIndexBuffer9* indices_ = nullptr;
    IDirect3DVertexDeclaration9* declaration_ = nullptr;
    IDirect3DVertexBuffer9* instances_ = nullptr;
};

TEST_F(InstancingTest, EachInstanceLandsWhereItsOwnDataPutsIt) {
    // Two instances in one draw, then a third from further along the same
    // buffer: the stream offset picks the instance data of the second draw.
    write_instances({
        {{-0.5f, 0.5f, 0, 0}, {1, 0, 0, 1}},   // red, top left
        {{0.5f, -0.5f, 0, 0}, {0, 1, 0, 1}},   // green, bottom right
        {{0.5f, 0.5f, 0, 0}, {0, 0, 1, 1}},    // blue, top right
    });
    begin();
    set_streams(0, 2);
    ASSERT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3D_OK);
    set_streams(2, 1);
    ASSERT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3D_OK);
    platform::Picture picture = end();

    // Clip −1 … 1 over 64 pixels, y up: a square's middle at 32 ± 16.
    struct Spot {
        int x, y;
        std::uint32_t colour;
    };
    const Spot spots[] = {
        {16, 16, red}, {48, 48, green}, {48, 16, blue},  // the three squares
        {16, 48, black}, {32, 32, black},                // no instance there
        {16 - 6, 16, black}, {16 + 6, 16, black},        // just outside the red square (4 pixels each side)
    };
    for (const Spot& spot : spots) {
        EXPECT_EQ(pixel(picture, spot.x, spot.y), spot.colour) << spot.x << ", " << spot.y;
    }
}

TEST_F(InstancingTest, FrequenciesThatCannotDrawAreRefused) {
    write_instances({{{0, 0, 0, 0}, {1, 1, 1, 1}}});
    struct Case {
        const char* what;
        UINT stream;
        UINT setting;
    };
    const Case refused[] = {
        {"both kinds at once", 0, D3DSTREAMSOURCE_INDEXEDDATA | D3DSTREAMSOURCE_INSTANCEDATA | 1},
        {"no instances", 0, D3DSTREAMSOURCE_INDEXEDDATA | 0},
        {"instance data never stepping", 1, D3DSTREAMSOURCE_INSTANCEDATA | 0},
        {"a vertex divider", 1, 2},
        {"no such stream", 4, D3DSTREAMSOURCE_INDEXEDDATA | 2},
    };
    for (const Case& c : refused) {
        EXPECT_EQ(device_->SetStreamSourceFreq(c.stream, c.setting), D3DERR_INVALIDCALL) << c.what;
    }
    UINT setting = 0;
    ASSERT_EQ(device_->GetStreamSourceFreq(0, &setting), D3D_OK);
    EXPECT_EQ(setting, 1u) << "a refused setting changes nothing";

    // Instance data without a count of instances does not draw.
    begin();
    set_streams(0, 1);
    device_->SetStreamSourceFreq(0, 1);
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3DERR_INVALIDCALL);
    end();
}

}  // namespace
}  // namespace graphics_test
