#include "play/Balloon.h"

#include <cmath>

namespace pinwheel {

void Balloon::restart() {
    ActiveObject::restart();
    bob_phase_ = 0.0f;
}

// Items never fall or collide: they float within one unit of the start height.
void Balloon::update() {
    bob_phase_ += 0.02f;
    position_.y = std::sin(bob_phase_) + start_position_.y;
    set_direction(direction_ + 1.0f);
    update_aabb_list();
}

}  // namespace pinwheel
