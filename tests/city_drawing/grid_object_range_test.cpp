#include <gtest/gtest.h>

#include "city_drawing/GridObjectRange.h"

using pinwheel::GridObjectRange;

TEST(GridObjectRange, AxisDistancesDecideDrawingAndTheFarMesh) {
    struct Case {
        float px, pz, gx, gz;
        float along_x, along_z;
        bool visible;  // within 500
        bool near;     // within 100: the near mesh
    };
    const Case cases[] = {
        {0, 0, 0, 1000, 20, 1000, false, false},
        {0, 0, 400, 0, 400, 8, true, false},
        {0, 0, 500, 0, 500, 10, false, false},   // exactly the visible length is out
        {0, 0, 499, 0, 499, 9.98f, true, false},
        {50, 50, 40, 60, 11.2f, 10.8f, true, true},
        {0, 0, 100, 0, 100, 2, true, false},      // exactly the near length takes the far mesh
        {600, 600, 600, 600, 12, 12, true, true},  // the bias grows with the position
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gx << ", " << c.gz);
        GridObjectRange range(c.px, c.pz, c.gx, c.gz);
        EXPECT_FLOAT_EQ(range.along_x, c.along_x);
        EXPECT_FLOAT_EQ(range.along_z, c.along_z);
        EXPECT_EQ(range.within(500), c.visible);
        EXPECT_EQ(range.within(100), c.near);
    }
}
