#pragma once

// An axis-aligned box, the cheap stand-in for a model's shape when deciding
// whether it can be seen.

#include "platform/d3dx9.h"

struct BoundingBox {
    D3DXVECTOR3 min;
    D3DXVECTOR3 max;
    bool empty = true;

    // Grows the box to take in `other`.
    void add(const BoundingBox& other);
    // The box around this one moved by `world` (row vectors, as D3DX).
    BoundingBox transformed(const D3DXMATRIX& world) const;
    // The squared distance from a point to the box's middle.
    float squared_distance(const D3DXVECTOR3& point) const;
    // The eight corners.
    void corners(D3DXVECTOR3 (&out)[8]) const;
};
