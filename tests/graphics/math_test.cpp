/*
 * Checks the small math types and the approach helper on exact numbers. Index errors are thrown as
 * C strings, which thrown_text turns into comparable text. The vector3 tests check its default,
 * lengths and arithmetic. The matrix4x4 tests check index checks, degree rotations, the order in
 * which rotations compose, and translation in column 3. The approach tests check single-precision
 * stepping that stops on the target.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "graphics/approach.h"
#include "graphics/matrix4x4.h"
#include "graphics/vector3.h"

namespace {

// Returns the text of a thrown C string, or an empty string when the action throws nothing. Other
// exception types are not caught.
std::string thrown_text(const std::function<void()>& action) {
    try {
        action();
    } catch (const char* text) {
        return text;
    }
    return "";
}

TEST(Vector3, DefaultIsZeroAndIndexChecksBothEnds) {
    vector3 v;
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_EQ(v.z, 0.0f);
    // The element read is discarded; only the throw matters. Below zero is reported as "over" too.
    EXPECT_EQ(thrown_text([&] { v[3]; }), "vector3 index over");
    EXPECT_EQ(thrown_text([&] { v[-1]; }), "vector3 index over");
    v[1] = 7.0f;
    EXPECT_EQ(v.y, 7.0f);
}

TEST(Vector3, LengthsAndArithmetic) {
    // length_xz ignores y: √(9 + 16) = 5.
    EXPECT_FLOAT_EQ(vector3(3, 100, 4).length_xz(), 5.0f);
    // √(4 + 9 + 36) = 7.
    EXPECT_FLOAT_EQ(vector3(2, 3, 6).length(), 7.0f);
    vector3 sum = vector3(1, 2, 3) + vector3(4, 5, 6);
    vector3 difference = vector3(1, 2, 3) - vector3(4, 5, 6);
    vector3 scaled = vector3(1, 2, 3) * 2.0f;
    EXPECT_EQ(sum.z, 9.0f);
    EXPECT_EQ(difference.x, -3.0f);
    EXPECT_EQ(scaled.y, 4.0f);
    vector3 n = vector3(0, 3, 4);
    n.normalize();
    EXPECT_FLOAT_EQ(n.y, 0.6f);
    EXPECT_FLOAT_EQ(n.z, 0.8f);
}

TEST(Matrix4x4, IndexChecksReportTheRowFirst) {
    matrix4x4 m;
    // When both indices are out of range, the row is checked first.
    EXPECT_EQ(thrown_text([&] { m(4, 0); }), "matrix4x4 y index over");
    EXPECT_EQ(thrown_text([&] { m(0, 4); }), "matrix4x4 x index over");
    EXPECT_EQ(thrown_text([&] { m(4, 4); }), "matrix4x4 y index over");
    EXPECT_EQ(thrown_text([&] { m(-1, 0); }), "matrix4x4 y index over");
}

TEST(Matrix4x4, HeadingNinetyLooksAlongPlusX) {
    matrix4x4 m;
    // Degrees, not radians.
    m.rotate_y(90.0f);
    vector3 front = vector3(0, 0, 1) * m;
    vector3 right = vector3(1, 0, 0) * m;
    EXPECT_NEAR(front.x, 1.0f, 1e-6f);
    EXPECT_NEAR(front.z, 0.0f, 1e-6f);
    EXPECT_NEAR(right.x, 0.0f, 1e-6f);
    EXPECT_NEAR(right.z, -1.0f, 1e-6f);
}

TEST(Matrix4x4, LaterRotationsApplyAfterEarlierOnes) {
    matrix4x4 m;
    m.rotate_x(30.0f);
    m.rotate_y(50.0f);
    matrix4x4 rx, ry;
    rx.rotate_x(30.0f);
    ry.rotate_y(50.0f);
    // A rotation applied later multiplies on the left, and the result must match bit for bit.
    matrix4x4 expected = ry * rx;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) EXPECT_EQ(m(y, x), expected(y, x)) << y << "," << x;
    }
}

TEST(Matrix4x4, TranslationInColumnThree) {
    matrix4x4 m;
    // Row 0, column 3 adds to x, so vector3 * m treats the vector as a column with w = 1.
    m(0, 3) = 5.0f;
    vector3 moved = vector3(1, 2, 3) * m;
    EXPECT_EQ(moved.x, 6.0f);
    EXPECT_EQ(moved.y, 2.0f);
    EXPECT_EQ(moved.z, 3.0f);
}

TEST(Matrix4x4, UsesTheSinglePrecisionDegreeConstant) {
    // degrees_to_radians is a float, so its double value is π/180 rounded to single precision.
    EXPECT_EQ(static_cast<double>(degrees_to_radians), 0.01745329238474369);
}

TEST(Approach, StepsInSinglePrecisionAndNeverPasses) {
    struct Case {
        float value, target, step, expected;
    };
    // A step that would pass the target, such as 0.995 + 0.01 or 1 − 2, lands on the target.
    // Otherwise the step is added in float.
    const Case cases[] = {
        {0.98f, 1.0f, 0.01f, 0.98f + 0.01f},
        {0.995f, 1.0f, 0.01f, 1.0f},
        {1.0f, 1.0f, 0.01f, 1.0f},
        {5.0f, 0.0f, 2.0f, 3.0f},
        {1.0f, 0.0f, 2.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(approach(c.value, c.target, c.step), c.expected) << c.value << " → " << c.target;
    }
    EXPECT_FLOAT_EQ(approach(0.98f, 1.0f, 0.01f), 0.99f);
}

TEST(Approach, ReachingOneByHundredthsTakes101Calls) {
    float value = 0.0f;
    int calls = 0;
    // After 100 steps of 0.01 the float sum still falls short of 1, and the 101st call lands on 1.
    while (value != 1.0f) {
        value = approach(value, 1.0f, 0.01f);
        ++calls;
    }
    EXPECT_EQ(calls, 101);
}

}  // namespace
