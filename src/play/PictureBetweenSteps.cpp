/*
 * Makes the drawn picture sit between two rule steps. before_step records the camera, the fade,
 * the player and each listed object; show then records the live state the step left, overwrites
 * everything with a blend of the two, and restore writes that live state back. Calls must pair:
 * show acts once after anything was kept and not again until restore, and restore acts only after
 * a show. A move of longest_move or more snaps to the live pose instead of sweeping.
 */
#include "play/PictureBetweenSteps.h"

#include <cmath>

#include "play/ActiveObject.h"
#include "play/Camera.h"
#include "play/GamePlay.h"
#include "play/Player.h"

namespace pinwheel {

// std::remainder leaves the turn in [-180, 180], so from 350 to 10 at 0.5 the turn is 20 and the
// result is 10 - 10 = 0, crossing 360 rather than sweeping back through 180; the result is not
// wrapped into any range.
float blend_angle(float from, float to, float blend) {
    const float turn = std::remainder(to - from, 360.0f);
    return to - turn * (1.0f - blend);
}

vector3 blend_vector(const vector3& from, const vector3& to, float blend) { return from + (to - from) * blend; }

namespace {

// Written as a negated less-than so that a NaN length also counts as a jump.
bool is_jump(const vector3& from, const vector3& to) {
    return !((to - from).length() < PictureBetweenSteps::longest_move);
}

}  // namespace

PictureBetweenSteps::ObjectPose PictureBetweenSteps::pose_of(const ActiveObject& object) {
    return ObjectPose{object.position_, object.direction_, object.front_, object.right_};
}

void PictureBetweenSteps::put(ActiveObject& object, const ObjectPose& pose) {
    object.position_ = pose.position;
    object.direction_ = pose.direction;
    object.front_ = pose.front;
    object.right_ = pose.right;
}

PictureBetweenSteps::ViewPose PictureBetweenSteps::view_of(const GamePlay& play) {
    const Camera& camera = *play.camera_;
    return ViewPose{camera.position_, camera.look_at_, camera.up_, camera.rotation_, camera.fov_, play.brightness_};
}

void PictureBetweenSteps::put(GamePlay& play, const ViewPose& view) {
    Camera& camera = *play.camera_;
    camera.position_ = view.position;
    camera.look_at_ = view.look_at;
    camera.up_ = view.up;
    camera.rotation_ = view.rotation;
    camera.fov_ = view.fov;
    play.brightness_ = view.brightness;
}

void PictureBetweenSteps::before_step(const GamePlay& play, const std::set<ActiveObject*>& objects) {
    kept_ = true;
    kept_view_ = view_of(play);
    kept_player_ = pose_of(*play.player_);
    kept_objects_.clear();
    // Poses are keyed by pointer; an object not in this set now gets no kept pose, and show leaves
    // it at its live pose.
    for (const ActiveObject* object : objects) kept_objects_[object] = pose_of(*object);
}

void PictureBetweenSteps::show(GamePlay& play, const std::set<ActiveObject*>& objects, float blend) {
    if (!kept_ || shown_) return;
    shown_ = true;
    // The live state is read before anything is overwritten, so restore can put back exactly what
    // the rules had.
    live_view_ = view_of(play);
    live_player_ = pose_of(*play.player_);
    live_objects_.clear();
    for (const ActiveObject* object : objects) live_objects_[object] = pose_of(*object);

    auto between = [blend](const ObjectPose& from, const ObjectPose& to) {
        if (is_jump(from.position, to.position)) return to;
        return ObjectPose{blend_vector(from.position, to.position, blend),
                          blend_angle(from.direction, to.direction, blend), blend_vector(from.front, to.front, blend),
                          blend_vector(from.right, to.right, blend)};
    };
    // On a camera jump the view stays where the rules put it and only the fade is blended.
    if (!is_jump(kept_view_.position, live_view_.position)) {
        // The eye and the point it looks at each move on a line.
        const vector3 rotation(blend_angle(kept_view_.rotation.x, live_view_.rotation.x, blend),
                               blend_angle(kept_view_.rotation.y, live_view_.rotation.y, blend),
                               blend_angle(kept_view_.rotation.z, live_view_.rotation.z, blend));
        put(play, ViewPose{blend_vector(kept_view_.position, live_view_.position, blend),
                           blend_vector(kept_view_.look_at, live_view_.look_at, blend),
                           blend_vector(kept_view_.up, live_view_.up, blend), rotation,
                           kept_view_.fov + (live_view_.fov - kept_view_.fov) * blend,
                           kept_view_.brightness + (live_view_.brightness - kept_view_.brightness) * blend});
    } else {
        play.brightness_ =
            kept_view_.brightness + (live_view_.brightness - kept_view_.brightness) * blend;
    }
    put(*play.player_, between(kept_player_, live_player_));
    for (ActiveObject* object : objects) {
        auto kept = kept_objects_.find(object);
        // The object was entered into live_objects_ just above, so this lookup finds the pose just
        // read.
        if (kept != kept_objects_.end()) put(*object, between(kept->second, live_objects_[object]));
    }
}

// Only objects recorded by the last show are put back; others keep whatever they hold.
void PictureBetweenSteps::restore(GamePlay& play, const std::set<ActiveObject*>& objects) {
    if (!shown_) return;
    shown_ = false;
    put(play, live_view_);
    put(*play.player_, live_player_);
    for (ActiveObject* object : objects) {
        auto live = live_objects_.find(object);
        if (live != live_objects_.end()) put(*object, live->second);
    }
}

}  // namespace pinwheel
