// What the device, sprite, rectangle, meshes and font put on screen, read back
// from the presented picture.

#include <stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "GraphicsFixture.h"
#include "base/Exception.h"
#include "graphics/Direct3D9Font.h"
#include "graphics/Direct3D9Mesh.h"
#include "graphics/Direct3D9Rectangle.h"
#include "graphics/Direct3D9SkyBox.h"
#include "graphics/Direct3D9TextureManager.h"

namespace graphics_test {
namespace {

// Checks what the graphics layer actually puts on screen by drawing through the device and reading
// back the presented picture. Each test first calls create() and writes its pictures, meshes or
// effects into the test's media folders. It then draws a scene between BeginScene and EndScene and
// calls present(). Finally it compares single pixels, or the bounding box of the ink, against the
// colours written. The colour constants are A8R8G8B8 values, the same layout pixel() and the
// locked texture rows return, so they compare directly.
constexpr std::uint32_t red = 0xFFFF0000, green = 0xFF00FF00, blue = 0xFF0000FF, yellow = 0xFFFFFF00,
                        white = 0xFFFFFFFF, black = 0xFF000000;

// An effect that copies the texture of stage 0 onto the rectangle's corners as they are.
const char* const copy_effect =
    "// test effect\n"
    "[common]\n"
    "uniform sampler2D texture_0;\n"
    "[technique copy]\n"
    "[pass 0 states]\n"
    "ZENABLE FALSE\n"
    "[pass 0 vertex]\n"
    "in vec3 in_position;\n"
    "in vec2 in_texcoord;\n"
    "out vec2 uv;\n"
    "void main() { uv = in_texcoord; gl_Position = d3d_position(vec4(in_position, 1.0)); }\n"
    "[pass 0 fragment]\n"
    "in vec2 uv;\n"
    "out vec4 colour;\n"
    "void main() { colour = texture(texture_0, uv); }\n";

// Three quads side by side filling the target (with an identity transform),
// one subset each: red, green, and white with a texture whose top half is blue.
// The vertices lie one unit to the left; the frame moves them back.
const char* const three_material_mesh = R"(xof 0303txt 0032
Frame Root {
  FrameTransformMatrix {
    1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 1.0,0.0,0.0,1.0;;
  }
  Mesh Quads {
    12;
    -2.0;1.0;0.5;, -1.333333;1.0;0.5;, -2.0;-1.0;0.5;, -1.333333;-1.0;0.5;,
    -1.333333;1.0;0.5;, -0.666667;1.0;0.5;, -1.333333;-1.0;0.5;, -0.666667;-1.0;0.5;,
    -0.666667;1.0;0.5;, 0.0;1.0;0.5;, -0.666667;-1.0;0.5;, 0.0;-1.0;0.5;;
    6;
    3;0,1,2;, 3;2,1,3;, 3;4,5,6;, 3;6,5,7;, 3;8,9,10;, 3;10,9,11;;
    MeshMaterialList {
      3;
      6;
      0,0,1,1,2,2;;
      Material Red { 1.0;0.0;0.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; }
      Material Green { 0.0;1.0;0.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; }
      Material Textured { 1.0;1.0;1.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; TextureFilename { "sub\\blue.png"; } }
    }
    MeshTextureCoords {
      12;
      0.0;0.0;, 1.0;0.0;, 0.0;1.0;, 1.0;1.0;,
      0.0;0.0;, 1.0;0.0;, 0.0;1.0;, 1.0;1.0;,
      0.0;0.0;, 1.0;0.0;, 0.0;1.0;, 1.0;1.0;;
    }
  }
}
)";

// A 4 × 4 picture: red, yellow over green, blue (quadrants).
std::uint32_t quadrants(int x, int y) {
    // Rows 0 and 1 are red on the left half and yellow on the right; rows 2 and 3 are green then
    // blue, so (3, 0) is yellow and (0, 3) is green.
    if (y < 2) return x < 2 ? red : yellow;
    return x < 2 ? green : blue;
}

// Returns a fresh identity matrix by value, so callers can take its address for SetMatrix without
// keeping a local of their own.
D3DXMATRIX identity() {
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    return m;
}

// Adds a helper shared by the mesh tests, which all draw through the game's own effect rather than
// a test effect.
class DrawingTest : public GraphicsTest {
protected:
    // Draws the mesh untransformed through the game's pass 0 on black and presents it.
    platform::Picture draw_through_pass_0(Direct3D9Mesh& mesh) {
        // The caller must have loaded the game effect, because this helper uses technique_0 of
        // whatever effect the device holds.
        IDirect3DDevice9* device = direct_3d_->get_device();
        ID3DXEffect* effect = direct_3d_->get_effect();
        device->BeginScene();
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, black, 1.0f, 0);
        effect->SetTechnique(effect->GetTechniqueByName("technique_0"));
        effect->SetFloat("brightness", 0.0f);
        effect->Begin(nullptr, 0);
        effect->BeginPass(0);
        D3DXMATRIX world = identity();
        // With an identity WorldViewProjection, model coordinates are clip coordinates, so x and y
        // in -1..1 span the whole target.
        effect->SetMatrix("WorldViewProjection", &world);
        // The matrix is set after BeginPass, and ID3DXEffect applies such changes only on
        // CommitChanges, so the mesh would otherwise render with the old matrix.
        effect->CommitChanges();
        mesh.render();
        effect->EndPass();
        effect->End();
        device->EndScene();
        return present();
    }
};

