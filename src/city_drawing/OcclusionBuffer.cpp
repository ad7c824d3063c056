#include "city_drawing/OcclusionBuffer.h"

#include <algorithm>
#include <cmath>

namespace {

// How far inside a triangle a cell's corners must lie, in cells, and how
// much nearer an occluder must be, in depth, to count: the device's own
// arithmetic may differ from ours by rounding.
constexpr float edge_margin = 1e-3f;
constexpr float depth_margin = 1e-6f;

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

    // Which cell corners lie inside, a row of corners at a time; a cell is
    // covered when its four corners are (the face being convex).
    const int corner_count = right - left + 1;
    below_.resize(corner_count);
    above_.resize(corner_count);
    for (int row = bottom; row <= top; ++row) {
        const float py = static_cast<float>(row);
        for (int k = 0; k < corner_count; ++k) {
            const float px = static_cast<float>(left + k);
            bool inside = true;
            for (int i = 0; i < count && inside; ++i) inside = ea[i] * px + eb[i] * py + ec[i] > edge_margin;
            above_[k] = inside;
        }
        if (row > bottom) {
            // The cells between the two corner rows; the plane's farthest
            // point over a cell is the corner its slopes point to.
            const float y_far = static_cast<float>(pb > 0 ? row : row - 1);
            float* cells = &depth_[static_cast<size_t>(row - 1) * columns_];
            for (int k = 0; k + 1 < corner_count; ++k) {
                if (!(below_[k] && below_[k + 1] && above_[k] && above_[k + 1])) continue;
                const float x_far = static_cast<float>(pa > 0 ? left + k + 1 : left + k);
                const float farthest = pa * x_far + pb * y_far + pc;
                float& cell = cells[left + k];
                if (farthest < cell) {
                    cell = farthest;
                    any_ = true;
                }
            }
        }
        std::swap(below_, above_);
    }
}

bool OcclusionBuffer::hides(const BoundingBox& box, const D3DXMATRIX& view_projection) const {
    if (!any_ || box.empty) return false;
    D3DXVECTOR3 points[8];
    box.corners(points);
    float left = 1e30f, right = -1e30f, bottom = 1e30f, top = -1e30f, nearest = 1e30f;
    for (const D3DXVECTOR3& point : points) {
        D3DXVECTOR4 clip;
        D3DXVec3Transform(&clip, &point, &view_projection);
        if (!(clip.w > 0)) return false;  // reaches behind the eye
        const float x = (clip.x / clip.w + 1.0f) * 0.5f * columns_;
        const float y = (clip.y / clip.w + 1.0f) * 0.5f * rows_;
        left = std::min(left, x);
        right = std::max(right, x);
        bottom = std::min(bottom, y);
        top = std::max(top, y);
        nearest = std::min(nearest, clip.z / clip.w);
    }
    if (!std::isfinite(left + right + bottom + top + nearest)) return false;
    // Every cell the box may touch, a cell more on each side for rounding.
    const int first_column = std::max(0, cell_floor(left, -2, columns_ + 1) - 1);
    const int last_column = std::min(columns_ - 1, cell_floor(right, -2, columns_ + 1) + 1);
    const int first_row = std::max(0, cell_floor(bottom, -2, rows_ + 1) - 1);
    const int last_row = std::min(rows_ - 1, cell_floor(top, -2, rows_ + 1) + 1);
    if (first_column > last_column || first_row > last_row) return false;  // off the picture: not for us to say
    for (int row = first_row; row <= last_row; ++row) {
        const float* cells = &depth_[static_cast<size_t>(row) * columns_];
        for (int column = first_column; column <= last_column; ++column) {
            if (!(cells[column] < nearest - depth_margin)) return false;
        }
    }
    return true;
}
