// Which of a mesh's faces make a box that hides what lies behind it whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "graphics/OccluderBoxes.h"

namespace graphics_test {
namespace {

using Face = Direct3D9Mesh::OccluderFace;

// Passing outward = false yields the corners in the order a, d, c, b, which reverses the winding,
// so the face's cross product points the other way.
Face quad(D3DXVECTOR3 a, D3DXVECTOR3 b, D3DXVECTOR3 c, D3DXVECTOR3 d, bool outward) {
    if (!outward) std::swap(b, d);
    return Face{0, 4, {a, b, c, d}};
}

// The sides of a block from l to h as the media tools build them, each quad
// wound so that its cross product points out (or in): −x, +x, bottom, top, −z, +z.
std::vector<Face> block(D3DXVECTOR3 l, D3DXVECTOR3 h, bool outward = true) {
    return {
        quad({l.x, h.y, h.z}, {l.x, h.y, l.z}, {l.x, l.y, l.z}, {l.x, l.y, h.z}, outward),
        quad({h.x, h.y, l.z}, {h.x, h.y, h.z}, {h.x, l.y, h.z}, {h.x, l.y, l.z}, outward),
        quad({l.x, l.y, l.z}, {h.x, l.y, l.z}, {h.x, l.y, h.z}, {l.x, l.y, h.z}, outward),
        quad({l.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, l.z}, {l.x, h.y, l.z}, outward),
        quad({l.x, h.y, l.z}, {h.x, h.y, l.z}, {h.x, l.y, l.z}, {l.x, l.y, l.z}, outward),
        quad({h.x, h.y, h.z}, {l.x, h.y, h.z}, {l.x, l.y, h.z}, {h.x, l.y, h.z}, outward),
    };
}

// Index of the bottom side in block's order (−x, +x, bottom, top, −z, +z). Each case that wants a
// box open below erases this entry.
constexpr int bottom = 2;

// Each case hands take_occluder_boxes a list of faces and checks the box count. Where a box is
// found, it also checks that box's winding, whether it is closed below, and that the first box is
// the 8×20×8 block.
TEST(OccluderBoxes, FourWallsAndARoofWoundAlikeMakeABox) {
    struct Case {
        const char* what;
        std::vector<Face> faces;
        size_t boxes;
        bool outward_wound;
        bool closed_below;
    };
    // Five faces: the 8×20×8 block without its bottom, which is the baseline that the damaged
    // variants below change.
    std::vector<Face> open = block({0, 0, 0}, {8, 20, 8});
    open.erase(open.begin() + bottom);
    std::vector<Face> no_wall = open;
    no_wall.erase(no_wall.begin());
    std::vector<Face> turned_wall = open;
    // Swapping corners 1 and 3 of the +x wall reverses only that wall's winding, so it disagrees
    // with the other four.
    std::swap(turned_wall[1].corners[1], turned_wall[1].corners[3]);
    std::vector<Face> short_wall = open;
    // Lifting the −x wall's lower corners from y = 0 to y = 1 leaves that wall one unit shorter
    // than its neighbours.
    for (D3DXVECTOR3& corner : short_wall[0].corners) corner.y = std::max(corner.y, 1.0f);
    std::vector<Face> inward = block({0, 0, 0}, {8, 20, 8}, false);
    inward.erase(inward.begin() + bottom);
    std::vector<Face> with_hut = open;
    // The hut's six sides are appended after the five faces of open, so they sit at indices 5 to
    // 10.
    for (const Face& side : block({5, 20, 5}, {7, 23, 7})) with_hut.push_back(side);
    // Index 5 + bottom is the hut's own bottom, so the hut stands open below on the roof at y =
    // 20.
    with_hut.erase(with_hut.begin() + 5 + bottom);
    std::vector<Face> tiny = block({0, 0, 0}, {0.01f, 0.01f, 0.01f});
    const Case cases[] = {
        {"open below", open, 1, true, false},
        {"closed below", block({0, 0, 0}, {8, 20, 8}), 1, true, true},
        {"wound inward", inward, 1, false, false},
        {"a wall missing", no_wall, 0, true, false},
        {"a wall turned the other way", turned_wall, 0, true, false},
        {"a wall short of the others", short_wall, 0, true, false},
        {"a hut on the roof", with_hut, 2, true, false},
        {"smaller than counts", tiny, 0, true, false},
    };
    for (const Case& c : cases) {
        std::vector<Face> faces = c.faces;
        const std::vector<Direct3D9Mesh::OccluderBox> boxes = take_occluder_boxes(faces, 1.0f);
        ASSERT_EQ(boxes.size(), c.boxes) << c.what;
        size_t sides = 0;
        for (const auto& box : boxes) sides += box.sides.size();
        EXPECT_EQ(faces.size() + sides, c.faces.size()) << c.what << ": every face is a side or stays a face";
        // Cases with no box have nothing further to check.
        if (boxes.empty()) continue;
        EXPECT_EQ(boxes[0].outward_wound, c.outward_wound) << c.what;
        EXPECT_EQ(boxes[0].closed_below, c.closed_below) << c.what;
        // In "a hut on the roof" the 2×3×2 hut is also a box, so this checks that the 8×20×8 block
        // comes first.
        const BoundingBox& largest = boxes[0].box;
        EXPECT_TRUE(largest.min.x == 0 && largest.min.y == 0 && largest.min.z == 0 && largest.max.x == 8 &&
                    largest.max.y == 20 && largest.max.z == 8)
            << c.what << ": the largest first";
    }
}

}  // namespace
}  // namespace graphics_test
