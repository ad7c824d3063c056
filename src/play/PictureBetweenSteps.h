#pragma once

#include <set>
#include <unordered_map>

#include "graphics/vector3.h"

namespace pinwheel {

class ActiveObject;
class GamePlay;

// A picture drawn between two steps of the rules: the state before the last
// step is kept, and for the picture the camera, the fade, the player and
// every moving object stand for a moment between it and the state the step
// left, then go back exactly where the rules have them. The rules never see
// the in-between state.
class PictureBetweenSteps {
public:
    // A move this long in one step is a jump (a restart, a warp): the picture
    // shows it at once instead of sweeping across.
    static constexpr float longest_move = 4.0f;

    // Before each step: the state the next pictures blend from.
    void before_step(const GamePlay& play, const std::set<ActiveObject*>& objects);
    // Moves everything to `blend` of the way from the kept state to the
    // current one (0 … 1); restore() puts it back.
    void show(GamePlay& play, const std::set<ActiveObject*>& objects, float blend);
    void restore(GamePlay& play, const std::set<ActiveObject*>& objects);

private:
    struct ObjectPose {
        vector3 position;
        float direction = 0.0f;
        vector3 front;
        vector3 right;
    };
    struct ViewPose {
        vector3 position;
        vector3 look_at;
        vector3 up;
        vector3 rotation;
        float fov = 0.0f;
        float brightness = 1.0f;
    };
    static ObjectPose pose_of(const ActiveObject& object);
    static void put(ActiveObject& object, const ObjectPose& pose);
    static ViewPose view_of(const GamePlay& play);
    static void put(GamePlay& play, const ViewPose& view);

    bool kept_ = false;
    ViewPose kept_view_;
    ObjectPose kept_player_;
    std::unordered_map<const ActiveObject*, ObjectPose> kept_objects_;
    // What the rules had while a picture is shown.
    bool shown_ = false;
    ViewPose live_view_;
    ObjectPose live_player_;
    std::unordered_map<const ActiveObject*, ObjectPose> live_objects_;
};

// The turn `blend` of the way from one heading (degrees) to another, the short way round.
float blend_angle(float from, float to, float blend);
vector3 blend_vector(const vector3& from, const vector3& to, float blend);

}  // namespace pinwheel
