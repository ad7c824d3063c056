#pragma once

#include "play/ActiveObject.h"

namespace pinwheel {

// Kills the player on touch; it turns in place.
class Poison : public ActiveObject {
public:
    Poison() = default;  // the hit box is built at the first restart()

    float get_width() const override { return 1.0f; }
    float get_height() const override { return 2.0f; }
    float get_depth() const override { return 1.0f; }
    void update() override;
};

}  // namespace pinwheel