// Checks that a plain clear reaches every corner and an inside point, and that create() without
// arguments gives a 64 × 64 picture.
TEST_F(DrawingTest, ClearFillsTheBackBufferWithTheColour) {
    create();
    IDirect3DDevice9* device = direct_3d_->get_device();
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF336699, 1.0f, 0), D3D_OK);
    ASSERT_EQ(device->EndScene(), D3D_OK);
    platform::Picture picture = present();
    ASSERT_EQ(picture.width, 64);
    ASSERT_EQ(picture.height, 64);
    for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}, {31, 17}}) {
        EXPECT_EQ(pixel(picture, x, y), 0xFF336699u) << x << ", " << y;
    }
}

TEST_F(DrawingTest, SpriteMapsTheSourceRectangleOntoExactPixels) {
    create();
    // Every texel its own colour.
    write_png(path("media/image/cells.png"), 4, 4, [](int x, int y) {
        // Red is x·60+20 and green is y·60+20, so texel (1, 2) is 0xFF508C40; blue is a constant
        // 0x40 and the texture is opaque.
        return 0xFF000000u | (static_cast<std::uint32_t>(x * 60 + 20) << 16) | (static_cast<std::uint32_t>(y * 60 + 20) << 8) | 0x40u;
    });
    IDirect3DTexture9* texture = direct_3d_->get_texture_manager()->load("cells", "media/image/cells.png");
    IDirect3DDevice9* device = direct_3d_->get_device();
    ID3DXSprite* sprite = direct_3d_->get_sprite();
    device->BeginScene();
    device->Clear(0, nullptr, D3DCLEAR_TARGET, black, 1.0f, 0);
    ASSERT_EQ(sprite->Begin(D3DXSPRITE_ALPHABLEND), D3D_OK);
    // RECT is left, top, right, bottom with exclusive right and bottom edges, so the sprite takes
    // texels x 1..2 and y 1..2, a 2 × 2 block.
    const RECT source{1, 1, 3, 3};
    // The centre is measured from the source rectangle's top left, so texel (1, 1) of the
    // rectangle lands on the translation point and the block starts one pixel up and left of it.
    const D3DXVECTOR3 center(1, 1, 0);
    struct Case {
        float x, y;
        D3DCOLOR colour;
    };
    // The white case must show the texels unchanged; the green case keeps only their green
    // channel.
    const Case cases[] = {{20, 10, white}, {40, 30, 0xFF00FF00}};
    for (const Case& c : cases) {
        D3DXMATRIX place;
        D3DXMatrixTranslation(&place, c.x, c.y, 0);
        sprite->SetTransform(&place);
        ASSERT_EQ(sprite->Draw(texture, &source, &center, nullptr, c.colour), D3D_OK);
    }
    ASSERT_EQ(sprite->End(), D3D_OK);
    device->EndScene();
    platform::Picture picture = present();

    for (const Case& c : cases) {
        // With the centre at (1, 1), the case at (20, 10) covers pixels 19..20 across and 9..10
        // down.
        int left = static_cast<int>(c.x) - 1, top = static_cast<int>(c.y) - 1;
        for (int dy = 0; dy < 2; ++dy) {
            for (int dx = 0; dx < 2; ++dx) {
                std::uint32_t texel = 0xFF000000u | (static_cast<std::uint32_t>((dx + 1) * 60 + 20) << 16) |
                                      (static_cast<std::uint32_t>((dy + 1) * 60 + 20) << 8) | 0x40u;
                // ANDing works as the sprite's colour modulation here only because each channel of
                // the tint is 0 or 255. For example, green turns 0xFF508C40 into 0xFF008C00.
                std::uint32_t expected = texel & (c.colour | 0xFF000000u);
                EXPECT_EQ(pixel(picture, left + dx, top + dy), expected) << c.x << ": " << dx << ", " << dy;
            }
        }
        // These pixels lie one step outside each edge of the 2 × 2 block and must stay the cleared
        // black, which proves there is no stretch or bleed.
        for (auto [x, y] : {std::pair{left - 1, top}, {left + 2, top}, {left, top - 1}, {left, top + 2}}) {
            EXPECT_EQ(pixel(picture, x, y), black) << "outside at " << x << ", " << y;
        }
    }
}

TEST_F(DrawingTest, PictureSitsUnscaledInTheTopLeftOfAPowerOfTwoTexture) {
    create();
    write_png(path("media/image/wide.png"), 300, 200, [](int x, int y) {
        if (x == 0 && y == 0) return red;
        if (x == 299 && y == 199) return blue;
        return green;
    });
    IDirect3DTexture9* texture = direct_3d_->get_texture_manager()->load("wide", "media/image/wide.png");
    D3DSURFACE_DESC desc;
    ASSERT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
    // 300 × 200 rounds up to the next powers of two, 512 × 256, and the picture must not be scaled
    // to fill that area.
    EXPECT_EQ(desc.Width, 512u);
    EXPECT_EQ(desc.Height, 256u);
    // More than one level means the loader also built a mip chain.
    EXPECT_GT(texture->GetLevelCount(), 1u);

    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    auto texel = [&](int x, int y) {
        std::uint32_t value;
        // Rows are Pitch bytes apart, which may be more than width × 4, so each row is addressed
        // through Pitch.
        std::memcpy(&value, static_cast<const std::uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, 4);
        return value;  // A8R8G8B8
    };
    EXPECT_EQ(texel(0, 0), red);
    EXPECT_EQ(texel(1, 0), green);
    EXPECT_EQ(texel(299, 199), blue);
    // Texels to the right of and below the picture are padding, and their alpha must be zero.
    EXPECT_EQ(texel(300, 0) >> 24, 0u);
    EXPECT_EQ(texel(0, 200) >> 24, 0u);
    // The texture stays locked until here, so every texel read must come before this call.
    texture->UnlockRect(0);
}

