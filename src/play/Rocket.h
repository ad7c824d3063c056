#pragma once

#include "play/ActiveObject.h"

namespace pinwheel {

// An item that gives the player one rocket; it turns in place.
class Rocket : public ActiveObject {
public:
    Rocket() { update_local_aabb_list(); }

    float get_width() const override { return 3.0f; }
    float get_height() const override { return 3.0f; }
    float get_depth() const override { return 3.0f; }
    void update() override;
};

}  // namespace pinwheel
