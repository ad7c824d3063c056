// Which boxes the view frustum keeps, and where a box lands in the picture.

#include <gtest/gtest.h>

#include "graphics/ViewFrustum.h"

namespace {

BoundingBox box(float x0, float y0, float z0, float x1, float y1, float z1) {
    BoundingBox b;
    b.min = D3DXVECTOR3(x0, y0, z0);
    b.max = D3DXVECTOR3(x1, y1, z1);
    b.empty = false;
    return b;
}

// The eye at the origin looking along +z, 90 degrees high, square.
D3DXMATRIX camera(float roll_degrees = 0) {
    D3DXMATRIX view, roll, projection;
    const D3DXVECTOR3 eye(0, 0, 0), at(0, 0, 1), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixRotationZ(&roll, roll_degrees * 0.017453292f);
    D3DXMatrixPerspectiveFovLH(&projection, 1.5707963f, 1.0f, 0.05f, 4000.0f);
    return view * roll * projection;
}

TEST(ViewFrustum, KeepsWhatMayShowAndDropsWhatCannot) {
    struct Case {
        const char* what;
        BoundingBox box;
        bool kept;
    };
    const Case cases[] = {
        {"ahead", box(-1, -1, 9, 1, 1, 11), true},
        {"behind the eye", box(-1, -1, -11, 1, 1, -9), false},
        {"around the eye", box(-1, -1, -1, 1, 1, 1), true},
        {"left of the view", box(-30, -1, 9, -12, 1, 11), false},
        {"across the left edge", box(-30, -1, 9, -9, 1, 11), true},
        {"above the view", box(-1, 12, 9, 1, 30, 11), false},
        {"beyond the far plane", box(-1, -1, 4100, 1, 1, 4200), false},
        {"across the far plane", box(-1, -1, 3900, 1, 1, 4200), true},
        {"nothing", BoundingBox{}, false},
    };
    const ViewFrustum frustum(camera());
    for (const Case& c : cases) EXPECT_EQ(frustum.intersects(c.box), c.kept) << c.what;

    // Rolled a quarter turn, the view is as high as it is wide: a box above
    // the middle stays in, and one beside it far enough is left out either way.
    const ViewFrustum rolled(camera(90));
    EXPECT_TRUE(rolled.intersects(box(-1, 5, 9, 1, 8, 11)));
    EXPECT_FALSE(rolled.intersects(box(12, -1, 9, 30, 1, 11)));
}

TEST(ViewFrustum, ScreenRectOfABoxAheadAndOfOneReachingBehind) {
    const ViewFrustum frustum(camera());
    // 90 degrees: at distance 10 the view is 20 wide, so ±1 is a tenth of it either way.
    const ScreenRect ahead = frustum.screen_rect(box(-1, -1, 10, 1, 1, 10));
    EXPECT_NEAR(ahead.left, -0.1f, 1e-4f);
    EXPECT_NEAR(ahead.right, 0.1f, 1e-4f);
    EXPECT_NEAR(ahead.bottom, -0.1f, 1e-4f);
    EXPECT_NEAR(ahead.top, 0.1f, 1e-4f);
    EXPECT_TRUE(ahead.overlaps(frustum.screen_rect(box(0.5f, 0.5f, 10, 3, 3, 10))));
    EXPECT_FALSE(ahead.overlaps(frustum.screen_rect(box(2, -1, 10, 3, 1, 10))));

    const ScreenRect behind = frustum.screen_rect(box(-1, -1, -5, 1, 1, 5));
    EXPECT_EQ(behind.left, -1.0f);
    EXPECT_EQ(behind.right, 1.0f);
    EXPECT_EQ(behind.bottom, -1.0f);
    EXPECT_EQ(behind.top, 1.0f);
}

}  // namespace
