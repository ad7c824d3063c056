/*
 * Binds a device into a loader that creates, loads and returns one new mesh per call, freed by
 * delete.
 */
#include "world/GridMeshLoader.h"

#include "graphics/Direct3D9Mesh.h"

namespace pinwheel {

MeshLoader make_grid_mesh_loader(Direct3D9* direct_3d) {
    return [direct_3d](const std::string& path) {
        MeshHandle mesh(new Direct3D9Mesh(direct_3d), [](Direct3D9Mesh* m) { delete m; });
        mesh->load(path.c_str());
        return mesh;
    };
}

}  // namespace pinwheel
