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
        const D3DXVECTOR4& p = corners[i];
        if (!(p.w > 0) || !(p.z >= 0)) return;
        // Cell coordinates: the clip square −1 … 1 spread over the cells.
        x[i] = (p.x / p.w + 1.0f) * 0.5f * columns_;
        y[i] = (p.y / p.w + 1.0f) * 0.5f * rows_;
        z[i] = p.z / p.w;
        if (!std::isfinite(x[i]) || !std::isfinite(y[i]) || !(z[i] <= 1.0f)) return;
    }
    // The device draws the faces that run clockwise on the screen (a negative
    // area here, as everywhere with y upward) and culls the others. The corners
    // are then put counter-clockwise, for edge functions positive inside.
    float area = 0;
    for (int i = 0; i < count; ++i) {
        const int j = (i + 1) % count;
        area += x[i] * y[j] - x[j] * y[i];
    }
    if (!(area < 0)) return;
    std::reverse(x, x + count);
    std::reverse(y, y + count);
    std::reverse(z, z + count);
    // Every corner turns left: a convex face, as a quad projected from a flat convex one is.
    for (int i = 0; i < count; ++i) {
        const int j = (i + 1) % count, k = (i + 2) % count;
        if (!((x[j] - x[i]) * (y[k] - y[j]) - (y[j] - y[i]) * (x[k] - x[j]) > 0)) return;
    }

    // Edge functions, positive inside, scaled so that a margin is in cells.
    float ea[4], eb[4], ec[4];
    for (int i = 0; i < count; ++i) {
        const int j = (i + 1) % count;
        const float dx = x[j] - x[i], dy = y[j] - y[i];
        const float length = std::sqrt(dx * dx + dy * dy);
        if (!(length > 0)) return;
        ea[i] = -dy / length;
        eb[i] = dx / length;
        ec[i] = -(ea[i] * x[i] + eb[i] * y[i]);
    }
    // The face is flat, so its depth is a plane over the screen, z = pa·x +
    // pb·y + pc, through its first three corners.
    const float span = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
    if (!(span > 0)) return;
    const float pa = ((z[1] - z[0]) * (y[2] - y[0]) - (z[2] - z[0]) * (y[1] - y[0])) / span;
    const float pb = ((x[1] - x[0]) * (z[2] - z[0]) - (x[2] - x[0]) * (z[1] - z[0])) / span;
    const float pc = z[0] - pa * x[0] - pb * y[0];

    const int left = cell_floor(*std::min_element(x, x + count), 0, columns_);
    const int right = cell_ceil(*std::max_element(x, x + count), 0, columns_);
    const int bottom = cell_floor(*std::min_element(y, y + count), 0, rows_);
    const int top = cell_ceil(*std::max_element(y, y + count), 0, rows_);
    if (right - left < 1 || top - bottom < 1) return;  // covers no whole cell

    // Which cell corners lie inside, a row of corners at a time: on a row
    // they run from one corner to another, the face being convex. On a row
    // each edge bounds the inside from one side; the bounds are taken with
    // twice the margin, so that rounding in the division never lets in a
    // corner the margin keeps out. A cell is covered when its four corners are.
    float inverse[4];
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
        // The cells between the two corner rows; the plane's farthest point
        // over a cell is the corner its slopes point to.
        const int first = std::max(below_first, above_first);
        const int last = std::min(below_last, above_last) - 1;  // the cell right of the last corner is not covered
        const float y_far = static_cast<float>(pb > 0 ? row : row - 1);
        float* cells = &depth_[static_cast<size_t>(row - 1) * columns_];
        for (int column = first; column <= last; ++column) {
            const float x_far = static_cast<float>(pa > 0 ? column + 1 : column);
            const float farthest = pa * x_far + pb * y_far + pc;
            if (farthest < cells[column]) {
                cells[column] = farthest;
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
