#include "city_drawing/OcclusionBuffer.h"

#include <algorithm>
#include <cmath>

namespace {

// How far inside a triangle a cell's corners must lie, in cells, and how
// much nearer an occluder must be, in depth, to count: the device's own
// arithmetic may differ from ours by rounding.
constexpr float edge_margin = 1e-3f;
constexpr float depth_margin = 1e-6f;
// How far beyond a box's outline, in cells, its pixels may fall: the device
// snaps corners to a fraction of a pixel and computes in its own order.
constexpr float rect_margin = 0.02f;

// A cell coordinate rounded down (or up) to an index in lo … hi; clamped
// before the conversion, since a point close to the eye's plane projects far
// beyond what an int holds.
int cell_floor(float v, int lo, int hi) {
    return static_cast<int>(std::floor(std::clamp(v, static_cast<float>(lo), static_cast<float>(hi))));
}
int cell_ceil(float v, int lo, int hi) {
    return static_cast<int>(std::ceil(std::clamp(v, static_cast<float>(lo), static_cast<float>(hi))));
}

}  // namespace

void OcclusionBuffer::reset(int columns, int rows) {
    columns_ = columns;
    rows_ = rows;
    depth_.assign(static_cast<size_t>(columns) * rows, 1.0f);
    any_ = false;
}

void OcclusionBuffer::add_face(const D3DXVECTOR4* corners, int count) {
    if (count < 3 || count > 4) return;
    // Only what lies wholly in front of the near plane: no clipping here.
    float x[4], y[4], z[4];
    for (int i = 0; i < count; ++i) {
        if (!to_cells(corners[i], x[i], y[i], z[i])) return;
    }
    // The device draws the faces that run clockwise on the screen (a negative
    // area here, as everywhere with y upward) and culls the others. The corners
    // are then put counter-clockwise, for edge functions positive inside.
    if (!(signed_area(x, y, count) < 0)) return;
    std::reverse(x, x + count);
    std::reverse(y, y + count);
    std::reverse(z, z + count);
    DepthPlane plane;
    if (!depth_plane(x, y, z, plane)) return;
    cover(x, y, count, &plane, 1);
}

bool OcclusionBuffer::add_box(const D3DXVECTOR4 (&corners)[8], bool outward_wound, bool closed_below) {
    // Each side's corners (corner i at the high x when bit 0 of i is set, the
    // high y bit 1, the high z bit 2), running clockwise seen from outside:
    // −x, +x, −y, +y, −z, +z.
    static constexpr int sides[6][4] = {{6, 2, 0, 4}, {3, 7, 5, 1}, {0, 1, 5, 4},
                                        {6, 7, 3, 2}, {2, 3, 1, 0}, {7, 6, 4, 5}};
    constexpr int bottom = 2;
    float x[8], y[8], z[8];
    for (int i = 0; i < 8; ++i) {
        if (!to_cells(corners[i], x[i], y[i], z[i])) return false;
    }
    const float farthest_corner = *std::max_element(z, z + 8);
    // The sides the device draws: seen from outside, the ones facing the eye
    // (or, wound inward, the ones facing away); either set covers the box's
    // outline once. The depth there is where the eye's ray enters the box,
    // the farthest of the near sides' planes (the box being convex); the
    // farthest of the far sides' planes lies beyond where the ray leaves it.
    DepthPlane planes[6];
    int plane_count = 0;
    float drawn_area = 0;
    for (int side = 0; side < 6; ++side) {
        float sx[4], sy[4], sz[4];
        for (int k = 0; k < 4; ++k) {
            const int corner = sides[side][outward_wound ? k : 3 - k];
            sx[k] = x[corner];
            sy[k] = y[corner];
            sz[k] = z[corner];
        }
        const float area = signed_area(sx, sy, 4);
        if (!(area < 0)) continue;
        // An open bottom seen from below shows the inside, which is not drawn.
        if (side == bottom && !closed_below) return false;
        std::reverse(sx, sx + 4);
        std::reverse(sy, sy + 4);
        std::reverse(sz, sz + 4);
        // A side seen almost edge-on gives no plane to trust: its farthest
        // corner stands for it, which only makes the box hide less.
        if (!depth_plane(sx, sy, sz, planes[plane_count])) {
            planes[plane_count] = DepthPlane{0, 0, *std::max_element(sz, sz + 4)};
        }
        ++plane_count;
        drawn_area -= area;
    }
    float hx[8], hy[8];
    const int hull = convex_hull(x, y, 8, hx, hy);
    if (hull < 3 || plane_count == 0) return false;
    // Rounding aside, the drawn sides cover the whole outline; anything else
    // is not a box seen from outside.
    const float outline_area = signed_area(hx, hy, hull);
    if (!(std::fabs(drawn_area - outline_area) <= 1e-3f * outline_area)) return false;
    cover(hx, hy, hull, planes, plane_count, farthest_corner);
    return true;
}

