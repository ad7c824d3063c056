#pragma once

// A coarse depth picture of the nearest opaque surfaces, drawn on the CPU,
// that tells when a box lies wholly behind them, so that what it holds need
// not be drawn at all. It errs only toward drawing: a cell takes a depth
// only where a single front-facing triangle covers all of it, and then the
// triangle's farthest depth over the cell; a box is hidden only when every
// cell it may touch holds something nearer than the nearest point of the box.
// Depths are Direct3D's, z / w from 0 at the near plane to 1 at the far one.

#include <vector>

#include "graphics/BoundingBox.h"
#include "platform/d3dx9.h"

class OcclusionBuffer {
public:
    // Empty (all far), `columns` × `rows` cells over the picture.
    void reset(int columns, int rows);

    // A flat convex face of three or four corners as the device would draw
    // it, in clip coordinates (a model's corners times its
    // WorldViewProjection). Faces the device culls (wound counter-clockwise
    // on the screen) and ones that reach behind the eye hide nothing.
    void add_face(const D3DXVECTOR4* corners, int count);
    void add_triangle(const D3DXVECTOR4& a, const D3DXVECTOR4& b, const D3DXVECTOR4& c) {
        const D3DXVECTOR4 corners[3] = {a, b, c};
        add_face(corners, 3);
    }

    // Whether a box (in the world) lies wholly behind what was added.
    bool hides(const BoundingBox& box, const D3DXMATRIX& view_projection) const;

    int columns() const { return columns_; }
    int rows() const { return rows_; }

private:
    int columns_ = 0;
    int rows_ = 0;
    std::vector<float> depth_;  // row 0 at the bottom of the picture
    bool any_ = false;          // whether any cell holds a depth
    std::vector<char> below_, above_;  // a triangle's inside corners, two rows at a time
};
