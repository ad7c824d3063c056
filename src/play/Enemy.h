#pragma once

#include "play/ActiveObject.h"

namespace pinwheel {

// Wanders along the grid, chases its target once it is near, and is stunned
// for a while when a chase runs into a wall.
class Enemy : public ActiveObject {
public:
    enum State { wander = 0, chase = 1, stunned = 2 };

    Enemy();

    void on_collision_x(GridCell& cell) override;
    void on_collision_y(GridCell& cell) override;
    void on_collision_z(GridCell& cell) override;
    void update() override;

    void set_target(ActiveObject* target) { target_ = target; }

    ActiveObject* target_ = nullptr;
    int state_ = wander;
    int frame_count_ = 0;

private:
    void aim_front_at_target();
    void on_wall(float& speed);
};

}  // namespace pinwheel