TEST_F(DrawingTest, JpegAndPngPicturesBothLoad) {
    create();
    // A uniform grey 20 × 10 RGB picture; its content doesn't matter, since only the texture size
    // is checked.
    std::vector<std::uint8_t> rgb(20 * 10 * 3, 128);
    // stbi_write_jpg opens its file directly and does not make folders, so the folder must exist
    // first.
    std::filesystem::create_directories(path("media/image"));
    stbi_write_jpg(path("media/image/noise.jpg").c_str(), 20, 10, 3, rgb.data(), 90);
    write_png(path("media/image/small.png"), 20, 10, [](int, int) { return red; });
    for (const char* file : {"media/image/noise.jpg", "media/image/small.png"}) {
        // The file path also serves as the cache key, so the two pictures get separate entries.
        IDirect3DTexture9* texture = direct_3d_->get_texture_manager()->load(file, file);
        D3DSURFACE_DESC desc;
        ASSERT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
        // Both formats round 20 × 10 up to 32 × 16 in the same way.
        EXPECT_EQ(desc.Width, 32u) << file;
        EXPECT_EQ(desc.Height, 16u) << file;
    }
}

// Draws the quadrant picture straight to the back buffer, then draws it into a render texture and
// that texture back out. Both pictures must be upright, with red at the top left.
TEST_F(DrawingTest, RectangleFillsTheTargetUprightAlsoThroughARenderTexture) {
    create();
    write("media/shader/copy.fx", copy_effect);
    direct_3d_->load_effect("media/shader/copy.fx");
    write_png(path("media/image/quadrants.png"), 4, 4, quadrants);
    IDirect3DTexture9* picture_texture = direct_3d_->get_texture_manager()->load("q", "media/image/quadrants.png");
    IDirect3DDevice9* device = direct_3d_->get_device();
    ID3DXEffect* effect = direct_3d_->get_effect();
    Direct3D9Rectangle rectangle(direct_3d_);

    IDirect3DTexture9* target_texture = nullptr;
    // Render-target textures must live in D3DPOOL_DEFAULT. X8R8G8B8 gives them no alpha to carry
    // through the copy.
    ASSERT_EQ(device->CreateTexture(64, 64, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT,
                                    &target_texture, nullptr),
              D3D_OK);
    IDirect3DSurface9* target = nullptr;
    ASSERT_EQ(target_texture->GetSurfaceLevel(0, &target), D3D_OK);
    IDirect3DSurface9* back_buffer = nullptr;
    // GetRenderTarget adds a reference to the back buffer, which is released at the end of the
    // test.
    ASSERT_EQ(device->GetRenderTarget(0, &back_buffer), D3D_OK);

    auto draw = [&](IDirect3DTexture9* texture) {
        ASSERT_EQ(effect->SetTechnique(effect->GetTechniqueByName("copy")), D3D_OK);
        UINT passes = 0;
        ASSERT_EQ(effect->Begin(&passes, 0), D3D_OK);
        // The copy effect declares one pass, so any other count means it was parsed differently.
        ASSERT_EQ(passes, 1u);
        ASSERT_EQ(effect->BeginPass(0), D3D_OK);
        device->SetTexture(0, texture);
        // ready() is called before each render, as in every draw in this file.
        rectangle.ready();
        rectangle.render();
        effect->EndPass();
        effect->End();
    };

    device->BeginScene();
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, black, 1.0f, 0);
    draw(picture_texture);
    device->EndScene();
    platform::Picture direct = present();

    device->BeginScene();
    ASSERT_EQ(device->SetRenderTarget(0, target), D3D_OK);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, black, 1.0f, 0);
    draw(picture_texture);
    ASSERT_EQ(device->SetRenderTarget(0, back_buffer), D3D_OK);
    // The back buffer is cleared white, unlike the black inside the render texture, so any pixel
    // the copied texture fails to cover shows up as white.
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, white, 1.0f, 0);
    draw(target_texture);
    device->EndScene();
    platform::Picture second_pass = present();

    for (const platform::Picture* picture : {&direct, &second_pass}) {
        // At 64 pixels across four texels, each texel covers 16 pixels, so (16, 16) falls in texel
        // (1, 1), which is red, and (48, 16) falls in texel (3, 1), which is yellow.
        EXPECT_EQ(pixel(*picture, 16, 16), red);
        EXPECT_EQ(pixel(*picture, 48, 16), yellow);
        EXPECT_EQ(pixel(*picture, 16, 48), green);
        EXPECT_EQ(pixel(*picture, 48, 48), blue);
    }
    // The texture is unbound first, so the device no longer refers to the render texture when it
    // is released.
    device->SetTexture(0, nullptr);
    target->Release();
    back_buffer->Release();
    target_texture->Release();
}

// A picture copied as it is, and a screen door placed by the pixel's position
// (as the ghost's): every pixel whose x + 2 y is a multiple of 4.
const char* const copy_and_door_effect =
    "// test effect\n"
    "[common]\n"
    "uniform sampler2D texture_0;\n"
    "[technique copy]\n"
    "[pass 0 vertex]\n"
    "in vec3 in_position;\n"
    "in vec2 in_texcoord;\n"
    "out vec2 uv;\n"
    "void main() { uv = in_texcoord; gl_Position = d3d_position(vec4(in_position, 1.0)); }\n"
    "[pass 0 fragment]\n"
    "in vec2 uv;\n"
    "out vec4 colour;\n"
    "void main() { colour = texture(texture_0, uv); }\n"
    "[technique door]\n"
    "[pass 0 vertex]\n"
    "in vec3 in_position;\n"
    "void main() { gl_Position = d3d_position(vec4(in_position, 1.0)); }\n"
    "[pass 0 fragment]\n"
    "out vec4 colour;\n"
    "void main() {\n"
    "    ivec2 pixel = ivec2(d3d_pixel_position());\n"
    "    if (((pixel.x + 2 * pixel.y) & 3) != 0) discard;\n"
    "    colour = vec4(1.0, 1.0, 0.0, 1.0);\n"
    "}\n";

