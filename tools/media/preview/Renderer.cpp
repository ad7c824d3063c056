/*
 * Software rasteriser for a row-vector, left-handed pipeline: Matrix builds transforms applied as
 * p × M, so products read left to right from object to screen. Canvas::draw takes each triangle to
 * clip space, clips it against the near plane z = 0, fans the result into triangles and hands each
 * to raster. raster does the perspective divide, culling, depth test and texturing, then blends
 * into image_. The public flags and colours are read on every draw, so callers change them between
 * draws. sprite ignores depth and scales a texture rectangle straight onto the image.
 */
#include "Renderer.h"

#include <algorithm>
#include <cmath>

namespace media {

// Plain row-by-column product; with row vectors A * B applies A first, so world * view *
// projection reads in drawing order.
Matrix Matrix::operator*(const Matrix& b) const {
    Matrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            r.m[i][j] = 0;
            for (int k = 0; k < 4; ++k) r.m[i][j] += m[i][k] * b.m[k][j];
        }
    return r;
}
Matrix Matrix::translation(float x, float y, float z) {
    Matrix r;
    // Translation sits in the bottom row because points are row vectors multiplied on the left.
    r.m[3][0] = x; r.m[3][1] = y; r.m[3][2] = z;
    return r;
}
Matrix Matrix::scaling(float x, float y, float z) {
    Matrix r;
    r.m[0][0] = x; r.m[1][1] = y; r.m[2][2] = z;
    return r;
}
Matrix Matrix::rotation_x(float a) {
    Matrix r;
    // At a = π/2 the row vector (0, 1, 0) picks out row 1, (0, 0, 1): y turns into +z.
    r.m[1][1] = std::cos(a); r.m[1][2] = std::sin(a); r.m[2][1] = -std::sin(a); r.m[2][2] = std::cos(a);
    return r;
}
Matrix Matrix::rotation_y(float a) {
    Matrix r;
    // At a = π/2 the row vector (1, 0, 0) picks out row 0, (0, 0, -1): x turns into −z.
    r.m[0][0] = std::cos(a); r.m[0][2] = -std::sin(a); r.m[2][0] = std::sin(a); r.m[2][2] = std::cos(a);
    return r;
}
Matrix Matrix::rotation_z(float a) {
    Matrix r;
    r.m[0][0] = std::cos(a); r.m[0][1] = std::sin(a); r.m[1][0] = -std::sin(a); r.m[1][1] = std::cos(a);
    return r;
}
Matrix Matrix::look_at(Vec3 eye, Vec3 at, Vec3 up) {
    // Camera basis with z from eye towards target, x = up × z and y = z × x; up must not be
    // parallel to at − eye, or x has no length to normalise.
    const Vec3 z = normalized(at - eye), x = normalized(cross(up, z)), y = cross(z, x);
    Matrix r;
    // Axes go in the columns and the negated eye projections in the bottom row, so the eye itself
    // maps to the origin.
    r.m[0][0] = x.x; r.m[1][0] = x.y; r.m[2][0] = x.z; r.m[3][0] = -dot(x, eye);
    r.m[0][1] = y.x; r.m[1][1] = y.y; r.m[2][1] = y.z; r.m[3][1] = -dot(y, eye);
    r.m[0][2] = z.x; r.m[1][2] = z.y; r.m[2][2] = z.z; r.m[3][2] = -dot(z, eye);
    return r;
}
Matrix Matrix::perspective(float fov, float aspect, float zn, float zf) {
    // fov is vertical; xs narrows x by aspect, so square pixels stay square.
    const float ys = 1 / std::tan(fov / 2), xs = ys / aspect;
    Matrix r;
    // Clip z = z·zf/(zf−zn) − zn·zf/(zf−zn) is 0 at z = zn and equals w = z at z = zf, giving
    // depth 0 to 1 after the divide; m[2][3] copies view z into w.
    r.m[0][0] = xs; r.m[1][1] = ys; r.m[2][2] = zf / (zf - zn); r.m[2][3] = 1; r.m[3][2] = -zn * zf / (zf - zn);
    // Clears the identity's corner so w comes only from view z.
    r.m[3][3] = 0;
    return r;
}

