#include "play/Goal.h"

namespace pinwheel {

void Goal::update() {}

}  // namespace pinwheel