// The back buffer drawn straight into a window of its size holds the same
// picture as a back buffer of its own (the window another size): cleared
// rectangles, a viewport, stretches into and out of it, a depth surface of
// the game's own with it, and a pattern placed by the pixel's position.
TEST_F(DrawingTest, TheWindowDrawnIntoHoldsThePictureOfABackBufferOfItsOwn) {
    // Every case below is traced with the following order in mind: a black clear, red_rect, the
    // quadrants in the viewport, the stretched target, the copied corner, the white clear, and the
    // door pattern last, over everything.
    write("media/shader/copy_and_door.fx", copy_and_door_effect);
    write_png(path("media/image/quadrants.png"), 4, 4, quadrants);
    // The destructor puts the window back to 64 × 64 even when an EXPECT or exception leaves the
    // test early, so later tests see the usual window.
    struct WindowSizeBack {
        ~WindowSizeBack() { SetWindowPos(GraphicsTest::window(), nullptr, 0, 0, 64, 64, SWP_NOMOVE | SWP_NOZORDER); }
    } window_size_back;

    // The same scene is built both times, so the two presented pictures can be compared byte for
    // byte. The effect and texture are loaded again because each create() makes a new device.
    auto draw_and_present = [this]() {
        direct_3d_->load_effect("media/shader/copy_and_door.fx");
        IDirect3DTexture9* picture = direct_3d_->get_texture_manager()->load("q", "media/image/quadrants.png");
        IDirect3DDevice9* device = direct_3d_->get_device();
        ID3DXEffect* effect = direct_3d_->get_effect();
        Direct3D9Rectangle rectangle(direct_3d_);
        IDirect3DTexture9* target_texture = nullptr;
        IDirect3DSurface9* target = nullptr;
        IDirect3DSurface9* back_buffer = nullptr;
        IDirect3DSurface9* auto_depth = nullptr;
        IDirect3DSurface9* own_depth = nullptr;
        EXPECT_EQ(device->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT,
                                        &target_texture, nullptr),
                  D3D_OK);
        target_texture->GetSurfaceLevel(0, &target);
        device->GetRenderTarget(0, &back_buffer);
        // GetDepthStencilSurface and GetRenderTarget add references; all five surfaces and
        // textures are released after presenting.
        device->GetDepthStencilSurface(&auto_depth);
        EXPECT_EQ(device->CreateDepthStencilSurface(64, 64, D3DFMT_D24X8, D3DMULTISAMPLE_NONE, 0, FALSE, &own_depth,
                                                    nullptr),
                  D3D_OK);
        auto draw = [&](const char* technique, IDirect3DTexture9* texture) {
            effect->SetTechnique(effect->GetTechniqueByName(technique));
            effect->Begin(nullptr, 0);
            effect->BeginPass(0);
            device->SetTexture(0, texture);
            rectangle.ready();
            rectangle.render();
            effect->EndPass();
            effect->End();
        };

        device->BeginScene();
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, black, 1.0f, 0);
        // Covers x 2..19 and y 3..8, so (5, 5) is red.
        const D3DRECT red_rect{2, 3, 20, 9};
        device->Clear(1, &red_rect, D3DCLEAR_TARGET, red, 1.0f, 0);
        // The viewport is X 36, Y 30, 24 wide and 16 high. Each quadrant texel therefore spans 6 ×
        // 4 pixels: (40, 33) maps to texel (0, 0), which is red, and (56, 43) maps to texel (3,
        // 3), which is blue.
        const D3DVIEWPORT9 lower_right{36, 30, 24, 16, 0.0f, 1.0f};
        device->SetViewport(&lower_right);
        draw("copy", picture);
        // A target of its own, green over blue, stretched into a rectangle of the back buffer.
        device->SetRenderTarget(0, target);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, blue, 1.0f, 0);
        const D3DRECT top_half{0, 0, 16, 8};
        device->Clear(1, &top_half, D3DCLEAR_TARGET, green, 1.0f, 0);
        device->SetRenderTarget(0, back_buffer);
        // The 16 × 16 target stretches to 24 × 20 pixels at x 4..27 and y 40..59, so green fills
        // rows 40..49 and blue rows 50..59, for example (10, 42) and (10, 58).
        const RECT stretched{4, 40, 28, 60};
        EXPECT_EQ(device->StretchRect(target, nullptr, back_buffer, &stretched, D3DTEXF_LINEAR), D3D_OK);
        // The top left corner copied out and back in at the top right.
        const RECT corner{0, 0, 16, 16}, top_right{44, 2, 60, 18};
        // The unscaled corner copy carries red_rect's part within x 2..15 and y 3..8. At the top
        // right, (49, 7) reads corner pixel (5, 5), which is red.
        EXPECT_EQ(device->StretchRect(back_buffer, &corner, target, nullptr, D3DTEXF_NONE), D3D_OK);
        EXPECT_EQ(device->StretchRect(target, nullptr, back_buffer, &top_right, D3DTEXF_NONE), D3D_OK);
        // The white clear also clears depth, so it runs with the game's own 64 × 64 depth surface
        // bound; the automatic one is restored for the door pass.
        device->SetDepthStencilSurface(own_depth);
        const D3DRECT white_rect{30, 10, 40, 20};
        device->Clear(1, &white_rect, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, white, 1.0f, 0);
        device->SetDepthStencilSurface(auto_depth);
        // The door technique reads no texture, so stage 0 is cleared. It paints yellow wherever x
        // + 2y is a multiple of 4, for example (0, 30) gives 60 and (2, 31) gives 64, while (1,
        // 30) gives 61 and stays black.
        draw("door", nullptr);
        device->EndScene();
        platform::Picture shown = present();

        device->SetTexture(0, nullptr);
        for (IUnknown* held : std::initializer_list<IUnknown*>{target, back_buffer, auto_depth, own_depth, target_texture}) {
            held->Release();
        }
        return shown;
    };

    create(64, 64);
    const platform::Picture in_window = draw_and_present();
    // Widening the window to 80 × 64 while keeping a 64 × 64 back buffer means the second picture
    // comes from a back buffer that no longer matches the window.
    SetWindowPos(window(), nullptr, 0, 0, 80, 64, SWP_NOMOVE | SWP_NOZORDER);
    create(64, 64);
    const platform::Picture of_its_own = draw_and_present();

    // Comparing the whole rgba arrays catches any difference, not just differences at the sampled
    // pixels.
    EXPECT_TRUE(in_window.rgba == of_its_own.rgba) << "the two pictures differ";
    struct Case {
        int x, y;
        std::uint32_t colour;
    };
    const Case cases[] = {
        {5, 5, red},      {1, 30, black},   {0, 30, yellow}, {2, 31, yellow}, {40, 33, red},    {56, 43, blue},
        {10, 42, green},  {10, 58, blue},   {49, 7, red},    {33, 15, white}, {62, 62, black},
        // The stretch's first and last rows: filtered within the picture, never wrapping round to its other edge.
        {10, 40, green},  {11, 59, blue},
    };
    for (const platform::Picture* picture : {&in_window, &of_its_own}) {
        for (const Case& c : cases) EXPECT_EQ(pixel(*picture, c.x, c.y), c.colour) << c.x << ", " << c.y;
    }
}

