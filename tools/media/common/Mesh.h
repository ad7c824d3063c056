#pragma once

#include <string>
#include <vector>

#include "Image.h"

namespace media {

struct Vec3 {
    float x = 0, y = 0, z = 0;
};
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
Vec3 cross(Vec3 a, Vec3 b);
float dot(Vec3 a, Vec3 b);
Vec3 normalized(Vec3 a);

struct UV {
    float u = 0, v = 0;
};

// An affine map of model space: p' = p · M + t (rows of M are the images of
// the x, y and z axes), as the game's row-vector matrices read.
struct Transform {
    Vec3 x_axis{1, 0, 0}, y_axis{0, 1, 0}, z_axis{0, 0, 1}, offset{};
    Vec3 point(Vec3 p) const;
    Vec3 normal(Vec3 n) const;
    Transform then(const Transform& next) const;  // this first, then next
};
Transform translation(Vec3 t);
Transform scaling(Vec3 s);
Transform rotation_x(float degrees);
Transform rotation_y(float degrees);  // heading: +z turns toward +x
Transform rotation_z(float degrees);

struct Material {
    Color color;
    std::string texture;  // bare file name in media/model/, or a sky face name
};

// Builds a triangle mesh for the game's DirectX .x models. Faces are wound
// clockwise seen from their front (the Direct3D convention). The game draws
// models without lights, so the builder bakes a few bands of light into the
// materials: each face gets its material darkened by how much it turns away
// from a fixed sun, which gives a bright, toy-like cel look.
class MeshBuilder {
public:
    explicit MeshBuilder(bool banded_light = true) : banded_light_(banded_light) {}

    int material(const Color& color, const std::string& texture = "");

    Transform transform;  // applied to every primitive added
    bool double_sided = false;

    // Triangle and quad with an outward normal that decides the winding.
    void triangle(Vec3 a, Vec3 b, Vec3 c, UV ta, UV tb, UV tc, int material, Vec3 outward);
    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, UV ta, UV tb, UV tc, UV td, int material, Vec3 outward);
    // Axis-aligned box; `texture_scale` > 0 maps one texture repeat to that many
    // model units on every side (walls), otherwise each side gets 0 … 1.
    // Sides: 0 −x, 1 +x, 2 −y, 3 +y, 4 −z, 5 +z; a material of −1 leaves the side out.
    // A `texture_scale_v` of 0 takes `texture_scale` for v too.
    void box(Vec3 low, Vec3 high, const int (&side_materials)[6], float texture_scale = 0, float texture_scale_v = 0);
    void box(Vec3 low, Vec3 high, int material, float texture_scale = 0, float texture_scale_v = 0);
    // Surface of revolution about the y axis through the profile points
    // (radius, height), ordered so the solid lies on the left going along it
    // (bottom cap axis to rim, side upward, top cap rim to axis); u runs round.
    void lathe(const std::vector<std::pair<float, float>>& profile, int segments, int material,
               float start_degrees = 0, float end_degrees = 360);
    void cylinder(Vec3 base, float radius, float height, int segments, int side, int cap);
    void sphere(Vec3 center, Vec3 radii, int segments, int rings, int material);
    // Flat polygon (convex or star-shaped about its first point's centroid) in
    // the x-y plane at z, facing −z, extruded by `depth` toward +z.
    void prism(const std::vector<std::pair<float, float>>& outline, float z, float depth, int face, int side);

    // The .x file text.
    std::string x_file(const std::string& mesh_name) const;

    // Gathers every untextured material into one: a picture of colour
    // swatches named `file`, each face pointing at its swatch. Each material
    // is a draw of its own in the game, so this turns a model of many colours
    // into one draw plus one per textured material. Call before x_file().
    // A model with fewer than two untextured materials keeps them.
    void use_palette(const std::string& file) { palette_file_ = file; }
    bool has_palette() const;
    const std::string& palette_file() const { return palette_file_; }
    Image palette_picture() const;

    size_t face_count() const { return faces_.size(); }

private:
    struct Vertex {
        Vec3 position, normal;
        UV uv;
    };
    struct Face {
        int a, b, c, material;
    };
    int shaded_material(int material, Vec3 normal);
    void emit(Vec3 a, Vec3 b, Vec3 c, UV ta, UV tb, UV tc, int material, Vec3 outward);

    // The palette's swatch of each material (−1 for textured ones) and the
    // picture's layout.
    std::vector<int> swatches() const;
    static constexpr int swatch_pixels = 16, palette_columns = 8;

    bool banded_light_;
    std::string palette_file_;
    std::vector<Material> bases_;
    std::vector<Material> materials_;
    std::vector<std::pair<int, int>> shaded_keys_;  // (base, band) of each material
    std::vector<Vertex> vertices_;
    std::vector<Face> faces_;
};

}  // namespace media
