/*
 * Derives six clip planes from a view-projection matrix, tests world boxes against them, and
 * projects boxes to rectangles in normalized screen coordinates.
 */
#include "city_drawing/ViewFrustum.h"

#include <algorithm>

ViewFrustum::ViewFrustum(const D3DXMATRIX& view_projection) : view_projection_(view_projection) {
    // With row vectors the clip coordinates are p · column j; Direct3D keeps
    // −w ≤ x ≤ w, −w ≤ y ≤ w and 0 ≤ z ≤ w.
    const D3DXMATRIX& m = view_projection;
    auto column = [&](int j) { return D3DXVECTOR4(m.m[0][j], m.m[1][j], m.m[2][j], m.m[3][j]); };
    const D3DXVECTOR4 x = column(0), y = column(1), z = column(2), w = column(3);
    auto sum = [](const D3DXVECTOR4& a, const D3DXVECTOR4& b, float sign) {
        return D3DXVECTOR4(a.x + sign * b.x, a.y + sign * b.y, a.z + sign * b.z, a.w + sign * b.w);
    };
    // Each plane's dot product with (point, 1) is non-negative on the inside; here w + x ≥ 0 keeps
    // −w ≤ x.
    planes_[0] = sum(w, x, 1);   // left
    planes_[1] = sum(w, x, -1);  // right
    planes_[2] = sum(w, y, 1);   // bottom
    planes_[3] = sum(w, y, -1);  // top
    // The near limit is 0 ≤ z, so the z column alone serves.
    planes_[4] = z;              // near
    planes_[5] = sum(w, z, -1);  // far
}

// A box is rejected only when it lies wholly outside one plane, so a box near a corner of the
// frustum may still pass; an empty box never does.
bool ViewFrustum::intersects(const BoundingBox& box) const {
    if (box.empty) return false;
    for (const D3DXVECTOR4& plane : planes_) {
        // The corner furthest along the plane's normal.
        const float x = plane.x >= 0 ? box.max.x : box.min.x;
        const float y = plane.y >= 0 ? box.max.y : box.min.y;
        const float z = plane.z >= 0 ? box.max.z : box.min.z;
        if (plane.x * x + plane.y * y + plane.z * z + plane.w < 0) return false;
    }
    return true;
}

ScreenRect ViewFrustum::screen_rect(const BoundingBox& box) const {
    const ScreenRect whole{-1, -1, 1, 1};
    if (box.empty) return whole;
    D3DXVECTOR3 points[8];
    box.corners(points);
    ScreenRect rect{1e30f, 1e30f, -1e30f, -1e30f};
    for (const D3DXVECTOR3& point : points) {
        D3DXVECTOR4 clip;
        D3DXVec3Transform(&clip, &point, &view_projection_);
        // A corner at or behind the eye's plane has no meaningful projection, so the whole screen
        // is returned instead.
        if (clip.w <= 0) return whole;
        const float x = clip.x / clip.w, y = clip.y / clip.w;
        rect = {std::min(rect.left, x), std::min(rect.bottom, y), std::max(rect.right, x), std::max(rect.top, y)};
    }
    return rect;
}
