#pragma once

// A 4 × 4 transform for the game's own geometry. Column vectors: v' = M · v,
// translation in column 3. Never handed to the renderer, whose D3DX matrices
// act on row vectors instead.
class matrix4x4 {
public:
    matrix4x4();
    virtual ~matrix4x4() = default;
    matrix4x4(const matrix4x4&) = default;
    matrix4x4& operator=(const matrix4x4&) = default;

    // Element (row y, column x); an index outside 0…3 throws
    // "matrix4x4 y index over" (row first) or "matrix4x4 x index over".
    float& operator()(int y, int x);
    const float& operator()(int y, int x) const;

    matrix4x4 operator*(const matrix4x4& b) const;

    // Replace this matrix by R · this, with R the rotation by `degrees`.
    void rotate_x(float degrees);
    void rotate_y(float degrees);
    void rotate_z(float degrees);

private:
    float m_[16];
};

// Degrees to radians as the game has always converted them (π/180 in single precision).
constexpr float degrees_to_radians = 0.017453292f;