bool OcclusionBuffer::to_cells(const D3DXVECTOR4& p, float& x, float& y, float& z) const {
    if (!(p.w > 0) || !(p.z >= 0)) return false;
    // Cell coordinates: the clip square −1 … 1 spread over the cells.
    x = (p.x / p.w + 1.0f) * 0.5f * columns_;
    y = (p.y / p.w + 1.0f) * 0.5f * rows_;
    z = p.z / p.w;
    return std::isfinite(x) && std::isfinite(y) && z <= 1.0f;
}

float OcclusionBuffer::signed_area(const float* x, const float* y, int count) {
    float area = 0;
    for (int i = 0; i < count; ++i) {
        const int j = (i + 1) % count;
        area += x[i] * y[j] - x[j] * y[i];
    }
    return 0.5f * area;
}

bool OcclusionBuffer::depth_plane(const float* x, const float* y, const float* z, DepthPlane& plane) {
    // The face is flat, so its depth is a plane over the screen, z = a·x +
    // b·y + c, through its first three corners (counter-clockwise).
    const float span = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
    if (!(span > 0)) return false;
    // Thinner than half a cell across its longest edge, the plane is too
    // steep for the rounding of its corners.
    float longest = 0;
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        longest = std::max(longest, std::hypot(x[j] - x[i], y[j] - y[i]));
    }
    if (!(span >= 0.5f * longest)) return false;
    plane.a = ((z[1] - z[0]) * (y[2] - y[0]) - (z[2] - z[0]) * (y[1] - y[0])) / span;
    plane.b = ((x[1] - x[0]) * (z[2] - z[0]) - (x[2] - x[0]) * (z[1] - z[0])) / span;
    plane.c = z[0] - plane.a * x[0] - plane.b * y[0];
    return true;
}

int OcclusionBuffer::convex_hull(const float* x, const float* y, int count, float* hull_x, float* hull_y) {
    // Andrew's monotone chain, counter-clockwise, without collinear points.
    if (count < 1 || count > max_corners) return 0;
    int order[max_corners];
    for (int i = 0; i < count; ++i) order[i] = i;
    std::sort(order, order + count, [&](int a, int b) { return x[a] < x[b] || (x[a] == x[b] && y[a] < y[b]); });
    auto turn = [&](int o, int a, int b) {
        return (x[a] - x[o]) * (y[b] - y[o]) - (y[a] - y[o]) * (x[b] - x[o]);
    };
    int chain[2 * max_corners];
    int size = 0;
    for (int pass = 0; pass < 2; ++pass) {
        const int floor = size;
        for (int k = 0; k < count; ++k) {
            const int i = order[pass == 0 ? k : count - 1 - k];
            while (size >= floor + 2 && !(turn(chain[size - 2], chain[size - 1], i) > 0)) --size;
            chain[size++] = i;
        }
        --size;  // each chain's last point starts the other
    }
    for (int k = 0; k < size; ++k) {
        hull_x[k] = x[chain[k]];
        hull_y[k] = y[chain[k]];
    }
    return size;
}

