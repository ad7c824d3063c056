/*
 * Moves objects through the stage grid and detects their contacts. set_direction derives the
 * facing index and the front and right vectors. update_position moves one axis at a time and
 * checks the highest of four corner cells after each step, then update_aabb_list offsets the local
 * boxes into the world boxes that is_hit compares. restart() returns an object to its start
 * position and direction and rebuilds both box lists. One sound manager, shared by every object,
 * serves play_sound and stop_sound, which do nothing while it is null.
 */
#include "play/ActiveObject.h"

#include <algorithm>
#include <cmath>

#include "graphics/matrix4x4.h"
#include "sound/SoundManager.h"
#include "world/Stage.h"

namespace pinwheel {

namespace {

// Shared by every ActiveObject rather than held per object.
game::SoundManager* sound_manager = nullptr;

// An object never probes the map farther than this from its centre, whatever
// its size.
constexpr float max_probe = 0.95f;

}  // namespace

// Direction 0 gives front (0, 0, 1) and right (1, 0, 0).
ActiveObject::ActiveObject() { set_direction(0.0f); }

void ActiveObject::set_sound_manager(game::SoundManager* manager) { sound_manager = manager; }
game::SoundManager* ActiveObject::get_sound_manager() { return sound_manager; }

// One box, centred on the position in x and z and rising from the feet: the default 0.4 by 1.5 by
// 0.4 gives (-0.2, 0, -0.2) to (0.2, 1.5, 0.2).
void ActiveObject::update_local_aabb_list() {
    float half_width = get_width() / 2;
    float half_depth = get_depth() / 2;
    local_aabb_list_.assign(1, aabb{vector3(-half_width, 0.0f, -half_depth), vector3(half_width, get_height(), half_depth)});
}

// The local boxes are rebuilt before the world boxes, which are offsets of them.
void ActiveObject::restart() {
    dead_ = false;
    position_ = start_position_;
    set_direction(start_direction_);
    update_local_aabb_list();
    update_aabb_list();
}

void ActiveObject::set_direction(float degrees) {
    // A stage file may write any number: an angle many turns out is brought
    // near the circle at once, since stepping by 360 never ends where a float
    // cannot hold the difference; one that is not a number faces +z.
    constexpr float many_turns = 360.0f * 4096.0f;
    if (!std::isfinite(degrees)) degrees = 0.0f;
    if (std::fabs(degrees) > many_turns) degrees = std::fmod(degrees, 360.0f);
    direction_ = degrees;
    while (direction_ < 0.0f) direction_ += 360.0f;
    while (direction_ > 360.0f) direction_ -= 360.0f;

    // The quadrants are centred on the axes: 90 gives 1, 180 gives 2 and 270 gives 3, while 315 up
    // to 360 wraps to 0 like 0 up to 45. An input of -90 first becomes 270.
    if (direction_ < 45.0f) direction_index_ = 0;
    else if (direction_ < 135.0f) direction_index_ = 1;
    else if (direction_ < 225.0f) direction_index_ = 2;
    else if (direction_ < 315.0f) direction_index_ = 3;
    else direction_index_ = 0;

    float radians = direction_ * degrees_to_radians;
    // At 90 degrees front is (1, 0, 0) and right is (0, 0, -1).
    front_ = vector3(std::sin(radians), 0.0f, std::cos(radians));
    right_ = vector3(std::cos(radians), 0.0f, -std::sin(radians));
}

// Capped below one cell, so a corner probe stays at most one cell from the centre cell: an object
// 4 wide probes 0.95 to each side, not 2.
float ActiveObject::probe_half_width() const { return std::min(get_width() / 2, max_probe); }
float ActiveObject::probe_half_depth() const { return std::min(get_depth() / 2, max_probe); }

// Indices truncate the coordinate, so x 2.7 reads column 2.
GridCell& ActiveObject::cell_at(float x, float z) { return stage_->get_cell(static_cast<int>(x), static_cast<int>(z)); }

GridCell& ActiveObject::get_center_cell() { return cell_at(position_.x, position_.z); }

GridCell& ActiveObject::get_cell_left_front() {
    return cell_at(position_.x - probe_half_width(), position_.z + probe_half_depth());
}
GridCell& ActiveObject::get_cell_right_front() {
    return cell_at(position_.x + probe_half_width(), position_.z + probe_half_depth());
}
GridCell& ActiveObject::get_cell_left_back() {
    return cell_at(position_.x - probe_half_width(), position_.z - probe_half_depth());
}
GridCell& ActiveObject::get_cell_right_back() {
    return cell_at(position_.x + probe_half_width(), position_.z - probe_half_depth());
}

GridCell& ActiveObject::get_highest_cell() {
    // On a tie the later corner wins: its bound byte is the one the hooks see.
    GridCell* highest = &get_cell_left_front();
    for (GridCell* cell : {&get_cell_right_front(), &get_cell_left_back(), &get_cell_right_back()}) {
        if (cell->height >= highest->height) highest = cell;
    }
    // Kept for get_last_highest_cell().
    highest_cell_ = highest;
    return *highest;
}

// Each axis moves and is tested alone, so an object blocked in x still slides along z.
void ActiveObject::update_position() {
    vector3 old = position_;
    float width = static_cast<float>(stage_->get_width());
    float depth = static_cast<float>(stage_->get_depth());

    position_.x += velocity_.x;
    // Written as !(> 0) so that a NaN coordinate also ends up at 0.
    if (!(position_.x > 0.0f)) position_.x = 0.0f;
    if (!(position_.x < width)) position_.x = width;
    GridCell* cell = &get_highest_cell();
    if (cell->height > position_.y) {
        // The hook runs before x is restored, so it sees the blocked position.
        on_collision_x(*cell);
        position_.x = old.x;
    }

    position_.z += velocity_.z;
    if (!(position_.z > 0.0f)) position_.z = 0.0f;
    if (!(position_.z < depth)) position_.z = depth;
    cell = &get_highest_cell();
    if (cell->height > position_.y) {
        on_collision_z(*cell);
        position_.z = old.z;
    }

    position_.y += velocity_.y;
    // Rising into the ceiling stops the upward speed.
    if (position_.y >= ceiling) {
        position_.y = ceiling;
        velocity_.y = 0.0f;
    }
    cell = &get_highest_cell();
    if (cell->height > position_.y) {
        // On landing, the object is set on the cell top before the hook runs.
        position_.y = cell->height;
        on_collision_y(*cell);
    }
    if (!(position_.y > 0.0f)) position_.y = 0.0f;

    // The world boxes must follow the new position before is_hit compares them.
    update_aabb_list();
}

void ActiveObject::update_aabb_list() {
    aabb_list_.clear();
    for (const aabb& box : local_aabb_list_) aabb_list_.push_back(aabb{box.min + position_, box.max + position_});
}

bool ActiveObject::is_hit(const ActiveObject& other) const {
    auto apart = [](const aabb& a, const aabb& b) {
        return b.min.x > a.max.x || b.max.x < a.min.x || b.min.y > a.max.y || b.max.y < a.min.y ||
               b.min.z > a.max.z || b.max.z < a.min.z;
    };
    for (const aabb& a : aabb_list_) {
        for (const aabb& b : other.aabb_list_) {
            // Boxes that only touch count as a hit, because apart() needs a strict gap; an object
            // without boxes hits nothing.
            if (!apart(a, b)) return true;
        }
    }
    return false;
}

void ActiveObject::clamp_position() {
    // Unlike update_position, this only bounds the coordinates and checks no cell heights.
    position_.x = std::clamp(position_.x, 0.0f, static_cast<float>(stage_->get_width()));
    position_.y = std::clamp(position_.y, 0.0f, ceiling);
    position_.z = std::clamp(position_.z, 0.0f, static_cast<float>(stage_->get_depth()));
}

void ActiveObject::play_sound(const char* name, bool loop, bool force) {
    if (!sound_manager) return;
    game::Sound* sound = sound_manager->get_sound(name);
    if (!sound) return;
    // Without force, a sound already playing is left alone rather than restarted.
    if (!force && sound->is_playing()) return;
    sound->set_position(position_.x, position_.y, position_.z);
    // The velocity is per update, so times 60 a step of 0.1 reaches the sound as 6.
    vector3 velocity = velocity_ * 60.0f;
    sound->set_velocity(velocity.x, velocity.y, velocity.z);
    sound->play(loop);
}

void ActiveObject::stop_sound(const char* name) {
    if (!sound_manager) return;
    if (game::Sound* sound = sound_manager->get_sound(name)) sound->stop();
}

}  // namespace pinwheel
