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

}  // namespace
}  // namespace graphics_test
