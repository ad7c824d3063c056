#pragma once

// A simple view for tests of what the eye sees: the eye at the origin looking
// along +z, 90 degrees high, square; and boxes given by their corners.

#include "graphics/BoundingBox.h"
#include "platform/d3dx9.h"

namespace graphics_test {

inline BoundingBox box(float x0, float y0, float z0, float x1, float y1, float z1) {
    BoundingBox b;
    b.min = D3DXVECTOR3(x0, y0, z0);
    b.max = D3DXVECTOR3(x1, y1, z1);
    b.empty = false;
    return b;
}

// View · projection, the view rolled by `roll_degrees` about the look direction.
inline D3DXMATRIX square_view(float roll_degrees = 0) {
    D3DXMATRIX view, roll, projection;
    const D3DXVECTOR3 eye(0, 0, 0), at(0, 0, 1), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixRotationZ(&roll, roll_degrees * 0.017453292f);
    D3DXMatrixPerspectiveFovLH(&projection, 1.5707963f, 1.0f, 0.05f, 4000.0f);
    return view * roll * projection;
}

}  // namespace graphics_test
