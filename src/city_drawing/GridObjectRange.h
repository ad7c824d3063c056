#pragma once

#include <cmath>

namespace pinwheel {

// How far a grid object is from the player for culling and level of detail:
// two cheap axis distances (no square root, no frustum), each biased by the
// object's position along the other axis so that rows far along it drop out
// first.
struct GridObjectRange {
    static constexpr float bias = 0.02f;

    GridObjectRange(float player_x, float player_z, float object_x, float object_z)
        : along_x(std::fabs(player_x - object_x) + object_z * bias),
          along_z(std::fabs(player_z - object_z) + object_x * bias) {}

    // Strictly within the length on both axes.
    bool within(float length) const { return along_x < length && along_z < length; }

    float along_x;
    float along_z;
};

}  // namespace pinwheel
