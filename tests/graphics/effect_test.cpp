// The game's effect file: how pass 0 combines brightness and fog, and that the
// lens passes cover the screen with the picture upright whatever matrix they get.

#include "GraphicsFixture.h"
#include "graphics/Direct3D9Rectangle.h"
#include "graphics/Direct3D9TextureManager.h"

namespace graphics_test {
namespace {

// Colours in the 0xAARRGGBB layout that pixel() returns. In the quadrants picture the rows with y
// < 2 are the top, so it holds red top left, yellow top right, green bottom left and blue bottom
// right.
constexpr std::uint32_t red = 0xFFFF0000, green = 0xFF00FF00, blue = 0xFF0000FF, yellow = 0xFFFFFF00;

// Each test starts with the game's effect loaded, two 4×4 pictures written under media/image and a
// rectangle to draw them with. When the base fixture skips, SetUp returns before any member is
// set.
class EffectTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        if (IsSkipped()) return;
        create();
        load_game_effect();
        // Fetched only after the game effect is loaded into direct_3d_.
        effect_ = direct_3d_->get_effect();
        device_ = direct_3d_->get_device();
        write_png(path("media/image/red.png"), 4, 4, [](int, int) { return red; });
        // Upright quadrants, so a lens pass that flips or shifts the picture shows the wrong
        // colour in some corner.
        write_png(path("media/image/quadrants.png"), 4, 4, [](int x, int y) {
            if (y < 2) return x < 2 ? red : yellow;
            return x < 2 ? green : blue;
        });
        rectangle_ = std::make_unique<Direct3D9Rectangle>(direct_3d_);
    }

    void TearDown() override {
        // The rectangle is released first, before anything the base TearDown takes down.
        rectangle_.reset();
        GraphicsTest::TearDown();
    }

    // Draws the rectangle with a pass of technique_0 and the picture on stage 0.
    platform::Picture draw(UINT pass, const char* picture, const D3DXMATRIX& matrix, bool fog = false) {
        // The path doubles as the texture manager's name for the picture.
        return draw(pass, direct_3d_->get_texture_manager()->load(picture, picture), matrix, fog);
    }
    platform::Picture draw(UINT pass, IDirect3DTexture9* texture, const D3DXMATRIX& matrix, bool fog = false) {
        device_->BeginScene();
        // Clearing to opaque black means any pixel the rectangle misses reads 0xFF000000.
        device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        effect_->SetTechnique(effect_->GetTechniqueByName("technique_0"));
        effect_->Begin(nullptr, 0);
        effect_->BeginPass(pass);
        // Fog is set after BeginPass, which applies the pass's states, so the test's choice is the
        // one in force for this draw.
        device_->SetRenderState(D3DRS_FOGENABLE, fog ? TRUE : FALSE);
        effect_->SetMatrix("WorldViewProjection", &matrix);
        // Inside a pass, D3DX effect parameters set with SetMatrix reach the device only through
        // CommitChanges.
        effect_->CommitChanges();
        device_->SetTexture(0, texture);
        rectangle_->ready();
        rectangle_->render();
        effect_->EndPass();
        effect_->End();
        // Fog goes back off so the next draw only fogs when asked.
        device_->SetRenderState(D3DRS_FOGENABLE, FALSE);
        device_->EndScene();
        return present();
    }

    ID3DXEffect* effect_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
    std::unique_ptr<Direct3D9Rectangle> rectangle_;
};

// Every component is multiplied by w, including w itself, because _44 is set after
// D3DXMatrixScaling left it at 1. The point therefore lands on the same screen pixel, only at a
// different distance. For example, (0.5, 0.5, 0, 1) becomes (500, 500, 0, 1000) for w = 1000,
// which divides back to (0.5, 0.5, 0).
D3DXMATRIX scaled_w(float w) {
    // The same clip position, seen from distance w.
    D3DXMATRIX m;
    D3DXMatrixScaling(&m, w, w, w);
    m._44 = w;
    return m;
}

