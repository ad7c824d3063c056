#pragma once

// A coarse depth picture of the nearest opaque surfaces, drawn on the CPU,
// that tells when a box lies wholly behind them, so that what it holds need
// not be drawn at all. It errs only toward drawing: a cell takes a depth
// only where a single front-facing face covers all of it, and then the
// face's farthest depth over the cell; a box is hidden only when every
// cell it may touch holds something nearer than the nearest point of the box.
// Depths are Direct3D's, z / w from 0 at the near plane to 1 at the far one.

#include <vector>

#include "graphics/BoundingBox.h"
#include "platform/d3dx9.h"

class OcclusionBuffer {
public:
    // Where a box (in the world) lands: the rectangle of cells its pixels may
    // fall in and its nearest depth. Not `valid` when part of it lies behind
    // the eye or it is off the picture.
    struct Footprint {
        bool valid = false;
        int first_column = 0, last_column = -1, first_row = 0, last_row = -1;
        float nearest = 0;
        // Whether it spans a whole cell both ways, so that faces of what it
        // holds may cover one.
        bool spans_cells = false;
    };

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
    // A closed box as the device draws it, all its sides at once, so that
    // the cells along the edges between its sides are covered too (no single
    // side covers them). Its eight corners in clip coordinates, corner i at
    // the high x when bit 0 of i is set, the high y bit 1, the high z bit 2;
    // `outward_wound` when each side's triangles run clockwise seen from
    // outside (as the device draws them from there); `closed_below` when it
    // has a bottom side. False, adding nothing, when the box cannot be taken
    // whole (part of it behind the near plane, an open bottom seen from
    // below): its sides may then be added one by one.
    bool add_box(const D3DXVECTOR4 (&corners)[8], bool outward_wound, bool closed_below);

    // Empties the cells of a footprint (all cells for one that is not valid).
    void clear(const Footprint& footprint);
    // Over a footprint (all cells for one that is not valid), takes the cells
    // that two buffers of this size both cover, at the farther of their two
    // depths: what hides a thing drawn whole and then a second thing over it.
    void add_covered_by_both(const OcclusionBuffer& first, const OcclusionBuffer& second, const Footprint& footprint);

    Footprint footprint(const BoundingBox& box, const D3DXMATRIX& view_projection) const;
    // Whether what lands there lies wholly behind what was added.
    bool hides(const Footprint& footprint) const;
    bool hides(const BoundingBox& box, const D3DXMATRIX& view_projection) const {
        return hides(footprint(box, view_projection));
    }

    int columns() const { return columns_; }
    int rows() const { return rows_; }

private:
    // The depth over the cells, z = a·x + b·y + c in cell coordinates.
    struct DepthPlane {
        float a, b, c;
    };
    static constexpr int max_corners = 8;

    // The cell coordinates and depth of a clip position; false for one
    // behind the near plane or beyond the far one.
    bool to_cells(const D3DXVECTOR4& clip, float& x, float& y, float& z) const;
    // The area of a polygon, negative when it runs clockwise.
    static float signed_area(const float* x, const float* y, int count);
    // The plane through three counter-clockwise corners; false when they
    // are too thin a triangle to give one.
    static bool depth_plane(const float* x, const float* y, const float* z, DepthPlane& plane);
    // The convex hull of up to eight points, counter-clockwise; its corner count.
    static int convex_hull(const float* x, const float* y, int count, float* hull_x, float* hull_y);
    // Takes the cells wholly inside a convex outline (counter-clockwise, at
    // most max_corners corners) at the farthest of the planes' depths over
    // each, and never farther than `farthest`.
    void cover(const float* x, const float* y, int count, const DepthPlane* planes, int plane_count,
               float farthest = 1.0f);
    // The cells of a footprint, or all of them for one that is not valid.
    Footprint cells_of(const Footprint& footprint) const;

    int columns_ = 0;
    int rows_ = 0;
    std::vector<float> depth_;  // row 0 at the bottom of the picture
    bool any_ = false;          // whether any cell holds a depth
};
