#pragma once

#include "play/ActiveObject.h"

namespace pinwheel {

// An item that floats up and down about its start height and turns.
class Umbrella : public ActiveObject {
public:
    Umbrella() { update_local_aabb_list(); }

    float get_width() const override { return 2.0f; }
    float get_height() const override { return 2.0f; }
    float get_depth() const override { return 2.0f; }
    void restart() override;
    void update() override;

    float bob_phase_ = 0.0f;  // radians
};

}  // namespace pinwheel
