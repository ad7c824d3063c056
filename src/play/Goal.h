#pragma once

#include "play/ActiveObject.h"

namespace pinwheel {

// The place the player must touch to finish the stage; it does nothing itself.
class Goal : public ActiveObject {
public:
    Goal() { update_local_aabb_list(); }

    float get_width() const override { return 4.0f; }
    float get_height() const override { return 2.0f; }
    float get_depth() const override { return 4.0f; }
    void update() override;
};

}  // namespace pinwheel
