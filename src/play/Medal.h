#pragma once

#include "play/ActiveObject.h"

namespace pinwheel {

// The stage's medal; it turns in place.
class Medal : public ActiveObject {
public:
    Medal() = default;  // the hit box is built at the first restart()

    float get_width() const override { return 2.0f; }
    float get_height() const override { return 2.0f; }
    float get_depth() const override { return 2.0f; }
    void update() override;
};

}  // namespace pinwheel
