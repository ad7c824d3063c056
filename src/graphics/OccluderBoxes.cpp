#include "graphics/OccluderBoxes.h"

#include <algorithm>
#include <cmath>

namespace {

using Face = Direct3D9Mesh::OccluderFace;
using Box = Direct3D9Mesh::OccluderBox;

// The largest number of boxes a mesh keeps: each costs a little every frame it is drawn.
constexpr size_t most_boxes = 16;

// A quad's corners, where it is an axis-aligned rectangle flat across
// `axis`: its place along that axis and its extent along the other two.
struct Rectangle {
    bool valid = false;
    float at = 0;
    float low[2] = {0, 0}, high[2] = {0, 0};  // along the other axes, in order x, y, z
};

Rectangle rectangle_across(const Face& face, int axis) {
    Rectangle r;
    if (face.corner_count != 4) return r;
    const int u = axis == 0 ? 1 : 0, v = axis == 2 ? 1 : 2;
    auto coordinate = [](const D3DXVECTOR3& p, int k) { return k == 0 ? p.x : k == 1 ? p.y : p.z; };
    r.at = coordinate(face.corners[0], axis);
    r.low[0] = r.high[0] = coordinate(face.corners[0], u);
    r.low[1] = r.high[1] = coordinate(face.corners[0], v);
    for (const D3DXVECTOR3& p : face.corners) {
        if (coordinate(p, axis) != r.at) return r;
        r.low[0] = std::min(r.low[0], coordinate(p, u));
        r.high[0] = std::max(r.high[0], coordinate(p, u));
        r.low[1] = std::min(r.low[1], coordinate(p, v));
        r.high[1] = std::max(r.high[1], coordinate(p, v));
    }
    if (!(r.low[0] < r.high[0] && r.low[1] < r.high[1])) return r;
    // Each corner of the rectangle once: every corner on both of its extremes.
    int seen = 0;
    for (const D3DXVECTOR3& p : face.corners) {
        const float a = coordinate(p, u), b = coordinate(p, v);
        if ((a != r.low[0] && a != r.high[0]) || (b != r.low[1] && b != r.high[1])) return r;
        seen |= 1 << ((a == r.high[0] ? 1 : 0) + (b == r.high[1] ? 2 : 0));
    }
    r.valid = seen == 15;
    return r;
}

// Along the axis, the normal the face's winding gives (the cross product of
// its first two edges): positive when it points toward the high side.
float winding_along(const Face& face, int axis) {
    const D3DXVECTOR3& a = face.corners[0];
    const D3DXVECTOR3& b = face.corners[1];
    const D3DXVECTOR3& c = face.corners[2];
    const D3DXVECTOR3 ab(b.x - a.x, b.y - a.y, b.z - a.z), ac(c.x - a.x, c.y - a.y, c.z - a.z);
    const D3DXVECTOR3 n(ab.y * ac.z - ab.z * ac.y, ab.z * ac.x - ab.x * ac.z, ab.x * ac.y - ab.y * ac.x);
    return axis == 0 ? n.x : axis == 1 ? n.y : n.z;
}

float side_area(const Rectangle& r) { return (r.high[0] - r.low[0]) * (r.high[1] - r.low[1]); }

}  // namespace

std::vector<Box> take_occluder_boxes(std::vector<Face>& faces, float smallest_area) {
    std::vector<Box> boxes;
    std::vector<bool> taken(faces.size(), false);
    for (size_t t = 0; t < faces.size(); ++t) {
        const Rectangle top = rectangle_across(faces[t], 1);
        if (taken[t] || !top.valid) continue;
        // The top's winding tells which way every side must run: its normal
        // up when the mesh is wound outward.
        const float top_winding = winding_along(faces[t], 1);
        if (top_winding == 0) continue;
        const bool outward = top_winding > 0;
        const float x0 = top.low[0], x1 = top.high[0], z0 = top.low[1], z1 = top.high[1], y1 = top.at;
        // The walls: at x0 facing −x, at x1 facing +x, at z0 facing −z, at z1 facing +z.
        struct Wall {
            int axis;
            float at;
            float outward_sign;
        };
        const Wall walls[4] = {{0, x0, -1}, {0, x1, 1}, {2, z0, -1}, {2, z1, 1}};
        size_t found[4];
        float bottom_y = 0;
        bool complete = true;
        for (int w = 0; w < 4 && complete; ++w) {
            complete = false;
            for (size_t i = 0; i < faces.size(); ++i) {
                if (taken[i] || i == t) continue;
                const Rectangle r = rectangle_across(faces[i], walls[w].axis);
                if (!r.valid || r.at != walls[w].at) continue;
                // Along y (the first other axis of x, the second of z) from the bottom to the top.
                const int y_index = walls[w].axis == 0 ? 0 : 1, across_index = 1 - y_index;
                const float across_low = walls[w].axis == 0 ? z0 : x0, across_high = walls[w].axis == 0 ? z1 : x1;
                if (r.high[y_index] != y1 || r.low[across_index] != across_low || r.high[across_index] != across_high) {
                    continue;
                }
                if (w > 0 && r.low[y_index] != bottom_y) continue;
                const float winding = winding_along(faces[i], walls[w].axis) * walls[w].outward_sign;
                if (!(outward ? winding > 0 : winding < 0)) continue;
                bottom_y = r.low[y_index];
                found[w] = i;
                complete = true;
                break;
            }
        }
        if (!complete) continue;
        Box box;
        box.box.min = D3DXVECTOR3(x0, bottom_y, z0);
        box.box.max = D3DXVECTOR3(x1, y1, z1);
        box.box.empty = false;
        box.outward_wound = outward;
        box.closed_below = false;
        const float largest = std::max({side_area(top), (x1 - x0) * (y1 - bottom_y), (z1 - z0) * (y1 - bottom_y)});
        if (!(largest >= smallest_area)) continue;
        box.sides.push_back(faces[t]);
        for (size_t i : found) box.sides.push_back(faces[i]);
        for (size_t i = 0; i < faces.size(); ++i) {
            if (taken[i] || i == t) continue;
            const Rectangle r = rectangle_across(faces[i], 1);
            if (r.valid && r.at == bottom_y && r.low[0] == x0 && r.high[0] == x1 && r.low[1] == z0 && r.high[1] == z1 &&
                (outward ? winding_along(faces[i], 1) < 0 : winding_along(faces[i], 1) > 0)) {
                box.closed_below = true;
                box.sides.push_back(faces[i]);
                taken[i] = true;
                break;
            }
        }
        taken[t] = true;
        for (size_t i : found) taken[i] = true;
        boxes.push_back(box);
    }
    // The largest boxes hide the most; the others' sides stay faces.
    auto volume = [](const Box& b) {
        return (b.box.max.x - b.box.min.x) * (b.box.max.y - b.box.min.y) * (b.box.max.z - b.box.min.z);
    };
    std::stable_sort(boxes.begin(), boxes.end(), [&](const Box& a, const Box& b) { return volume(a) > volume(b); });
    std::vector<Face> kept;
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (i < most_boxes) continue;
        kept.insert(kept.end(), boxes[i].sides.begin(), boxes[i].sides.end());
    }
    if (boxes.size() > most_boxes) boxes.resize(most_boxes);
    for (size_t i = 0; i < faces.size(); ++i) {
        if (!taken[i]) kept.push_back(faces[i]);
    }
    faces = std::move(kept);
    return boxes;
}
