#pragma once

// The D3DX transforms the game-play drawing builds its models' places from,
// shared by every way of drawing the city so that all compute them alike.

#include "graphics/BoundingBox.h"
#include "platform/d3dx9.h"

namespace pinwheel {

class GridObject;

// The sky box and the city pieces are drawn ten times their model size.
constexpr float world_scale = 10.0f;
// Models stand a little above their position.
constexpr float model_lift = 0.05f;

D3DXMATRIX scaling(float x, float y, float z);
D3DXMATRIX translation(float x, float y, float z);
D3DXMATRIX rotation_y(float degrees);

// Where a city piece's meshes are drawn: scaled, turned by its rotation and
// standing at its grid point, lifted.
D3DXMATRIX grid_object_world(const GridObject& object);
// The box around whatever mesh either of the piece's levels of detail may
// draw, in the model's own coordinates.
BoundingBox grid_object_model_bounds(const GridObject& object);

}  // namespace pinwheel
