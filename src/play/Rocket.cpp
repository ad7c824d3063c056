/*
 * Turns the rocket item one each update, then updates its AABB list.
 */
#include "play/Rocket.h"

namespace pinwheel {

void Rocket::update() {
    set_direction(direction_ + 1.0f);
    update_aabb_list();
}

}  // namespace pinwheel
