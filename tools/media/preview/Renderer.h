#pragma once

// A small software stand-in for the game's drawing, for mock-up pictures of
// the scenes: row-vector matrices as the game builds them, clip depth 0 … 1,
// clockwise front faces, diffuse × texture × object colour + add colour, and
// the sprite's pixel-exact 2-D drawing.
#include <vector>

#include "Image.h"
#include "ModelFile.h"

namespace media {

struct Matrix {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    Matrix operator*(const Matrix& b) const;
    static Matrix translation(float x, float y, float z);
    static Matrix scaling(float x, float y, float z);
    static Matrix rotation_x(float radians);
    static Matrix rotation_y(float radians);
    static Matrix rotation_z(float radians);
    static Matrix look_at(Vec3 eye, Vec3 at, Vec3 up);
    static Matrix perspective(float fov_radians, float aspect, float near_plane, float far_plane);
};

class Canvas {
public:
    Canvas(int width, int height, Color clear);

    bool depth_test = true, depth_write = true, cull = true;
    Color object_color{1, 1, 1, 1};
    Color add_color{0, 0, 0, 0};

    void draw(const std::vector<Triangle>& model, const Matrix& world_view_projection);
    // The sprite: the source rectangle's `center` goes to (x, y) after scaling.
    void sprite(const Texture& texture, int left, int top, int right, int bottom, float center_x, float center_y,
                float x, float y, float scale, Color modulate);

    Image& image() { return image_; }

private:
    struct Corner {
        float x, y, z, w, u, v;
    };
    void raster(const Corner (&c)[3], const Triangle& t);

    Image image_;
    std::vector<float> depth_;
};

}  // namespace media
