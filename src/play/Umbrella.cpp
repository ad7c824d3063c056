#include "play/Umbrella.h"

#include <cmath>

namespace pinwheel {

void Umbrella::restart() {
    ActiveObject::restart();
    bob_phase_ = 0.0f;
}

// Items never fall or collide: they float within one unit of the start height.
void Umbrella::update() {
    bob_phase_ += 0.01f;
    position_.y = std::sin(bob_phase_) + start_position_.y;
    set_direction(direction_ + 1.0f);
    update_aabb_list();
}

}  // namespace pinwheel
