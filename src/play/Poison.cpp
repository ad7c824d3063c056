/*
 * Adds one to the poison's direction on each update, turning it in place.
 */
#include "play/Poison.h"

namespace pinwheel {

void Poison::update() { set_direction(direction_ + 1.0f); }

}  // namespace pinwheel