TEST_F(EffectTest, BrightnessFadesTowardWhiteOrBlack) {
    struct Case {
        float brightness;
        std::uint32_t expected;
    };
    // Positive brightness moves each channel toward 255, negative toward 0. At 0.5, green and blue
    // go from 0 to 0x80. At −0.4, red keeps 60%: 255 × 0.6 = 153 = 0x99.
    const Case cases[] = {{0.0f, red}, {1.0f, 0xFFFFFFFF}, {-1.0f, 0xFF000000}, {0.5f, 0xFFFF8080}, {-0.4f, 0xFF990000}};
    for (const Case& c : cases) {
        effect_->SetFloat("brightness", c.brightness);
        platform::Picture picture = draw(0, "media/image/red.png", scaled_w(1));
        std::uint32_t got = pixel(picture, 32, 32);
        // Blue, green and red are compared each within 1. Alpha is not compared.
        for (int shift : {0, 8, 16}) {
            EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF), static_cast<int>((c.expected >> shift) & 0xFF), 1)
                << "brightness " << c.brightness;
        }
    }
}

// The title screen draws its sprites inside pass 0 with brightness 1.
TEST_F(EffectTest, SpritesInsideAPassKeepTheirColoursAtBrightnessOne) {
    IDirect3DTexture9* texture = direct_3d_->get_texture_manager()->load("red", "media/image/red.png");
    ID3DXSprite* sprite = direct_3d_->get_sprite();
    device_->BeginScene();
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    effect_->SetTechnique("technique_0");
    effect_->SetFloat("brightness", 1.0f);
    sprite->Begin(D3DXSPRITE_ALPHABLEND);
    effect_->Begin(nullptr, 0);
    effect_->BeginPass(0);
    D3DXMATRIX place;
    // Placed at (32, 32) with the 4×4 sprite's centre at (2, 2), it covers pixels 30 to 33. So
    // (31, 31) is inside the sprite and (10, 10) is left cleared.
    D3DXMatrixTranslation(&place, 32, 32, 0);
    sprite->SetTransform(&place);
    const D3DXVECTOR3 center(2, 2, 0);
    sprite->Draw(texture, nullptr, &center, nullptr, 0xFFFFFFFF);
    effect_->EndPass();
    effect_->End();
    sprite->End();
    device_->EndScene();
    platform::Picture picture = present();
    EXPECT_EQ(pixel(picture, 31, 31), red);
    EXPECT_EQ(pixel(picture, 10, 10), 0xFF000000u);
}

// Only fog and distance together change the colour. Far without fog stays red, near with fog stays
// red, and far with fog becomes 0xFFFFCCFF.
TEST_F(EffectTest, FogFadesDistantGeometryIntoTheSkyColour) {
    effect_->SetFloat("brightness", 0.0f);
    EXPECT_EQ(pixel(draw(0, "media/image/red.png", scaled_w(1000), false), 32, 32), red);
    EXPECT_EQ(pixel(draw(0, "media/image/red.png", scaled_w(1), true), 32, 32), red);
    EXPECT_EQ(pixel(draw(0, "media/image/red.png", scaled_w(1000), true), 32, 32), 0xFFFFCCFFu);
}

// Draws the red and then the green picture over the whole screen at two depths.
TEST_F(EffectTest, DepthRunsFromZeroToOneAndTheNearerPictureWins) {
    write_png(path("media/image/green.png"), 4, 4, [](int, int) { return green; });
    effect_->SetFloat("brightness", 0.0f);
    struct Case {
        float red_z, green_z;
        std::uint32_t expected;
    };
    // The depth buffer is cleared to 1.0 each frame. The last three cases check that depths just
    // outside 0 to 1 are not drawn at all.
    const Case cases[] = {
        {0.3f, 0.6f, red}, {0.6f, 0.3f, green},  // nearer wins, whatever the order
        {0.99f, 1.01f, red}, {1.01f, 0.99f, green},  // beyond 1 is clipped
        {-0.01f, 0.0f, green},                        // in front of 0 too
    };
    for (const Case& c : cases) {
        device_->BeginScene();
        device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        effect_->SetTechnique("technique_0");
        effect_->Begin(nullptr, 0);
        effect_->BeginPass(0);
        // Red is always drawn before green, so the cases with swapped depths show the winner does
        // not depend on order.
        for (auto [picture, z] : {std::pair{"media/image/red.png", c.red_z}, {"media/image/green.png", c.green_z}}) {
            D3DXMATRIX place;
            // With w left at 1, the z translation is the depth directly.
            D3DXMatrixTranslation(&place, 0, 0, z);
            effect_->SetMatrix("WorldViewProjection", &place);
            effect_->CommitChanges();
            device_->SetTexture(0, direct_3d_->get_texture_manager()->load(picture, picture));
            rectangle_->ready();
            rectangle_->render();
        }
        effect_->EndPass();
        effect_->End();
        device_->EndScene();
        EXPECT_EQ(pixel(present(), 32, 32), c.expected) << c.red_z << " / " << c.green_z;
    }
}

