// The D3DX matrix functions: row vectors (v' = v · M), left-handed views.

#include <cmath>

#include "platform/d3dx9.h"

// Fills the matrix from sixteen values given row by row, so m12 lands in m[0][1] and m41 to m43,
// the translation row under the row-vector rule, land in m[3][0] to m[3][2].
D3DXMATRIX::D3DXMATRIX(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24,
                       float m31, float m32, float m33, float m34, float m41, float m42, float m43, float m44)
    : D3DMATRIX{} {
    const float values[16] = {m11, m12, m13, m14, m21, m22, m23, m24, m31, m32, m33, m34, m41, m42, m43, m44};
    // i / 4 picks the row and i % 4 the column. For example, i = 13 writes m42 into m[3][1].
    for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = values[i];
}

// With row vectors, v · (a * b) applies a first and then b, so a world matrix times a view matrix
// maps world space to view space.
D3DXMATRIX D3DXMATRIX::operator*(const D3DXMATRIX& other) const {
    D3DXMATRIX out;
    D3DXMatrixMultiply(&out, this, &other);
    return out;
}

D3DXMATRIX& D3DXMATRIX::operator*=(const D3DXMATRIX& other) {
    D3DXMATRIX product = *this * other;
    *this = product;
    return *this;
}

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out) {
    *out = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    return out;
}

// Each entry is row `row` of a dotted with column `column` of b. The sum builds in a local result
// that is copied out at the end, so out may be the same matrix as a or b.
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b) {
    D3DXMATRIX result;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a->m[row][k] * b->m[k][column];
            result.m[row][column] = sum;
        }
    }
    *out = result;
    return out;
}

// The offset sits in the fourth row because v' = v · M: the point (0,0,0,1) comes out as
// (x,y,z,1).
D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z) {
    *out = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1);
    return out;
}

D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float x, float y, float z) {
    *out = D3DXMATRIX(x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1);
    return out;
}

// The y axis (0,1,0) becomes (0,c,s), so an angle of π/2 turns +y into +z.
D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* out, float angle) {
    float s = std::sin(angle), c = std::cos(angle);
    *out = D3DXMATRIX(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
    return out;
}

// The x axis (1,0,0) becomes (c,0,-s), so an angle of π/2 turns +x into -z.
D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, float angle) {
    float s = std::sin(angle), c = std::cos(angle);
    *out = D3DXMATRIX(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
    return out;
}

// The x axis (1,0,0) becomes (c,s,0), so an angle of π/2 turns +x into +y.
D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float angle) {
    float s = std::sin(angle), c = std::cos(angle);
    *out = D3DXMATRIX(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    return out;
}

// The result goes through a temporary, so transposing in place (out == m) works.
D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* out, const D3DXMATRIX* m) {
    D3DXMATRIX result;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) result.m[row][column] = m->m[column][row];
    }
    *out = result;
    return out;
}

namespace {

D3DXVECTOR3 subtract(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
D3DXVECTOR3 cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
D3DXVECTOR3 normalize(const D3DXVECTOR3& v) {
    float length = std::sqrt(dot(v, v));
    // A zero-length vector comes back unchanged instead of being divided by zero.
    if (length == 0) return v;
    return {v.x / length, v.y / length, v.z / length};
}

}  // namespace

// The new axes are the matrix's columns, so v · M takes the dot product of v with each axis, and
// the last row subtracts the eye's projection. For example, with eye (0,0,-5), at the origin and
// up (0,1,0): z = (0,0,1), x = (1,0,0), y = (0,1,0), and the last row is (0,0,5). The eye then
// maps to the origin and the origin to (0,0,5).
D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at, const D3DXVECTOR3* up) {
    D3DXVECTOR3 z = normalize(subtract(*at, *eye));
    D3DXVECTOR3 x = normalize(cross(*up, z));
    // z and x are unit length and perpendicular, so their cross product needs no normalizing.
    D3DXVECTOR3 y = cross(z, x);
    *out = D3DXMATRIX(x.x, y.x, z.x, 0, x.y, y.y, z.y, 0, x.z, y.z, z.z, 0, -dot(x, *eye), -dot(y, *eye),
                      -dot(z, *eye), 1);
    return out;
}

// y_scale is the cotangent of half the field of view, so π/2 gives 1, and an aspect of 2 then
// gives an x_scale of 0.5. The 1 at m[2][3] copies view z into w. After the divide, z' = depth ·
// (z - near) / z, which is 0 at near_z and 1 at far_z.
D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fov_y, float aspect, float near_z, float far_z) {
    float y_scale = 1.0f / std::tan(fov_y / 2);
    float x_scale = y_scale / aspect;
    float depth = far_z / (far_z - near_z);
    *out = D3DXMATRIX(x_scale, 0, 0, 0, 0, y_scale, 0, 0, 0, 0, depth, 1, 0, 0, -near_z * depth, 0);
    return out;
}

// Maps x from left..right to -1..1 and z from near_z..far_z to 0..1. For example, with left 0 and
// right 800, x = 400 gives 400 · 2/800 + 800/(-800) = 0.
D3DXMATRIX* D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* out, float left, float right, float bottom, float top, float near_z,
                                       float far_z) {
    *out = D3DXMATRIX(2 / (right - left), 0, 0, 0, 0, 2 / (top - bottom), 0, 0, 0, 0, 1 / (far_z - near_z), 0,
                      (left + right) / (left - right), (top + bottom) / (bottom - top), near_z / (near_z - far_z), 1);
    return out;
}

// v is taken as a point with w = 1, so the fourth row is added in full. The returned w is not
// divided out.
D3DXVECTOR4* D3DXVec3Transform(D3DXVECTOR4* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
    D3DXVECTOR4 result;
    result.x = v->x * m->m[0][0] + v->y * m->m[1][0] + v->z * m->m[2][0] + m->m[3][0];
    result.y = v->x * m->m[0][1] + v->y * m->m[1][1] + v->z * m->m[2][1] + m->m[3][1];
    result.z = v->x * m->m[0][2] + v->y * m->m[1][2] + v->z * m->m[2][2] + m->m[3][2];
    result.w = v->x * m->m[0][3] + v->y * m->m[1][3] + v->z * m->m[2][3] + m->m[3][3];
    *out = result;
    return out;
}