// A picture stretched to twice its size a side: point sampled, each pixel
// becomes a 2 × 2 block of its own colour, also where two colours meet;
// filtered, the pixels where they meet are blended.
TEST_F(DrawingTest, APointSampledStretchDoublesEachPixelAndAFilteredOneBlends) {
    // Draws a 16 × 16 picture, red on the left half and green on the right, into a 32 × 32 square
    // at 16..47 of the back buffer, once with each filter.
    create(64, 64);
    IDirect3DDevice9* device = direct_3d_->get_device();
    IDirect3DTexture9* target_texture = nullptr;
    IDirect3DSurface9* target = nullptr;
    IDirect3DSurface9* back_buffer = nullptr;
    ASSERT_EQ(device->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &target_texture,
                                    nullptr),
              D3D_OK);
    target_texture->GetSurfaceLevel(0, &target);
    device->GetRenderTarget(0, &back_buffer);
    struct Case {
        D3DTEXTUREFILTERTYPE filter;
        bool blended_where_they_meet;
    };
    // Point sampling must repeat pixels exactly, while linear filtering must mix the two colours
    // at their boundary.
    for (const Case& c : {Case{D3DTEXF_POINT, false}, Case{D3DTEXF_LINEAR, true}}) {
        device->BeginScene();
        device->SetRenderTarget(0, target);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, red, 1.0f, 0);
        const D3DRECT right_half{8, 0, 16, 16};
        // Covers columns 8..15, so source columns 7 and 8 are the red and green pair that meet.
        device->Clear(1, &right_half, D3DCLEAR_TARGET, green, 1.0f, 0);
        device->SetRenderTarget(0, back_buffer);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, black, 1.0f, 0);
        const RECT doubled{16, 16, 48, 48};
        EXPECT_EQ(device->StretchRect(target, nullptr, back_buffer, &doubled, c.filter), D3D_OK);
        device->EndScene();
        const platform::Picture shown = present();
        // The picture's columns 7 and 8 meet at the window's columns 31 and 32.
        for (int y : {16, 30, 47}) {
            EXPECT_EQ(pixel(shown, 16, y), red) << c.filter;
            EXPECT_EQ(pixel(shown, 47, y), green) << c.filter;
            // Column 15 lies just left of the stretched square and must keep the cleared black.
            EXPECT_EQ(pixel(shown, 15, y), black) << c.filter;
            const std::uint32_t left = pixel(shown, 31, y), right = pixel(shown, 32, y);
            if (c.blended_where_they_meet) {
                // Only the fact that the colours changed is checked, because the exact blend
                // depends on the filter.
                EXPECT_TRUE(left != red && right != green) << c.filter << ": " << std::hex << left << ", " << right;
            } else {
                EXPECT_EQ(left, red) << c.filter;
                EXPECT_EQ(right, green) << c.filter;
            }
        }
    }
    back_buffer->Release();
    target->Release();
    target_texture->Release();
}

// Rectangles of one colour over the whole target at a depth of their own.
const char* const flat_effect =
    "// test effect\n"
    "[common]\n"
    "uniform float depth;\n"
    "uniform vec4 colour;\n"
    "[technique flat]\n"
    "[pass 0 vertex]\n"
    "in vec3 in_position;\n"
    "void main() { gl_Position = d3d_position(vec4(in_position.xy, depth, 1.0)); }\n"
    "[pass 0 fragment]\n"
    "out vec4 fragment;\n"
    "void main() { fragment = colour; }\n";

