/*
 * Builds D3DX scaling, translation and y-rotation matrices from plain numbers, and from them a
 * grid object's world matrix and the model-space box around its meshes, so every drawing path
 * places pieces alike.
 */
#include "city_drawing/WorldTransforms.h"

#include "graphics/Direct3D9Mesh.h"
#include "graphics/matrix4x4.h"
#include "world/GridObject.h"

namespace pinwheel {

D3DXMATRIX scaling(float x, float y, float z) {
    D3DXMATRIX m;
    D3DXMatrixScaling(&m, x, y, z);
    return m;
}

D3DXMATRIX translation(float x, float y, float z) {
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, x, y, z);
    return m;
}

D3DXMATRIX rotation_y(float degrees) {
    D3DXMATRIX m;
    D3DXMatrixRotationY(&m, degrees * degrees_to_radians);
    return m;
}

D3DXMATRIX grid_object_world(const GridObject& object) {
    // D3DX matrices act on row vectors, so this product scales first, then turns about the model's
    // own y axis, then moves to the lifted grid point.
    return scaling(world_scale, world_scale, world_scale) * rotation_y(static_cast<float>(object.get_rotation())) *
           translation(static_cast<float>(object.get_x()), static_cast<float>(object.get_y()) + model_lift,
                       static_cast<float>(object.get_z()));
}

BoundingBox grid_object_model_bounds(const GridObject& object) {
    BoundingBox bounds;
    // Only levels 0 and 1 are asked; a level without a mesh adds nothing.
    for (int lod = 0; lod < 2; ++lod) {
        if (const Direct3D9Mesh* mesh = object.get_lod_mesh(lod)) bounds.add(mesh->get_bounds());
    }
    return bounds;
}

}  // namespace pinwheel
