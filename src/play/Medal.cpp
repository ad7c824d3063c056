/*
 * Adds one to the medal's direction on each update, turning it in place.
 */
#include "play/Medal.h"

namespace pinwheel {

void Medal::update() { set_direction(direction_ + 1.0f); }

}  // namespace pinwheel