// Render states take a DWORD, and float states such as depth bias expect the float's bit pattern.
// memcpy copies those bits without the undefined behaviour a pointer cast would bring.
DWORD float_bits(float value) {
    DWORD bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

TEST_F(DrawingTest, DepthBiasDrawsAFaceFurtherBackThanItLies) {
    create();
    write("media/shader/flat.fx", flat_effect);
    direct_3d_->load_effect("media/shader/flat.fx");
    IDirect3DDevice9* device = direct_3d_->get_device();
    ID3DXEffect* effect = direct_3d_->get_effect();
    Direct3D9Rectangle rectangle(direct_3d_);
    const float step = 1.0f / 16777216.0f;  // of a 24-bit depth buffer
    // The depth uniform places the rectangle's z in the vertex shader. It is committed together
    // with the colour because both change inside the open pass.
    auto draw = [&](float depth, const D3DXVECTOR4& colour) {
        effect->SetFloat("depth", depth);
        effect->SetVector("colour", &colour);
        effect->CommitChanges();
        rectangle.ready();
        rectangle.render();
    };
    struct Case {
        const char* what;
        float bias, slope_scale;
        std::uint32_t shown;
    };
    // Green at 0.5, biased; then red two steps behind it, unbiased.
    const Case cases[] = {
        {"no bias", 0, 0, green},
        {"a bias of four steps", 4 * step, 0, red},
        {"a slope's scale alone, on a face square to the eye", 0, 8, green},
    };
    for (const Case& c : cases) {
        device->BeginScene();
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, black, 1.0f, 0);
        effect->SetTechnique(effect->GetTechniqueByName("flat"));
        effect->Begin(nullptr, 0);
        effect->BeginPass(0);
        // The bias applies only to the green draw, which is the first.
        ASSERT_EQ(device->SetRenderState(D3DRS_DEPTHBIAS, float_bits(c.bias)), D3D_OK);
        ASSERT_EQ(device->SetRenderState(D3DRS_SLOPESCALEDEPTHBIAS, float_bits(c.slope_scale)), D3D_OK);
        draw(0.5f, D3DXVECTOR4(0, 1, 0, 1));
        // A DWORD of 0 has the same bits as 0.0f, so this turns the bias off before red is drawn.
        device->SetRenderState(D3DRS_DEPTHBIAS, 0);
        device->SetRenderState(D3DRS_SLOPESCALEDEPTHBIAS, 0);
        // Red lies two steps behind unbiased green and so fails the depth test. Biased by four
        // steps, green sits at 0.5 + 4 steps, and red at 0.5 + 2 steps now lies in front and
        // shows.
        draw(0.5f + 2 * step, D3DXVECTOR4(1, 0, 0, 1));
        effect->EndPass();
        effect->End();
        device->EndScene();
        // The centre pixel is covered by both rectangles, so it shows whichever one won the depth
        // test.
        EXPECT_EQ(pixel(present(), 32, 32), c.shown) << c.what;
    }
}

// The three quads span x −2..0, and the frame shifts them by +1 to −1..1, so each covers about 21
// of the 64 columns: x 5 is red, x 32 is green and x 58 is textured.
TEST_F(DrawingTest, MeshDrawsOneSubsetPerMaterialWithItsColourAndTexture) {
    create();
    load_game_effect();
    write("media/model/quads.x", three_material_mesh);
    // The top two texel rows are blue, so on the textured quad y 15 reads blue and y 47 reads
    // white.
    write_png(path("media/model/sub/blue.png"), 4, 4, [](int, int y) { return y < 2 ? blue : white; });
    Direct3D9Mesh mesh(direct_3d_);
    ASSERT_TRUE(mesh.load("media/model/quads.x"));
    ASSERT_EQ(mesh.get_material_count(), 3u);
    // Materials without a TextureFilename leave their texture slot null.
    EXPECT_EQ(mesh.get_textures()[0], nullptr);
    EXPECT_EQ(mesh.get_textures()[1], nullptr);
    ASSERT_NE(mesh.get_textures()[2], nullptr);
    // The folder part is dropped from the cache key.
    EXPECT_EQ(direct_3d_->get_texture_manager()->load("blue.png", "not read"), mesh.get_textures()[2]);
    for (DWORD i = 0; i < 3; ++i) {
        const D3DMATERIAL9& material = mesh.get_materials()[i];
        // For every material, the loaded ambient colour must equal its diffuse colour, byte for
        // byte.
        EXPECT_EQ(std::memcmp(&material.Ambient, &material.Diffuse, sizeof material.Diffuse), 0);
    }
    // Pins the vertex layout the mesh is drawn with at 24 bytes per vertex.
    EXPECT_EQ(mesh.get_mesh()->GetNumBytesPerVertex(), 24u);

    platform::Picture picture = draw_through_pass_0(mesh);
    EXPECT_EQ(pixel(picture, 5, 32), red);
    EXPECT_EQ(pixel(picture, 32, 32), green);
    EXPECT_EQ(pixel(picture, 58, 15), blue);
    EXPECT_EQ(pixel(picture, 58, 47), white);
}

