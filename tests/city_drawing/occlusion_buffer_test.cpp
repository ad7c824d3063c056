// What the occlusion buffer lets hide: only boxes wholly behind surfaces the
// device would draw, never on a guess.

#include <gtest/gtest.h>

#include <utility>

#include "SquareView.h"
#include "city_drawing/OcclusionBuffer.h"

namespace graphics_test {
namespace {

D3DXVECTOR4 clip(float x, float y, float z) {
    const D3DXVECTOR3 point(x, y, z);
    const D3DXMATRIX matrix = square_view();
    D3DXVECTOR4 out;
    D3DXVec3Transform(&out, &point, &matrix);
    return out;
}

// A square wall across the view at distance `z`, half as wide as it is far,
// its corners clockwise as seen from the eye (a face the device draws), or
// the other way round.
void add_wall(OcclusionBuffer& buffer, float z, bool facing_the_eye, float half = -1) {
    if (half < 0) half = z * 0.5f;
    D3DXVECTOR4 corners[4] = {clip(-half, half, z), clip(half, half, z), clip(half, -half, z), clip(-half, -half, z)};
    if (!facing_the_eye) std::swap(corners[1], corners[3]);
    buffer.add_face(corners, 4);
}

TEST(OcclusionBuffer, HidesOnlyWhatLiesWhollyBehindAFaceTheDeviceDraws) {
    struct Case {
        const char* what;
        BoundingBox box;
        bool hidden;
    };
    // The wall at 10 spans −5 … 5 across and up.
    const Case cases[] = {
        {"behind the wall", box(-1, -1, 20, 1, 1, 22), true},
        {"far behind the wall", box(-20, -20, 1000, 20, 20, 1100), true},
        {"in front of the wall", box(-1, -1, 5, 1, 1, 6), false},
        {"through the wall", box(-1, -1, 9, 1, 1, 12), false},
        {"behind, but reaching past its edge", box(3, -1, 20, 12, 1, 22), false},
        // Its outline falls in the wall's outermost cells, not beyond them.
        {"behind, within a cell of its edges", box(-9.1f, -9.1f, 20, 9.1f, 9.1f, 22), true},
        {"reaching behind the eye", box(-1, -1, -5, 1, 1, 30), false},
        // Projects billions of cells beyond the picture's edges.
        {"reaching just short of the eye, far to the sides", box(-1e9f, -1e9f, 1e-12f, 1e9f, 1e9f, 30), false},
        {"far off to the side, behind", box(1e9f, -1, 20, 2e9f, 1, 22), false},
        {"nothing", BoundingBox{}, false},
    };
    OcclusionBuffer buffer;
    buffer.reset(64, 48);
    add_wall(buffer, 10, true);
    for (const Case& c : cases) EXPECT_EQ(buffer.hides(c.box, square_view()), c.hidden) << c.what;
}

TEST(OcclusionBuffer, FacesTheDeviceCullsOrCannotDrawHideNothing) {
    struct Case {
        const char* what;
        void (*add)(OcclusionBuffer&);
    };
    const Case cases[] = {
        {"nothing added", [](OcclusionBuffer&) {}},
        {"a wall turned away", [](OcclusionBuffer& b) { add_wall(b, 10, false); }},
        {"a wall through the near plane",
         [](OcclusionBuffer& b) {
             b.add_triangle(clip(-5, 5, 10), clip(5, 5, 10), clip(-5, -5, -1));
             b.add_triangle(clip(-5, -5, -1), clip(5, 5, 10), clip(5, -5, 10));
         }},
        {"a wall smaller than a cell", [](OcclusionBuffer& b) { add_wall(b, 10, true, 0.05f); }},
        {"a twisted quad",
         [](OcclusionBuffer& b) {
             const D3DXVECTOR4 corners[4] = {clip(-5, 5, 10), clip(5, -5, 10), clip(5, 5, 10), clip(-5, -5, 10)};
             b.add_face(corners, 4);
         }},
        {"a triangle's half of the wall", [](OcclusionBuffer& b) {
             // The box straddles the diagonal: half a wall does not hide it.
             b.add_triangle(clip(-5, 5, 10), clip(5, 5, 10), clip(-5, -5, 10));
         }},
    };
    for (const Case& c : cases) {
        OcclusionBuffer buffer;
        buffer.reset(64, 48);
        c.add(buffer);
        EXPECT_FALSE(buffer.hides(box(-0.01f, -0.01f, 20, 0.01f, 0.01f, 21), square_view())) << c.what;
    }
}

// A rectangle across the view at distance `z`, facing the eye.
void add_rectangle(OcclusionBuffer& buffer, float z, float x0, float y0, float x1, float y1) {
    const D3DXVECTOR4 corners[4] = {clip(x0, y1, z), clip(x1, y1, z), clip(x1, y0, z), clip(x0, y0, z)};
    buffer.add_face(corners, 4);
}

TEST(OcclusionBuffer, TwoThingsDrawnOneOverTheOtherHideOnlyWhereBothCover) {
    // One wall at 10 over the left and the middle, another at 12 over the
    // middle and the right: only the middle is covered by both, at 12.
    OcclusionBuffer first, second, buffer;
    for (OcclusionBuffer* b : {&first, &second, &buffer}) b->reset(64, 48);
    add_rectangle(first, 10, -6, -3, 2, 3);
    add_rectangle(second, 12, -2.4f, -3.6f, 7.2f, 3.6f);
    const D3DXMATRIX view = square_view();
    buffer.add_covered_by_both(first, second, buffer.footprint(box(-20, -20, 30, 20, 20, 31), view));
    struct Case {
        const char* what;
        BoundingBox box;
        bool hidden;
    };
    const Case cases[] = {
        {"behind the middle", box(-1, -1, 20, 1, 1, 22), true},
        {"behind the left alone", box(-9, -1, 20, -6, 1, 22), false},
        {"behind the right alone", box(6, -1, 20, 9, 1, 22), false},
        {"between the two walls", box(-0.5f, -0.5f, 11, 0.5f, 0.5f, 11.5f), false},
    };
    for (const Case& c : cases) EXPECT_EQ(buffer.hides(c.box, view), c.hidden) << c.what;

    // Only the cells of the footprint given are taken; cleared cells cover nothing.
    OcclusionBuffer elsewhere;
    elsewhere.reset(64, 48);
    elsewhere.add_covered_by_both(first, second, elsewhere.footprint(box(10, 10, 30, 20, 20, 31), view));
    EXPECT_FALSE(elsewhere.hides(box(-1, -1, 20, 1, 1, 22), view));
    first.clear(first.footprint(box(-20, -20, 30, 20, 20, 31), view));
    OcclusionBuffer after_clear;
    after_clear.reset(64, 48);
    after_clear.add_covered_by_both(first, second, OcclusionBuffer::Footprint{});
    EXPECT_FALSE(after_clear.hides(box(-1, -1, 20, 1, 1, 22), view));
}

TEST(OcclusionBuffer, TheNearerOfTwoWallsDecides) {
    OcclusionBuffer buffer;
    buffer.reset(64, 48);
    add_wall(buffer, 30, true);
    add_wall(buffer, 10, true);
    // Between the walls: hidden by the near one although in front of the far one.
    EXPECT_TRUE(buffer.hides(box(-1, -1, 15, 1, 1, 16), square_view()));
    buffer.reset(64, 48);
    add_wall(buffer, 30, true);
    EXPECT_FALSE(buffer.hides(box(-1, -1, 15, 1, 1, 16), square_view())) << "a reset forgets the near wall";
}

// A box's eight corners in clip coordinates (corner i at the high x when bit
// 0 of i is set, the high y bit 1, the high z bit 2), seen by `view`.
void box_corners(const BoundingBox& b, const D3DXMATRIX& view, D3DXVECTOR4 (&out)[8]) {
    D3DXVECTOR3 corners[8];
    b.corners(corners);
    for (int i = 0; i < 8; ++i) D3DXVec3Transform(&out[i], &corners[i], &view);
}

// An eye looking along +z and a little down, at (0, 2, 30): from (0, 6, 0)
// it sees a block on the ground ahead with its front and roof meeting at an
// edge that runs across the picture.
D3DXMATRIX view_from(const D3DXVECTOR3& eye) {
    D3DXMATRIX view, projection;
    const D3DXVECTOR3 at(0, 2, 30), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, 1.5707963f, 1.0f, 0.05f, 4000.0f);
    return view * projection;
}

// Whether the sides of a block that face the eye, each added alone, hide a box.
bool sides_alone_hide(const BoundingBox& block, const BoundingBox& hidden, const D3DXMATRIX& view) {
    OcclusionBuffer buffer;
    buffer.reset(128, 96);
    D3DXVECTOR4 c[8];
    box_corners(block, view, c);
    // The front (low z) and the roof, as the device draws them.
    const D3DXVECTOR4 front[4] = {c[2], c[3], c[1], c[0]}, roof[4] = {c[6], c[7], c[3], c[2]};
    buffer.add_face(front, 4);
    buffer.add_face(roof, 4);
    return buffer.hides(hidden, view);
}

TEST(OcclusionBuffer, ABoxTakenWholeHidesAcrossTheEdgesBetweenItsSides) {
    const BoundingBox block = box(-4, 0, 10, 4, 4, 18);
    // Behind the block, seen where its front meets its roof.
    const BoundingBox behind = box(-1, 1, 20, 1, 2, 21);
    ASSERT_FALSE(sides_alone_hide(block, behind, view_from(D3DXVECTOR3(0, 6, 0)))) << "no single side covers the cells along the edge";

    struct Case {
        const char* what;
        D3DXVECTOR3 eye;
        bool outward_wound;
        bool closed_below;
        bool taken;
        bool hides;
    };
    const Case cases[] = {
        {"from above its bottom", D3DXVECTOR3(0, 6, 0), true, false, true, true},
        {"from below an open bottom", D3DXVECTOR3(0, -3, 0), true, false, false, false},
        {"from below a closed bottom", D3DXVECTOR3(0, -3, 0), true, true, true, true},
        // The device then draws the far sides, which cover the same outline
        // where they are all there.
        {"wound inward, closed below", D3DXVECTOR3(0, 6, 0), false, true, true, true},
        {"wound inward, open below", D3DXVECTOR3(0, 6, 0), false, false, false, false},
        {"through the near plane", D3DXVECTOR3(0, 2, 12), true, false, false, false},
    };
    for (const Case& c : cases) {
        const D3DXMATRIX view = view_from(c.eye);
        OcclusionBuffer buffer;
        buffer.reset(128, 96);
        D3DXVECTOR4 corners[8];
        box_corners(block, view, corners);
        EXPECT_EQ(buffer.add_box(corners, c.outward_wound, c.closed_below), c.taken) << c.what;
        EXPECT_EQ(buffer.hides(behind, view), c.hides) << c.what;
        EXPECT_FALSE(buffer.hides(box(-1, 1, 8, 1, 2, 9), view)) << c.what << ": in front of it";
        EXPECT_FALSE(buffer.hides(box(5, 1, 20, 12, 2, 21), view)) << c.what << ": reaching past its side";
    }
}

TEST(OcclusionBuffer, ABoxTakenWholeHidesOnlyWhatLiesBehindItsSurface) {
    // Seen from a corner, high up: three sides face the eye. A thin slab
    // standing just behind the box's far top edge rises above it and shows;
    // one just below the top hides; a slab inside the box's outline but in
    // front of its far sides is not hidden.
    D3DXMATRIX look, projection;
    const D3DXVECTOR3 eye(-20, 30, -20), at(0, 0, 0), up(0, 1, 0);
    D3DXMatrixLookAtLH(&look, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, 1.0f, 1.0f, 0.05f, 4000.0f);
    const D3DXMATRIX view = look * projection;
    OcclusionBuffer buffer;
    buffer.reset(128, 128);
    D3DXVECTOR4 corners[8];
    box_corners(box(-5, 0, -5, 5, 10, 5), view, corners);
    ASSERT_TRUE(buffer.add_box(corners, true, false));
    struct Case {
        const char* what;
        BoundingBox box;
        bool hidden;
    };
    const Case cases[] = {
        {"behind, below the top", box(2, 0, 6, 4, 6, 6.5f), true},
        {"behind, rising above the top", box(2, 0, 6, 4, 14, 6.5f), false},
        {"inside the box", box(-1, 2, -1, 1, 4, 1), true},
        {"on the near corner", box(-6, 0, -6, -5.5f, 8, -5.5f), false},
    };
    for (const Case& c : cases) EXPECT_EQ(buffer.hides(c.box, view), c.hidden) << c.what;
}

}  // namespace
}  // namespace graphics_test
