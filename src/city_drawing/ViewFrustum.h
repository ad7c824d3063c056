#pragma once

// What a camera sees: the six planes of a view · projection matrix, for
// leaving out what lies wholly outside the picture.

#include "graphics/BoundingBox.h"
#include "platform/d3dx9.h"

// A rectangle of the picture in Direct3D's clip square: x and y from −1 to 1, y up.
struct ScreenRect {
    float left, bottom, right, top;
    bool overlaps(const ScreenRect& other) const {
        return left <= other.right && other.left <= right && bottom <= other.top && other.bottom <= top;
    }
};

class ViewFrustum {
public:
    explicit ViewFrustum(const D3DXMATRIX& view_projection);

    // False only when the box lies wholly outside one of the planes (a box
    // near a corner of the view may be kept although unseen).
    bool intersects(const BoundingBox& box) const;
    // Where the box lands in the picture; the whole picture when part of it
    // lies behind the eye.
    ScreenRect screen_rect(const BoundingBox& box) const;

private:
    D3DXMATRIX view_projection_;
    D3DXVECTOR4 planes_[6];  // a·x + b·y + c·z + d ≥ 0 inside
};