// Depth starts at 1, the far plane, so anything at depth 1 or nearer can draw; the buffer is
// row-major like the image.
Canvas::Canvas(int width, int height, Color clear)
    : image_(width, height, clear), depth_(static_cast<size_t>(width) * height, 1.0f) {}

void Canvas::draw(const std::vector<Triangle>& model, const Matrix& wvp) {
    for (const Triangle& t : model) {
        // To clip space, then clip against the near plane (z ≥ 0).
        std::vector<Corner> polygon;
        for (int k = 0; k < 3; ++k) {
            const Vec3& p = t.p[k];
            float c[4];
            // Transforms (x, y, z, 1) as a row vector, giving clip x, y, z, w.
            for (int j = 0; j < 4; ++j) c[j] = p.x * wvp.m[0][j] + p.y * wvp.m[1][j] + p.z * wvp.m[2][j] + wvp.m[3][j];
            polygon.push_back({c[0], c[1], c[2], c[3], t.u[k], t.v[k]});
        }
        std::vector<Corner> clipped;
        // Clipping against z ≥ 0: each edge keeps its start when inside and adds the crossing when
        // its ends differ. One corner behind gives four corners, two behind give three, all three
        // behind give none.
        for (size_t i = 0; i < polygon.size(); ++i) {
            const Corner& a = polygon[i];
            const Corner& b = polygon[(i + 1) % polygon.size()];
            const bool a_in = a.z >= 0, b_in = b.z >= 0;
            if (a_in) clipped.push_back(a);
            if (a_in != b_in) {
                // s is where z reaches 0 along a to b: a.z = 2, b.z = −1 gives s = 2/3.
                // Interpolating linearly in clip space is exact before the divide.
                const float s = a.z / (a.z - b.z);
                clipped.push_back({a.x + (b.x - a.x) * s, a.y + (b.y - a.y) * s, 0, a.w + (b.w - a.w) * s,
                                   a.u + (b.u - a.u) * s, a.v + (b.v - a.v) * s});
            }
        }
        // Fans the convex polygon from its first corner; fewer than three corners draw nothing.
        for (size_t i = 1; i + 1 < clipped.size(); ++i) {
            const Corner corners[3] = {clipped[0], clipped[i], clipped[i + 1]};
            raster(corners, t);
        }
    }
}

