/*
 * Grows an axis-aligned box by union, where an empty box adds nothing and is replaced by whatever
 * is added first. A transformed box takes in all eight moved corners, so after a rotation it may
 * be larger than the shape it bounds.
 */
#include "graphics/BoundingBox.h"

#include <algorithm>

void BoundingBox::add(const BoundingBox& other) {
    if (other.empty) return;
    if (empty) {
        *this = other;
        return;
    }
    min = D3DXVECTOR3(std::min(min.x, other.min.x), std::min(min.y, other.min.y), std::min(min.z, other.min.z));
    max = D3DXVECTOR3(std::max(max.x, other.max.x), std::max(max.y, other.max.y), std::max(max.z, other.max.z));
}

void BoundingBox::corners(D3DXVECTOR3 (&out)[8]) const {
    for (int i = 0; i < 8; ++i) {
        // Bits 1, 2 and 4 of the index pick max for x, y and z: index 5 gives (max.x, min.y,
        // max.z).
        out[i] = D3DXVECTOR3((i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z);
    }
}

BoundingBox BoundingBox::transformed(const D3DXMATRIX& world) const {
    BoundingBox out;
    // An empty box stays empty rather than being moved.
    if (empty) return out;
    D3DXVECTOR3 points[8];
    corners(points);
    for (const D3DXVECTOR3& point : points) {
        D3DXVECTOR4 moved;
        // D3DXVec3Transform takes the point with w = 1; only x, y and z are kept, with no divide
        // by w.
        D3DXVec3Transform(&moved, &point, &world);
        BoundingBox corner;
        corner.min = corner.max = D3DXVECTOR3(moved.x, moved.y, moved.z);
        corner.empty = false;
        out.add(corner);
    }
    return out;
}

// Measures to the box's centre, not its nearest face, so a point inside a large box can still be
// far.
float BoundingBox::squared_distance(const D3DXVECTOR3& point) const {
    const float x = (min.x + max.x) * 0.5f - point.x;
    const float y = (min.y + max.y) * 0.5f - point.y;
    const float z = (min.z + max.z) * 0.5f - point.z;
    return x * x + y * y + z * z;
}
