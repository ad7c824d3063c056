#pragma once

#include <string>

#include "Models.h"

namespace media {

// The far meshes of the city pieces. The game draws hundreds of far pieces a
// frame, and every material is a draw of its own, so each far mesh has one
// material: its sides, roof and ground come from one small picture in which
// the light is already painted.
void make_far_building(const ModelFolder& out, const std::string& name, int height, int wall, int frame, int glass);
void make_far_house(const ModelFolder& out, const std::string& name, bool ridge_along_x, float wall_height,
                    float ridge_height, float body[4], int wall, int roof);
void make_far_park(const ModelFolder& out);

}  // namespace media
