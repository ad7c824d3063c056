/*
 * Stores the matrix row by row in 16 floats. Elements are reached through bounds-checked
 * accessors, and products are formed row by column. Rotations multiply on the left, so each turn
 * applies after the transform already held.
 */
#include "graphics/matrix4x4.h"

#include <cmath>

matrix4x4::matrix4x4() : m_{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}

float& matrix4x4::operator()(int y, int x) {
    // Casting to unsigned turns negative indices into huge values, so one comparison rejects both
    // below 0 and above 3; the row is checked first.
    if (static_cast<unsigned>(y) > 3) throw "matrix4x4 y index over";
    if (static_cast<unsigned>(x) > 3) throw "matrix4x4 x index over";
    return m_[y * 4 + x];
}

// Reuses the non-const accessor so both share the same bounds checks.
const float& matrix4x4::operator()(int y, int x) const { return const_cast<matrix4x4&>(*this)(y, x); }

matrix4x4 matrix4x4::operator*(const matrix4x4& b) const {
    matrix4x4 r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            // Row i of this times column j of b.
            for (int k = 0; k < 4; ++k) sum += m_[i * 4 + k] * b.m_[k * 4 + j];
            r.m_[i * 4 + j] = sum;
        }
    }
    return r;
}

namespace {

// The rotation R for a turn by `degrees`, with its sine and cosine laid out by `place`.
template <typename Place>
matrix4x4 rotation(float degrees, Place place) {
    float a = degrees * degrees_to_radians;
    float s = std::sin(a);
    float c = std::cos(a);
    matrix4x4 r;
    place(r, s, c);
    return r;
}

}  // namespace

void matrix4x4::rotate_x(float degrees) {
    *this = rotation(degrees, [](matrix4x4& r, float s, float c) {
        r(1, 1) = c;
        r(1, 2) = -s;
        r(2, 1) = s;
        r(2, 2) = c;
    }) * *this;
}

void matrix4x4::rotate_y(float degrees) {
    *this = rotation(degrees, [](matrix4x4& r, float s, float c) {
        r(0, 0) = c;
        r(0, 2) = s;
        r(2, 0) = -s;
        r(2, 2) = c;
    }) * *this;
}

void matrix4x4::rotate_z(float degrees) {
    *this = rotation(degrees, [](matrix4x4& r, float s, float c) {
        r(0, 0) = c;
        r(0, 1) = -s;
        r(1, 0) = s;
        r(1, 1) = c;
    }) * *this;
}
