// The editor's free camera in pictures drawn between two steps: on the line
// between the two poses, in order, exactly either pose at its end, turning
// the short way round, and a cut shown at once.

#include <gtest/gtest.h>

#include <cmath>

#include "scenes/editor/FreeCamera.h"
#include "scenes/editor/FreeCameraPose.h"

namespace {

using pinwheel::blend_poses;
using pinwheel::FreeCamera;
using pinwheel::FreeCameraInput;
using pinwheel::FreeCameraPose;

void expect_same(const FreeCameraPose& shown, const FreeCameraPose& expected, const char* what) {
    EXPECT_EQ(shown.position.x, expected.position.x) << what;
    EXPECT_EQ(shown.position.y, expected.position.y) << what;
    EXPECT_EQ(shown.position.z, expected.position.z) << what;
    EXPECT_EQ(shown.yaw, expected.yaw) << what;
    EXPECT_EQ(shown.pitch, expected.pitch) << what;
}

float dot(const vector3& a, const vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// An angle in degrees within [0, 360).
float heading(float degrees) {
    const float wrapped = std::fmod(degrees, 360.0f);
    return wrapped < 0.0f ? wrapped + 360.0f : wrapped;
}

TEST(FreeCameraBetweenSteps, PicturesLieOnTheLineInOrderAndAreTheStepsAtTheEnds) {
    // A step of a fast flight that turns and looks down.
    const FreeCameraPose before{vector3(500.0f, 40.0f, 450.0f), 10.0f, 30.0f};
    const FreeCameraPose after{vector3(502.1f, 43.0f, 452.1f), 16.5f, 27.5f};
    const vector3 path = after.position - before.position;
    float last_along = -1.0f, last_yaw = before.yaw - 1.0f, last_pitch = before.pitch + 1.0f;
    for (const float blend : {0.0f, 0.1f, 0.25f, 0.5f, 0.7f, 0.9f, 1.0f}) {
        SCOPED_TRACE(blend);
        const FreeCameraPose shown = blend_poses(before, after, blend);
        // On the line: the position is before + path × its share of the path.
        const vector3 from_start = shown.position - before.position;
        const float along = dot(from_start, path) / dot(path, path);
        EXPECT_NEAR((from_start - path * along).length(), 0.0f, 1e-4f);
        EXPECT_NEAR(along, blend, 1e-5f);
        EXPECT_NEAR(shown.yaw, before.yaw + (after.yaw - before.yaw) * blend, 1e-4f);
        EXPECT_NEAR(shown.pitch, before.pitch + (after.pitch - before.pitch) * blend, 1e-4f);
        // In order: each later picture further along.
        EXPECT_GT(along, last_along);
        EXPECT_GT(shown.yaw, last_yaw);
        EXPECT_LT(shown.pitch, last_pitch);
        last_along = along;
        last_yaw = shown.yaw;
        last_pitch = shown.pitch;
    }
    expect_same(blend_poses(before, after, 0.0f), before, "at 0 the state before the step");
    expect_same(blend_poses(before, after, 1.0f), after, "at 1 the step's own");
}

TEST(FreeCameraBetweenSteps, TurnsTheShortWayRound) {
    const struct {
        float before, after, blend, heading;
    } cases[] = {
        {350.0f, 10.0f, 0.5f, 0.0f},    // over north, to the right
        {10.0f, 350.0f, 0.5f, 0.0f},    // over north, to the left
        {170.0f, -170.0f, 0.5f, 180.0f},
        {-170.0f, 170.0f, 0.25f, 185.0f},
        {350.0f, 370.0f, 0.5f, 0.0f},   // the camera's yaw is never wrapped
        {0.0f, 90.0f, 0.5f, 45.0f},
        {720.0f, 0.0f, 0.5f, 0.0f},     // whole turns apart: no turn at all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " to " << c.after << " at " << c.blend);
        const FreeCameraPose before{vector3(0.0f, 10.0f, 0.0f), c.before, 0.0f};
        const FreeCameraPose after{vector3(0.0f, 10.0f, 0.0f), c.after, 0.0f};
        const float shown = heading(blend_poses(before, after, c.blend).yaw);
        // The same heading, however it is written.
        EXPECT_NEAR(std::remainder(shown - c.heading, 360.0f), 0.0f, 1e-3f) << shown;
    }
}

TEST(FreeCameraBetweenSteps, ShowsTheStepsMoveAndACutAtOnce) {
    FreeCamera camera;
    camera.keep_pose_before_step();
    const FreeCameraPose start = camera.pose();
    FreeCameraInput input;
    input.forward = 1.0f;
    input.rise = 1.0f;
    input.turn = 0.05f;
    input.fast = true;
    camera.update(input);
    const FreeCameraPose moved = camera.pose();
    expect_same(camera.pose_between_steps(0.0f), start, "the state before the step");
    expect_same(camera.pose_between_steps(1.0f), moved, "the step's own");
    const FreeCameraPose halfway = camera.pose_between_steps(0.5f);
    EXPECT_NEAR(halfway.position.z, (start.position.z + moved.position.z) / 2.0f, 1e-4f);
    EXPECT_NEAR(halfway.yaw, (start.yaw + moved.yaw) / 2.0f, 1e-4f);

    // Placed elsewhere (a stage opened, back from test-play): no sweep across.
    camera.position_ = vector3(100.0f, 80.0f, 900.0f);
    camera.yaw_ = 20.0f;
    camera.pitch_ = -10.0f;
    camera.cut();
    for (const float blend : {0.0f, 0.4f, 1.0f}) expect_same(camera.pose_between_steps(blend), camera.pose(), "cut");

    // The next step blends from where the cut left it.
    camera.keep_pose_before_step();
    camera.update(input);
    EXPECT_GT(camera.pose_between_steps(0.5f).position.z, 900.0f);
    EXPECT_LT(camera.pose_between_steps(0.5f).position.z, camera.position_.z);
}

}  // namespace
