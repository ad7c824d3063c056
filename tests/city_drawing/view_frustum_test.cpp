// Which boxes the view frustum keeps, and where a box lands in the picture.

#include <gtest/gtest.h>

#include "SquareView.h"
#include "city_drawing/ViewFrustum.h"

namespace graphics_test {
namespace {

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
    const ViewFrustum frustum(square_view());
    for (const Case& c : cases) EXPECT_EQ(frustum.intersects(c.box), c.kept) << c.what;

    // Rolled a quarter turn, the view is as high as it is wide: a box above
    // the middle stays in, and one beside it far enough is left out either way.
    const ViewFrustum rolled(square_view(90));
    EXPECT_TRUE(rolled.intersects(box(-1, 5, 9, 1, 8, 11)));
    EXPECT_FALSE(rolled.intersects(box(12, -1, 9, 30, 1, 11)));
}

TEST(ViewFrustum, ScreenRectOfABoxAheadAndOfOneReachingBehind) {
    const ViewFrustum frustum(square_view());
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
}  // namespace graphics_test