void OcclusionBuffer::cover(const float* x, const float* y, int count, const DepthPlane* planes, int plane_count,
                            float farthest) {
    // Every corner turns left: a convex outline, as a quad projected from a flat convex one is.
    for (int i = 0; i < count; ++i) {
        const int j = (i + 1) % count, k = (i + 2) % count;
        if (!((x[j] - x[i]) * (y[k] - y[j]) - (y[j] - y[i]) * (x[k] - x[j]) > 0)) return;
    }

    // Edge functions, positive inside, scaled so that a margin is in cells.
    float ea[max_corners], eb[max_corners], ec[max_corners];
    for (int i = 0; i < count; ++i) {
        const int j = (i + 1) % count;
        const float dx = x[j] - x[i], dy = y[j] - y[i];
        const float length = std::sqrt(dx * dx + dy * dy);
        if (!(length > 0)) return;
        ea[i] = -dy / length;
        eb[i] = dx / length;
        ec[i] = -(ea[i] * x[i] + eb[i] * y[i]);
    }

    const int left = cell_floor(*std::min_element(x, x + count), 0, columns_);
    const int right = cell_ceil(*std::max_element(x, x + count), 0, columns_);
    const int bottom = cell_floor(*std::min_element(y, y + count), 0, rows_);
    const int top = cell_ceil(*std::max_element(y, y + count), 0, rows_);
    if (right - left < 1 || top - bottom < 1) return;  // covers no whole cell

    // Which cell corners lie inside, a row of corners at a time: on a row
    // they run from one corner to another, the outline being convex. On a row
    // each edge bounds the inside from one side; the bounds are taken with
    // twice the margin, so that rounding in the division never lets in a
    // corner the margin keeps out. A cell is covered when its four corners are.
    float inverse[max_corners];
    for (int i = 0; i < count; ++i) inverse[i] = ea[i] != 0 ? 1.0f / ea[i] : 0.0f;
    auto inside_span = [&](int row, int& first, int& last) {
        const float py = static_cast<float>(row);
        float lo = static_cast<float>(left), hi = static_cast<float>(right);
        for (int i = 0; i < count; ++i) {
            // ea·px > margin − eb·py − ec
            const float bound = 2 * edge_margin - eb[i] * py - ec[i];
            if (ea[i] > 0) lo = std::max(lo, bound * inverse[i]);
            else if (ea[i] < 0) hi = std::min(hi, bound * inverse[i]);
            else if (!(0 > bound)) hi = lo - 1;
        }
        first = 1;
        last = 0;
        if (!(lo <= hi)) return;
        first = cell_ceil(lo, left, right);
        last = cell_floor(hi, left, right);
    };
    int below_first = 0, below_last = -1;
    inside_span(bottom, below_first, below_last);
    for (int row = bottom + 1; row <= top; ++row) {
        int above_first = 0, above_last = -1;
        inside_span(row, above_first, above_last);
        // The cells between the two corner rows; each plane's farthest point
        // over a cell is the corner its slopes point to.
        const int first = std::max(below_first, above_first);
        const int last = std::min(below_last, above_last) - 1;  // the cell right of the last corner is not covered
        float* cells = &depth_[static_cast<size_t>(row - 1) * columns_];
        for (int column = first; column <= last; ++column) {
            float depth = -1.0f;
            for (int p = 0; p < plane_count; ++p) {
                const DepthPlane& plane = planes[p];
                const float x_far = static_cast<float>(plane.a > 0 ? column + 1 : column);
                const float y_far = static_cast<float>(plane.b > 0 ? row : row - 1);
                depth = std::max(depth, plane.a * x_far + plane.b * y_far + plane.c);
            }
            depth = std::min(depth, farthest);
            if (depth < cells[column]) {
                cells[column] = depth;
                any_ = true;
            }
        }
        below_first = above_first;
        below_last = above_last;
    }
}

OcclusionBuffer::Footprint OcclusionBuffer::cells_of(const Footprint& footprint) const {
    if (footprint.valid) return footprint;
    Footprint all;
    all.last_column = columns_ - 1;
    all.last_row = rows_ - 1;
    return all;
}

