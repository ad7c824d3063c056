/*
 * Checks Camera::update(), which eases rotation_ and fov_ toward their targets and then derives
 * front_, right_, up_ and look_at_ from position_ and rotation_. Each test writes public fields
 * directly and runs at least one update() before reading results back.
 */
#include <gtest/gtest.h>

#include "play/Camera.h"
#include "settings/SettingDefaults.h"

using pinwheel::Camera;

namespace {

// A 1e-5 tolerance per component absorbs float error from sine and cosine at right angles.
void expect_near(const vector3& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-5);
    EXPECT_NEAR(v.y, y, 1e-5);
    EXPECT_NEAR(v.z, z, 1e-5);
}

}  // namespace

TEST(Camera, ANewCameraLooksAlongPlusZ) {
    Camera camera;
    camera.update();
    expect_near(camera.front_, 0, 0, 1);
    expect_near(camera.right_, 1, 0, 0);
    expect_near(camera.look_at_, 0, 0, 1);
    expect_near(camera.up_, 0, 1, 0);
    EXPECT_EQ(camera.fov_, 60.0f);
}

// The first update moves 90 × 0.1 = 9. The second moves a tenth of the remaining 81, giving 17.1,
// and sin(17.1°) ≈ 0.294 sets front_.x.
TEST(Camera, TheYawEasesATenthOfTheWayEachUpdate) {
    Camera camera;
    camera.rotation_target_.y = 90.0f;
    camera.update();
    EXPECT_FLOAT_EQ(camera.rotation_.y, 9.0f);
    camera.update();
    EXPECT_FLOAT_EQ(camera.rotation_.y, 17.1f);
    EXPECT_GT(camera.front_.x, 0.29f);
}

// The current yaw is shifted a whole turn toward the target before easing. 350 becomes -10 and
// eases by 2 to -8; 10 becomes 370 and eases by -2 to 368. Neither result is wrapped back into 0
// to 360.
TEST(Camera, TheYawTurnsTheShortWayRound) {
    Camera camera;
    camera.rotation_.y = 350.0f;
    camera.rotation_target_.y = 10.0f;
    camera.update();
    EXPECT_FLOAT_EQ(camera.rotation_.y, -8.0f);

    camera.rotation_.y = 10.0f;
    camera.rotation_target_.y = 350.0f;
    camera.update();
    EXPECT_FLOAT_EQ(camera.rotation_.y, 368.0f);
}

// Unlike the yaw, the roll moves a fixed 0.8 a frame: 112 updates reach 89.6, and the 113th stops
// exactly on 90 rather than passing it.
TEST(Camera, TheRollReaches90InExactly113Updates) {
    Camera camera;
    camera.rotation_target_.z = 90.0f;
    for (int i = 0; i < 112; ++i) camera.update();
    EXPECT_LT(camera.rotation_.z, 90.0f);
    camera.update();
    EXPECT_EQ(camera.rotation_.z, 90.0f);
    // The roll tilts the view but not the directions the player moves by.
    expect_near(camera.front_, 0, 0, 1);
    expect_near(camera.right_, 1, 0, 0);
    expect_near(camera.up_, -1, 0, 0);
}

// set_fov_target clamps the stored target to 0 to 100, yet the eased fov_ stays at 2 or more, so a
// target of 0 still draws at 2.
TEST(Camera, TheFieldOfViewIsClamped) {
    struct Case {
        float target, stored_target;
    };
    const Case cases[] = {{150.0f, 100.0f}, {-5.0f, 0.0f}, {100.0f, 100.0f}, {45.0f, 45.0f}};
    for (const Case& c : cases) {
        Camera camera;
        camera.set_fov_target(c.target);
        EXPECT_EQ(camera.fov_target_, c.stored_target);
        for (int i = 0; i < 300; ++i) camera.update();
        EXPECT_GE(camera.fov_, 2.0f);
        EXPECT_LE(camera.fov_, 100.0f);
    }
    Camera camera;
    camera.set_fov(0.5f);
    camera.fov_target_ = 0.5f;
    camera.update();
    EXPECT_EQ(camera.fov_, 2.0f);
}

// The field-of-view setting reaches as far as the camera draws either way:
// a view at an end of the setting stays as it is, one beyond it does not.
TEST(Camera, TheFieldOfViewSettingsEndsAreTheCamerasOwn) {
    const BoundedSetting<float>& setting = settings::field_of_view;
    struct Case {
        float fov;
        float drawn;
    };
    const Case cases[] = {{setting.low, setting.low},
                          {setting.high, setting.high},
                          {setting.low - 0.5f, setting.low},
                          {setting.high + 0.5f, setting.high}};
    for (const Case& c : cases) {
        Camera camera;
        camera.fov_ = camera.fov_target_ = c.fov;
        camera.update();
        EXPECT_FLOAT_EQ(camera.fov_, c.drawn) << c.fov;
    }
}

// look_at_ is position_ plus front_, so (1,5,1) plus (0,-1,0) gives (1,4,1).
TEST(Camera, APitchOf90LooksStraightDown) {
    Camera camera;
    camera.position_ = vector3(1.0f, 5.0f, 1.0f);
    camera.rotation_ = vector3(90.0f, 0.0f, 0.0f);
    camera.rotation_target_ = camera.rotation_;
    camera.update();
    expect_near(camera.front_, 0, -1, 0);
    expect_near(camera.look_at_, 1, 4, 1);
}
