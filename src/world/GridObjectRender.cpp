// Drawing a grid object needs the graphics library; kept apart from the fades
// so that the world can be built and tested without it.
#include "graphics/Direct3D9Mesh.h"
#include "world/GridObject.h"

namespace pinwheel {

void GridObject::render() {
    if (Direct3D9Mesh* mesh = get_lod_mesh(lod_)) mesh->render();
}

void GridObject::render_last_lod() {
    if (Direct3D9Mesh* mesh = get_lod_mesh(last_lod_)) mesh->render();
}

}  // namespace pinwheel