void Canvas::raster(const Corner (&c)[3], const Triangle& t) {
    const int width = image_.width(), height = image_.height();
    float sx[3], sy[3], sz[3], iw[3];
    for (int k = 0; k < 3; ++k) {
        // A corner with w at or below 1e-6 would divide by almost nothing or flip sides, so the
        // whole triangle is dropped.
        if (c[k].w <= 1e-6f) return;
        iw[k] = 1 / c[k].w;
        // NDC −1 to 1 becomes 0 to width; y is flipped so NDC +1 is the top row.
        sx[k] = (c[k].x * iw[k] + 1) * 0.5f * width;
        sy[k] = (1 - c[k].y * iw[k]) * 0.5f * height;
        sz[k] = c[k].z * iw[k];
    }
    // Twice the signed screen area; with y down, clockwise gives a positive value.
    const float area = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sx[2] - sx[0]) * (sy[1] - sy[0]);
    if (area == 0 || (cull && area < 0)) return;  // clockwise on screen is positive here
    // Bounding box clamped to the canvas; coverage is tested at pixel centres.
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({sx[0], sx[1], sx[2]}))));
    const int x1 = std::min(width - 1, static_cast<int>(std::ceil(std::max({sx[0], sx[1], sx[2]}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({sy[0], sy[1], sy[2]}))));
    const int y1 = std::min(height - 1, static_cast<int>(std::ceil(std::max({sy[0], sy[1], sy[2]}))));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            float b[3];
            // Edge functions divided by area: inside the triangle all three are non-negative for
            // either winding, since a negative area flips the numerators' signs too.
            b[0] = ((sx[1] - px) * (sy[2] - py) - (sx[2] - px) * (sy[1] - py)) / area;
            b[1] = ((sx[2] - px) * (sy[0] - py) - (sx[0] - px) * (sy[2] - py)) / area;
            b[2] = 1 - b[0] - b[1];
            if (b[0] < 0 || b[1] < 0 || b[2] < 0) continue;
            const float z = b[0] * sz[0] + b[1] * sz[1] + b[2] * sz[2];
            // Depth past the far plane is dropped; nothing below 0 reaches here, as near clipping
            // already ran.
            if (z > 1) continue;
            float& stored = depth_[static_cast<size_t>(y) * width + x];
            // Ties pass the test, so a later coplanar surface paints over an earlier one.
            if (depth_test && z > stored) continue;
            // u/w and 1/w vary linearly on screen, so dividing their interpolants gives
            // perspective-correct u and v.
            const float w = b[0] * iw[0] + b[1] * iw[1] + b[2] * iw[2];
            const float u = (b[0] * c[0].u * iw[0] + b[1] * c[1].u * iw[1] + b[2] * c[2].u * iw[2]) / w;
            const float v = (b[0] * c[0].v * iw[0] + b[1] * c[1].v * iw[1] + b[2] * c[2].v * iw[2]) / w;
            Color color = t.color;
            if (t.texture) {
                const Color s = t.texture->sample(u, v);
                color = {color.r * s.r, color.g * s.g, color.b * s.b, color.a * s.a};
            }
            // Final colour is diffuse × texture × object_color + add_color; alpha gets no added
            // term.
            color = {color.r * object_color.r + add_color.r, color.g * object_color.g + add_color.g,
                     color.b * object_color.b + add_color.b, color.a * object_color.a};
            // Only mostly opaque pixels write depth, so faint parts do not hide what later draws
            // put behind them.
            if (depth_write && color.a > 0.5f) stored = z;
            // RGB is clamped because add_color can push it past 1; alpha goes separately as the
            // blend factor.
            image_.blend(x, y, {std::min(color.r, 1.0f), std::min(color.g, 1.0f), std::min(color.b, 1.0f), 1}, color.a);
        }
}

void Canvas::sprite(const Texture& texture, int left, int top, int right, int bottom, float center_x, float center_y,
                    float x, float y, float scale, Color modulate) {
    // w and h are the rectangle's size on screen; a negative scale mirrors it around (x, y) on
    // both axes.
    const float w = (right - left) * std::fabs(scale), h = (bottom - top) * std::fabs(scale);
    // ox, oy is where the rectangle's top-left lands after moving its centre to (x, y): centre 64,
    // scale 2, x 320 gives ox 192.
    const float ox = x - center_x * scale, oy = y - center_y * scale;
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(ox, ox + (right - left) * scale))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(oy, oy + (bottom - top) * scale))));
    // One extra pixel covers the partly covered column or row at the far edge; the end is
    // exclusive.
    const int x1 = std::min(image_.width(), x0 + static_cast<int>(std::ceil(w)) + 1);
    const int y1 = std::min(image_.height(), y0 + static_cast<int>(std::ceil(h)) + 1);
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px) {
            // Each pixel centre is mapped back into source texels; those outside the rectangle,
            // such as the padding pixel, are skipped.
            const float tx = (px + 0.5f - ox) / scale, ty = (py + 0.5f - oy) / scale;
            if (tx < 0 || ty < 0 || tx >= right - left || ty >= bottom - top) continue;
            // Normalised to the whole texture, so sampling wraps if the rectangle runs past its
            // edge.
            const Color s = texture.sample((left + tx) / texture.width, (top + ty) / texture.height);
            image_.blend(px, py, {s.r * modulate.r, s.g * modulate.g, s.b * modulate.b, 1}, s.a * modulate.a);
        }
}

}  // namespace media
