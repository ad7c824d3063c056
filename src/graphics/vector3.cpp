/*
 * Gives a three-float vector component access with a bounds check, elementwise arithmetic,
 * lengths, and transformation by a matrix4x4 as a column vector.
 */
#include "graphics/vector3.h"

#include <cmath>

#include "graphics/matrix4x4.h"

float& vector3::operator[](int i) {
    // The unsigned cast sends negative indices to the throwing default.
    switch (static_cast<unsigned>(i)) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        default: throw "vector3 index over";
    }
}

const float& vector3::operator[](int i) const { return const_cast<vector3&>(*this)[i]; }

vector3& vector3::operator+=(const vector3& v) {
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
}

vector3 vector3::operator+(const vector3& v) const { return vector3(x + v.x, y + v.y, z + v.z); }

vector3 vector3::operator-(const vector3& v) const { return vector3(x - v.x, y - v.y, z - v.z); }

vector3 vector3::operator*(float s) const { return vector3(x * s, y * s, z * s); }

// Treated as a point with w = 1, so column 3 adds the translation.
vector3 vector3::operator*(const matrix4x4& m) const {
    float rx = m(0, 0) * x + m(0, 1) * y + m(0, 2) * z + m(0, 3);
    float ry = m(1, 0) * x + m(1, 1) * y + m(1, 2) * z + m(1, 3);
    float rz = m(2, 0) * x + m(2, 1) * y + m(2, 2) * z + m(2, 3);
    return vector3(rx, ry, rz);
}

float vector3::length() const {
    float sum = x * x + y * y + z * z;
    return std::sqrt(sum);
}

// Length in the horizontal plane, leaving out y: (3, 7, 4) gives 5.
float vector3::length_xz() const {
    float sum = x * x + z * z;
    return std::sqrt(sum);
}

vector3& vector3::normalize() {
    float l = length();
    // Each component is divided by the full three-axis length, so the result has length 1.
    x /= l;
    y /= l;
    z /= l;
    return *this;
}