void OcclusionBuffer::clear(const Footprint& footprint) {
    const Footprint cells = cells_of(footprint);
    for (int row = cells.first_row; row <= cells.last_row; ++row) {
        float* line = &depth_[static_cast<size_t>(row) * columns_];
        std::fill(line + cells.first_column, line + cells.last_column + 1, 1.0f);
    }
}

void OcclusionBuffer::add_covered_by_both(const OcclusionBuffer& first, const OcclusionBuffer& second,
                                          const Footprint& footprint) {
    if (first.columns_ != columns_ || first.rows_ != rows_ || second.columns_ != columns_ || second.rows_ != rows_) {
        return;
    }
    const Footprint cells = cells_of(footprint);
    for (int row = cells.first_row; row <= cells.last_row; ++row) {
        const size_t start = static_cast<size_t>(row) * columns_;
        for (int column = cells.first_column; column <= cells.last_column; ++column) {
            const float both = std::max(first.depth_[start + column], second.depth_[start + column]);
            if (both < depth_[start + column]) {
                depth_[start + column] = both;
                any_ = true;
            }
        }
    }
}

OcclusionBuffer::Footprint OcclusionBuffer::footprint(const BoundingBox& box, const D3DXMATRIX& view_projection) const {
    Footprint out;
    if (box.empty) return out;
    // The corners' clip positions from one corner and the box's edges along
    // the three axes (the transform is linear).
    const D3DXMATRIX& m = view_projection;
    const float size[3] = {box.max.x - box.min.x, box.max.y - box.min.y, box.max.z - box.min.z};
    D3DXVECTOR4 origin;
    D3DXVec3Transform(&origin, &box.min, &view_projection);
    float left = 1e30f, right = -1e30f, bottom = 1e30f, top = -1e30f, nearest = 1e30f;
    for (int i = 0; i < 8; ++i) {
        D3DXVECTOR4 clip = origin;
        for (int axis = 0; axis < 3; ++axis) {
            if (!(i & (1 << axis))) continue;
            clip.x += m.m[axis][0] * size[axis];
            clip.y += m.m[axis][1] * size[axis];
            clip.z += m.m[axis][2] * size[axis];
            clip.w += m.m[axis][3] * size[axis];
        }
        if (!(clip.w > 0)) return out;  // reaches behind the eye
        const float x = (clip.x / clip.w + 1.0f) * 0.5f * columns_;
        const float y = (clip.y / clip.w + 1.0f) * 0.5f * rows_;
        left = std::min(left, x);
        right = std::max(right, x);
        bottom = std::min(bottom, y);
        top = std::max(top, y);
        nearest = std::min(nearest, clip.z / clip.w);
    }
    if (!std::isfinite(left + right + bottom + top + nearest)) return out;
    // Every cell the box may touch, widened a little for the device's rounding.
    out.first_column = std::max(0, cell_floor(left - rect_margin, -2, columns_ + 1));
    out.last_column = std::min(columns_ - 1, cell_floor(right + rect_margin, -2, columns_ + 1));
    out.first_row = std::max(0, cell_floor(bottom - rect_margin, -2, rows_ + 1));
    out.last_row = std::min(rows_ - 1, cell_floor(top + rect_margin, -2, rows_ + 1));
    out.valid = out.first_column <= out.last_column && out.first_row <= out.last_row;
    out.nearest = nearest;
    out.spans_cells = right - left >= 1.0f && top - bottom >= 1.0f;
    return out;
}

bool OcclusionBuffer::hides(const Footprint& footprint) const {
    // Off the picture or reaching behind the eye: not for us to say.
    if (!any_ || !footprint.valid) return false;
    const float nearest = footprint.nearest - depth_margin;
    for (int row = footprint.first_row; row <= footprint.last_row; ++row) {
        const float* cells = &depth_[static_cast<size_t>(row) * columns_];
        for (int column = footprint.first_column; column <= footprint.last_column; ++column) {
            if (!(cells[column] < nearest)) return false;
        }
    }
    return true;
}