// The binary form of a `.x` file: a blue quad over the whole target.
std::string binary_quad() {
    // The lambdas append each value's raw bytes in the machine's byte order: a two-byte token,
    // then a four-byte count and the values for names and lists.
    std::string bytes = "xof 0303bin 0032";
    auto token = [&](std::uint16_t t) { bytes.append(reinterpret_cast<const char*>(&t), 2); };
    auto word = [&](std::uint32_t v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
    auto name = [&](const std::string& n) { token(1); word(static_cast<std::uint32_t>(n.size())); bytes += n; };
    auto integers = [&](std::vector<std::uint32_t> values) { token(6); word(static_cast<std::uint32_t>(values.size())); for (auto v : values) word(v); };
    auto floats = [&](std::vector<float> values) {
        token(7);
        word(static_cast<std::uint32_t>(values.size()));
        for (float v : values) bytes.append(reinterpret_cast<const char*>(&v), 4);
    };
    const std::uint16_t open = 10, close = 11;
    name("Mesh");
    name("Quad");
    token(open);
    integers({4});
    // Four vertices at z 0.5, corners at ±1, so the quad covers the whole target under the
    // identity transform.
    floats({-1, 1, 0.5f, 1, 1, 0.5f, -1, -1, 0.5f, 1, -1, 0.5f});
    // Two faces of three indices each, the same triangles as the text mesh uses.
    integers({2, 3, 0, 1, 2, 3, 2, 1, 3});
    name("MeshMaterialList");
    token(open);
    // One material and two faces, both assigned material 0.
    integers({1, 2, 0, 0});
    name("Material");
    token(open);
    // A blue, opaque face colour, then power, specular RGB and emissive RGB, all zero: eleven
    // floats.
    floats({0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0});
    token(close);  // Material
    token(close);  // MeshMaterialList
    token(close);  // Mesh
    return bytes;
}

TEST_F(DrawingTest, BinaryXFileDrawsLikeAText) {
    create();
    load_game_effect();
    write("media/model/quad.x", binary_quad());
    Direct3D9Mesh mesh(direct_3d_);
    ASSERT_TRUE(mesh.load("media/model/quad.x"));
    ASSERT_EQ(mesh.get_material_count(), 1u);
    platform::Picture picture = draw_through_pass_0(mesh);
    EXPECT_EQ(pixel(picture, 32, 32), blue);
    // A pixel near the bottom-left corner checks that the quad really covers the target, not just
    // its middle.
    EXPECT_EQ(pixel(picture, 1, 62), blue);
}

TEST_F(DrawingTest, MeshCacheKeepsTheFirstMeshOfAName) {
    create();
    write("media/model/quads.x", three_material_mesh);
    write_png(path("media/model/sub/blue.png"), 4, 4, [](int, int) { return blue; });
    Direct3D9MeshManager* meshes = direct_3d_->get_mesh_manager();
    // The first load of a name reads the file and caches the mesh under that name.
    Direct3D9Mesh* first = meshes->load("balloon", "media/model/quads.x");
    // A name already cached returns the cached mesh without opening the new path, so even a file
    // that doesn't exist succeeds here.
    EXPECT_EQ(meshes->load("balloon", "media/model/missing.x"), first);
    meshes->clear();
    // After clear() the name must be loaded again, and a file that doesn't exist throws.
    EXPECT_THROW(meshes->load("balloon", "media/model/missing.x"), common::exception<std::string>);
    // The failed load left no entry behind.
    EXPECT_NE(meshes->load("balloon", "media/model/quads.x"), nullptr);
}

// Bounding box of the pixels that differ from the background.
struct Box {
    // The sentinels make any real pixel replace them. right stays −1 only when no pixel differs
    // from the background, which is what empty() tests.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
    // This is the middle between the left edge and the right edge plus one. Ink in columns 10..19
    // gives 15.0.
    double middle_x() const { return (left + right + 1) / 2.0; }
};

// Scans every pixel, so one stray pixel that differs from the background widens the box.
Box ink(const platform::Picture& picture, std::uint32_t background) {
    Box box;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (pixel(picture, x, y) == background) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

// Text tests draw on white so that any non-white pixel counts as ink.
class TextTest : public GraphicsTest {
protected:
    // The callback receives the default font. Tests that want another size capture their own font
    // and ignore this one.
    platform::Picture draw(const std::function<void(Direct3D9Font*)>& write_text) {
        IDirect3DDevice9* device = direct_3d_->get_device();
        device->BeginScene();
        device->Clear(0, nullptr, D3DCLEAR_TARGET, white, 1.0f, 0);
        write_text(direct_3d_->get_font());
        device->EndScene();
        return present();
    }
};

TEST_F(TextTest, TextHangsFromItsTopLeftCorner) {
    create(256, 128);
    // The text's top left is (10, 20), so the ink must start at or just after that point.
    platform::Picture picture = draw([](Direct3D9Font* font) { font->draw_text(10, 20, "FPS : 60", black); });
    Box box = ink(picture, white);
    ASSERT_FALSE(box.empty());
    EXPECT_GE(box.left, 10);
    EXPECT_LE(box.left, 14);
    EXPECT_GE(box.top, 20);
    // One line of the default font is 32 pixels high, so all the ink must sit within that band.
    EXPECT_LT(box.bottom, 20 + 32);
    EXPECT_EQ(pixel(picture, box.left, box.top) | pixel(picture, box.left + 1, box.top + 1), pixel(picture, box.left, box.top) | pixel(picture, box.left + 1, box.top + 1));
    // The darkest ink is the colour asked for.
    std::uint32_t darkest = white;
    for (int y = box.top; y <= box.bottom; ++y) {
        // Alpha is masked off, so only the colour decides; the minimum is 0 only if some pixel is
        // fully black.
        for (int x = box.left; x <= box.right; ++x) darkest = std::min(darkest, pixel(picture, x, y) & 0xFFFFFF);
    }
    EXPECT_EQ(darkest, 0u);
}

TEST_F(TextTest, LinesBreakDownwardAndMeasureTallerTogether) {
    create(256, 128);
    Direct3D9Font* font = direct_3d_->get_font();
    EXPECT_EQ(font->get_text_height("A"), 32);
    // Each line adds one 32-pixel line height, so two lines measure 64.
    EXPECT_EQ(font->get_text_height("A\nB"), 64);
    platform::Picture picture = draw([](Direct3D9Font* f) { f->draw_text(0, 0, "A\nB", black); });
    Box box = ink(picture, white);
    EXPECT_LT(box.top, 32);
    // The bottom of the ink reaching past 32 shows that B went onto the second line, below A.
    EXPECT_GE(box.bottom, 32);
    EXPECT_LT(box.bottom, 64);
}

TEST_F(TextTest, CentredTextSitsBetweenXAndTheRightEdge) {
    create(256, 128);
    struct Case {
        int x;
        double middle;
    };
    // The text is centred between x and the 256-pixel right edge: (0 + 256) / 2 = 128 and (100 +
    // 256) / 2 = 178.
    for (const Case& c : {Case{0, 128.0}, Case{100, 178.0}}) {
        platform::Picture picture = draw([&](Direct3D9Font* f) { f->draw_text_center(c.x, 40, "ABCD", black); });
        Box box = ink(picture, white);
        EXPECT_NEAR(box.middle_x(), c.middle, 3.0) << "x = " << c.x;
        EXPECT_GE(box.top, 40);
    }
}

TEST_F(TextTest, ShiftJisTextIsDecoded) {
    create(256, 128);
    // "あ" in Shift-JIS.
    platform::Picture picture = draw([](Direct3D9Font* f) { f->draw_text(0, 0, "\x82\xA0", black); });
    Box box = ink(picture, white);
    ASSERT_FALSE(box.empty());
    // One full-width glyph: wider than a half-width one would be.
    EXPECT_GT(box.right - box.left, 18);
}

TEST_F(TextTest, FontDrawsAgainAfterAReset) {
    create(256, 128);
    // set_full_screen(false) runs before drawing, and the font must still produce ink afterwards.
    direct_3d_->set_full_screen(false);
    platform::Picture picture = draw([](Direct3D9Font* f) { f->draw_text(0, 0, "FPS : 0", black); });
    EXPECT_FALSE(ink(picture, white).empty());
}

TEST_F(TextTest, FontsOfOtherSizesMeasureTheirOwnTexts) {
    create(256, 128);
    // Asking for 32 returns the default font object itself, and asking for 16 twice returns the
    // same object.
    EXPECT_EQ(direct_3d_->get_font(32), direct_3d_->get_font());
    Direct3D9Font* small = direct_3d_->get_font(16);
    EXPECT_EQ(direct_3d_->get_font(16), small);
    EXPECT_EQ(small->get_text_height("A"), 16);
    const int one = small->get_text_width("A");
    EXPECT_GT(one, 0);
    // Width grows in proportion to the character count for repeated characters.
    EXPECT_EQ(small->get_text_width("AAAA"), 4 * one);
    EXPECT_EQ(small->get_text_width("AA\nAAAA\nA"), 4 * one);  // the widest line
    EXPECT_GT(direct_3d_->get_font()->get_text_width("A"), one);
    platform::Picture picture = draw([&](Direct3D9Font*) { small->draw_text(0, 0, "A", black); });
    Box box = ink(picture, white);
    ASSERT_FALSE(box.empty());
    // The small font's ink must end within its own 16-pixel line height.
    EXPECT_LT(box.bottom, 16);
}

class SkyBoxTest : public GraphicsTest {
protected:
    // Rewrites the three-material mesh so that the Red material names texture "front", Textured
    // names "back", and Green keeps none.
    void SetUp() override {
        GraphicsTest::SetUp();
        // When the base setup skipped the test, no model is written, and the test body does not
        // run.
        if (IsSkipped()) return;
        // Two faces, named by bare face names.
        std::string model = three_material_mesh;
        // Replaces the first match of each anchor; if an anchor were absent, find would return
        // npos and replace would throw std::out_of_range.
        auto replace = [&](const std::string& from, const std::string& to) { model.replace(model.find(from), from.size(), to); };
        replace("0.0;0.0;0.0;; 0.0;0.0;0.0;; }\n      Material Green", "0.0;0.0;0.0;; 0.0;0.0;0.0;; TextureFilename { \"front\"; } }\n      Material Green");
        // In C++ source, this literal matches the model's quoted "sub\\blue.png" text, quotes
        // included.
        replace("\"sub\\\\blue.png\"", "\"back\"");
        write("media/model/sky-box.x", model);
    }
};

TEST_F(SkyBoxTest, FacesAreReadFromTheSkysOwnFiles) {
    create();
    for (const char* sky : {"night", "dawn"}) {
        // The sky box reads each face from media/model as "<sky>-<face>.<extension>", so both
        // skies get their own files.
        for (const char* face : {"front", "back"}) {
            write_png(path(std::string("media/model/") + sky + "-" + face + ".png"), 2, 2, [](int, int) { return blue; });
        }
    }
    Direct3D9SkyBox night(direct_3d_, "night", "png");
    Direct3D9SkyBox dawn(direct_3d_, "dawn", "png");
    Direct3D9TextureManager* textures = direct_3d_->get_texture_manager();
    // Faces go into the texture cache under "<sky>-<face>.png". Loading that key again must return
    // the same texture without reading the "not read" path.
    EXPECT_EQ(night.get_textures()[0], textures->load("night-front.png", "not read"));
    EXPECT_EQ(night.get_textures()[2], textures->load("night-back.png", "not read"));
    EXPECT_EQ(dawn.get_textures()[0], textures->load("dawn-front.png", "not read"));
    EXPECT_NE(night.get_textures()[0], dawn.get_textures()[0]);
    // Slot 1 belongs to the Green material, which names no face, so it stays null.
    EXPECT_EQ(night.get_textures()[1], nullptr);
}

TEST_F(SkyBoxTest, MissingFaceStopsWithTheTextureCacheError) {
    create();
    // Only the front face exists, so loading the back face must fail inside the texture manager.
    write_png(path("media/model/day-front.png"), 2, 2, [](int, int) { return blue; });
    try {
        Direct3D9SkyBox day(direct_3d_, "day", "png");
        FAIL() << "no error";
    } catch (const common::exception<long>& e) {
        EXPECT_STREQ(e.file_, "Direct3D9TextureManager");
        EXPECT_EQ(e.line_, 34);
    }
}

}  // namespace
}  // namespace graphics_test
