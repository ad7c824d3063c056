#pragma once

class matrix4x4;

// A point or direction in world units (y is up).
class vector3 {
public:
    float x;
    float y;
    float z;

    vector3() : x(0.0f), y(0.0f), z(0.0f) {}
    vector3(float x_value, float y_value, float z_value) : x(x_value), y(y_value), z(z_value) {}

    void set(float x_value, float y_value, float z_value) {
        x = x_value;
        y = y_value;
        z = z_value;
    }

    // 0 = x, 1 = y, 2 = z; anything else throws "vector3 index over".
    float& operator[](int i);
    const float& operator[](int i) const;

    vector3& operator+=(const vector3& v);
    vector3 operator+(const vector3& v) const;
    vector3 operator-(const vector3& v) const;
    vector3 operator*(float s) const;
    // The point transformed by m as a column vector; row 3 of m is ignored.
    vector3 operator*(const matrix4x4& m) const;

    float length() const;
    float length_xz() const;
    vector3& normalize();
};
