#include "Shapes.h"

#include <cmath>

namespace media {

void rod(MeshBuilder& mesh, Vec3 a, Vec3 b, float radius, int material, int segments) {
    const Vec3 axis = b - a;
    const Vec3 along = normalized(axis);
    const Vec3 helper = std::fabs(along.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    const Vec3 side = normalized(cross(helper, along));
    const Vec3 other = cross(along, side);
    // Unit cylinder along y mapped onto the rod; x and z axes keep handedness.
    Transform local;
    local.x_axis = other * radius;
    local.y_axis = axis;
    local.z_axis = side * radius;
    if (dot(cross(local.x_axis, local.y_axis), local.z_axis) < 0) local.z_axis = local.z_axis * -1.0f;
    local.offset = a;
    with_transform(mesh, local, [&] { mesh.cylinder({0, 0, 0}, 1, 1, segments, material, material); });
}

}  // namespace media