TEST_F(EffectTest, CounterClockwiseFacesAreCulledUnlessCullingIsOff) {
    effect_->SetFloat("brightness", 0.0f);
    D3DXMATRIX mirror;
    // Unmirrored, the rectangle survives the device's initial culling, as the earlier tests show.
    D3DXMatrixScaling(&mirror, -1, 1, 1);  // turns the rectangle's winding around
    EXPECT_EQ(pixel(draw(0, "media/image/red.png", mirror), 32, 32), 0xFF000000u);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    EXPECT_EQ(pixel(draw(0, "media/image/red.png", mirror), 32, 32), red);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    EXPECT_EQ(pixel(draw(0, "media/image/red.png", scaled_w(1)), 32, 32), 0xFF000000u);
    // Restores the counter-clockwise culling this test started from.
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
}

TEST_F(EffectTest, LensPassesCoverTheScreenUprightWhateverTheMatrix) {
    effect_->SetFloat("brightness", 0.0f);
    effect_->SetFloat("lens_ratio", 0.0f);
    D3DXMATRIX leftover;
    // If a lens pass used this matrix, the rectangle would be moved and pushed off the picture.
    // The four quadrant checks pass only if the pass fills the screen on its own.
    D3DXMatrixTranslation(&leftover, 30, -20, 5);
    for (UINT pass : {1u, 2u}) {
        platform::Picture picture = draw(pass, "media/image/quadrants.png", leftover);
        EXPECT_EQ(pixel(picture, 12, 12), red) << "pass " << pass;
        EXPECT_EQ(pixel(picture, 52, 12), yellow) << "pass " << pass;
        EXPECT_EQ(pixel(picture, 12, 52), green) << "pass " << pass;
        EXPECT_EQ(pixel(picture, 52, 52), blue) << "pass " << pass;
    }
}

// The lens texture is a single-level picture of the whole screen. Where a lens
// reaches past its edge, it must repeat the edge, never show the opposite one.
TEST_F(EffectTest, LensPassesRepeatTheEdgeTheyReachPast) {
    IDirect3DTexture9* texture = nullptr;
    // One mip level only, so the edge behaviour comes from sampling, not from smaller levels.
    ASSERT_EQ(device_->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (int y = 0; y < 64; ++y) {
        // Rows are Pitch bytes apart, which may be wider than 64 pixels.
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked.pBits) + y * locked.Pitch);
        // Blue, with a red top row and a yellow right column: the only red there is.
        for (int x = 0; x < 64; ++x) row[x] = y == 0 ? red : x == 63 ? yellow : blue;
    }
    texture->UnlockRect(0);
    effect_->SetFloat("brightness", 0.0f);
    for (UINT pass : {1u, 2u}) {
        for (float ratio : {0.0f, 0.5f, 1.0f}) {
            SCOPED_TRACE("pass " + std::to_string(pass) + ", lens ratio " + std::to_string(ratio));
            effect_->SetFloat("lens_ratio", ratio);
            platform::Picture picture = draw(pass, texture, scaled_w(1));
            int red_pixels = 0;
            // Bottom rows run x 0 to 55, clear of the yellow column. Left columns run y 8 to 63,
            // clear of the red top row. So any red found there came from the opposite edge.
            for (int i = 0; i < 56; ++i) {
                for (int edge = 0; edge < 4; ++edge) {
                    // The bottom rows away from the yellow column, the left columns below the red row.
                    red_pixels += ((pixel(picture, i, 63 - edge) >> 16) & 0xFF) > 16;
                    red_pixels += ((pixel(picture, edge, 63 - i) >> 16) & 0xFF) > 16;
                }
            }
            EXPECT_EQ(red_pixels, 0);
        }
    }
    // The texture was created here, not by the texture manager, so the test releases it.
    texture->Release();
}

}  // namespace
}  // namespace graphics_test
