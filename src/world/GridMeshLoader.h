#pragma once

#include "world/GridData.h"

class Direct3D9;

namespace pinwheel {

// The mesh loader grid data use once a device exists: each "mesh" line gets its
// own Direct3D9Mesh, deleted with the grid data.
MeshLoader make_grid_mesh_loader(Direct3D9* direct_3d);

}  // namespace pinwheel
