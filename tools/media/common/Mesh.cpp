/*
 * Implements vector math, row-vector affine transforms and MeshBuilder, which turns primitives
 * into flat-shaded triangles and writes them as DirectX .x text. Every primitive reduces to quad,
 * then triangle, then emit: triangle applies the current transform, and emit orders the winding to
 * match the outward normal and picks a light-band copy of the material. material() returns indices
 * into a table of base colours and textures. Faces refer instead to shaded copies, created on
 * demand per (base, band). Cylinder and sphere swap in a temporary transform and restore it. At
 * export, swatches() and x_file() fold untextured materials into one palette texture by rewriting
 * their UVs.
 */
#include "Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace media {

Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// A zero vector comes back unchanged, which is how emit detects a zero-area triangle.
Vec3 normalized(Vec3 a) {
    const float l = std::sqrt(dot(a, a));
    return l > 0 ? a * (1.0f / l) : a;
}

// Row-vector form p·M + t: each coordinate scales the image of its axis.
Vec3 Transform::point(Vec3 p) const { return x_axis * p.x + y_axis * p.y + z_axis * p.z + offset; }

Vec3 Transform::normal(Vec3 n) const {
    // Normals go through the inverse transpose: the cofactors of the axes.
    const Vec3 cx = cross(y_axis, z_axis), cy = cross(z_axis, x_axis), cz = cross(x_axis, y_axis);
    // The triple product is the determinant. Flipping by its sign keeps normals on the right side
    // under mirroring: scaling(−1, 1, 1) maps n = (1, 0, 0) to (1, 0, 0)·−1 = (−1, 0, 0).
    const float determinant = dot(cx, x_axis);
    return normalized((cx * n.x + cy * n.y + cz * n.z) * (determinant < 0 ? -1.0f : 1.0f));
}

Transform Transform::then(const Transform& next) const {
    Transform out;
    // The axes are directions, so next's offset is subtracted back out; only the offset is carried
    // through as a point.
    out.x_axis = next.point(x_axis) - next.offset;
    out.y_axis = next.point(y_axis) - next.offset;
    out.z_axis = next.point(z_axis) - next.offset;
    out.offset = next.point(offset);
    return out;
}

Transform translation(Vec3 t) {
    Transform m;
    m.offset = t;
    return m;
}
Transform scaling(Vec3 s) {
    Transform m;
    m.x_axis = {s.x, 0, 0};
    m.y_axis = {0, s.y, 0};
    m.z_axis = {0, 0, s.z};
    return m;
}
namespace {
// Degrees to radians.
const float degree = static_cast<float>(M_PI / 180.0);
}
Transform rotation_x(float degrees) {
    const float c = std::cos(degrees * degree), s = std::sin(degrees * degree);
    Transform m;
    m.y_axis = {0, c, s};
    m.z_axis = {0, -s, c};
    return m;
}
Transform rotation_y(float degrees) {
    const float c = std::cos(degrees * degree), s = std::sin(degrees * degree);
    Transform m;
    m.x_axis = {c, 0, -s};
    m.z_axis = {s, 0, c};
    return m;
}
Transform rotation_z(float degrees) {
    const float c = std::cos(degrees * degree), s = std::sin(degrees * degree);
    Transform m;
    m.x_axis = {c, s, 0};
    m.y_axis = {-s, c, 0};
    return m;
}

// Linear search with exact float equality. The returned index refers to bases_; faces never use it
// directly, only through shaded_material.
int MeshBuilder::material(const Color& color, const std::string& texture) {
    for (size_t i = 0; i < bases_.size(); ++i)
        if (bases_[i].texture == texture && bases_[i].color.r == color.r && bases_[i].color.g == color.g &&
            bases_[i].color.b == color.b && bases_[i].color.a == color.a)
            return static_cast<int>(i);
    bases_.push_back({color, texture});
    return static_cast<int>(bases_.size() - 1);
}

int MeshBuilder::shaded_material(int base, Vec3 normal) {
    // Without banding, every face uses factor 1.0, so each base gets exactly one shaded copy.
    int band = 3;
    if (banded_light_) {
        static const Vec3 sun = normalized({0.35f, 0.9f, -0.55f});
        const float light = dot(normalized(normal), sun);
        // The sun has length about 1.111. An upward face has a dot of about 0.81, which gives band
        // 3 (factor 1.0). A downward face has −0.81, which gives band 0 (factor 0.72).
        band = light > 0.6f ? 3 : light > 0.2f ? 2 : light > -0.3f ? 1 : 0;
    }
    // shaded_keys_ runs parallel to materials_, so a match's index is the material index itself.
    for (size_t i = 0; i < shaded_keys_.size(); ++i)
        if (shaded_keys_[i].first == base && shaded_keys_[i].second == band) return static_cast<int>(i);
    static const float factors[4] = {0.72f, 0.83f, 0.93f, 1.0f};
    // The base must come from material(); there is no bounds check.
    Material m = bases_[base];
    m.color = scaled(m.color, factors[band]);
    materials_.push_back(m);
    shaded_keys_.push_back({base, band});
    return static_cast<int>(materials_.size() - 1);
}

void MeshBuilder::emit(Vec3 a, Vec3 b, Vec3 c, UV ta, UV tb, UV tc, int material, Vec3 outward) {
    const Vec3 n = normalized(cross(b - a, c - a));
    if (dot(n, n) == 0) return;  // degenerate (a cone's tip)
    // Swapping b and c reverses the winding so the face turns toward outward, and the UVs are
    // swapped too so each stays on its corner.
    if (dot(n, outward) < 0) {
        std::swap(b, c);
        std::swap(tb, tc);
    }
    // The normal is recomputed after a possible swap, so the normal that is stored always agrees
    // with outward.
    const Vec3 face_normal = normalized(cross(b - a, c - a));
    const int m = shaded_material(material, face_normal);
    // No vertices are shared: each face gets three of its own. That gives hard flat shading and
    // lets x_file give each vertex the UV of its face's swatch.
    const int base = static_cast<int>(vertices_.size());
    vertices_.push_back({a, face_normal, ta});
    vertices_.push_back({b, face_normal, tb});
    vertices_.push_back({c, face_normal, tc});
    faces_.push_back({base, base + 1, base + 2, m});
}

void MeshBuilder::triangle(Vec3 a, Vec3 b, Vec3 c, UV ta, UV tb, UV tc, int material, Vec3 outward) {
    const Vec3 pa = transform.point(a), pb = transform.point(b), pc = transform.point(c);
    // The outward hint goes through the normal rule, so a mirroring transform still yields the
    // right winding.
    const Vec3 n = transform.normal(outward);
    emit(pa, pb, pc, ta, tb, tc, material, n);
    // The copy with the reversed hint winds the other way, so the surface shows from both sides.
    if (double_sided) emit(pa, pb, pc, ta, tb, tc, material, n * -1.0f);
}

void MeshBuilder::quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, UV ta, UV tb, UV tc, UV td, int material, Vec3 outward) {
    // Splits along the diagonal a–c, so a, b, c, d must go round the quad in order.
    triangle(a, b, c, ta, tb, tc, material, outward);
    triangle(a, c, d, ta, tc, td, material, outward);
}

void MeshBuilder::box(Vec3 l, Vec3 h, int material, float texture_scale, float texture_scale_v) {
    const int sides[6] = {material, material, material, material, material, material};
    box(l, h, sides, texture_scale, texture_scale_v);
}

void MeshBuilder::box(Vec3 l, Vec3 h, const int (&m)[6], float s, float sv) {
    // A v scale of zero or less falls back to the u scale.
    if (sv <= 0) sv = s;
    // u along the side's horizontal, v downward from its top edge.
    auto uv = [&](float across, float across_low, float up, float up_high, float extent_u, float extent_v) {
        // With a scale, u counts texture repeats: a side 4 units wide with s = 2 spans u 0 … 2.
        // Without a scale, each side is normalised to 0 … 1.
        if (s > 0) return UV{(across - across_low) / s, (up_high - up) / sv};
        return UV{(across - across_low) / extent_u, (up_high - up) / extent_v};
    };
    const float dx = h.x - l.x, dy = h.y - l.y, dz = h.z - l.z;
    if (m[0] >= 0)  // −x: seen from −x, right is −z
        quad({l.x, h.y, h.z}, {l.x, h.y, l.z}, {l.x, l.y, l.z}, {l.x, l.y, h.z}, uv(0, 0, h.y, h.y, dz, dy),
             uv(dz, 0, h.y, h.y, dz, dy), uv(dz, 0, l.y, h.y, dz, dy), uv(0, 0, l.y, h.y, dz, dy), m[0], {-1, 0, 0});
    if (m[1] >= 0)  // +x: right is +z
        quad({h.x, h.y, l.z}, {h.x, h.y, h.z}, {h.x, l.y, h.z}, {h.x, l.y, l.z}, uv(0, 0, h.y, h.y, dz, dy),
             uv(dz, 0, h.y, h.y, dz, dy), uv(dz, 0, l.y, h.y, dz, dy), uv(0, 0, l.y, h.y, dz, dy), m[1], {1, 0, 0});
    // Bottom: u along x, with v taken from z measured from the low edge.
    if (m[2] >= 0)
        quad({l.x, l.y, l.z}, {h.x, l.y, l.z}, {h.x, l.y, h.z}, {l.x, l.y, h.z}, uv(0, 0, l.z, l.z, dx, dz),
             uv(dx, 0, l.z, l.z, dx, dz), uv(dx, 0, h.z, l.z, dx, dz), uv(0, 0, h.z, l.z, dx, dz), m[2], {0, -1, 0});
    if (m[3] >= 0)  // top: u along x, v toward −z
        quad({l.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, l.z}, {l.x, h.y, l.z}, uv(0, 0, h.z, h.z, dx, dz),
             uv(dx, 0, h.z, h.z, dx, dz), uv(dx, 0, l.z, h.z, dx, dz), uv(0, 0, l.z, h.z, dx, dz), m[3], {0, 1, 0});
    if (m[4] >= 0)  // −z: right is +x
        quad({l.x, h.y, l.z}, {h.x, h.y, l.z}, {h.x, l.y, l.z}, {l.x, l.y, l.z}, uv(0, 0, h.y, h.y, dx, dy),
             uv(dx, 0, h.y, h.y, dx, dy), uv(dx, 0, l.y, h.y, dx, dy), uv(0, 0, l.y, h.y, dx, dy), m[4], {0, 0, -1});
    if (m[5] >= 0)  // +z: right is −x
        quad({h.x, h.y, h.z}, {l.x, h.y, h.z}, {l.x, l.y, h.z}, {h.x, l.y, h.z}, uv(0, 0, h.y, h.y, dx, dy),
             uv(dx, 0, h.y, h.y, dx, dy), uv(dx, 0, l.y, h.y, dx, dy), uv(0, 0, l.y, h.y, dx, dy), m[5], {0, 0, 1});
}

void MeshBuilder::lathe(const std::vector<std::pair<float, float>>& profile, int segments, int material,
                        float start_degrees, float end_degrees) {
    const float start = start_degrees * degree, span = (end_degrees - start_degrees) * degree;
    auto at = [&](size_t k, int s) {
        // Angle 0 lies on +z. s runs to segments inclusive, so a full turn repeats the first
        // column's positions with u = 1.
        const float angle = start + span * s / segments;
        return Vec3{profile[k].first * std::sin(angle), profile[k].second, profile[k].first * std::cos(angle)};
    };
    for (size_t k = 0; k + 1 < profile.size(); ++k)
        for (int s = 0; s < segments; ++s) {
            const Vec3 a = at(k, s), b = at(k, s + 1), c = at(k + 1, s + 1), d = at(k + 1, s);
            // Outward: away from the axis, tilted by the profile's slope.
            const float mid = start + span * (s + 0.5f) / segments;
            const float dr = profile[k + 1].first - profile[k].first, dh = profile[k + 1].second - profile[k].second;
            // The normal of the profile step (dr, dh), turned to the middle angle of the segment.
            // A side going up (dr = 0) points out radially; a top cap going rim to axis (dr < 0)
            // points up; a bottom cap going axis to rim points down.
            const Vec3 out{dh * std::sin(mid), -dr, dh * std::cos(mid)};
            const float u0 = float(s) / segments, u1 = float(s + 1) / segments;
            // v runs from 1 at the first profile point to 0 at the last.
            const float v0 = 1.0f - float(k) / (profile.size() - 1), v1 = 1.0f - float(k + 1) / (profile.size() - 1);
            quad(a, b, c, d, {u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}, material, out);
        }
}

void MeshBuilder::cylinder(Vec3 base, float radius, float height, int segments, int side, int cap) {
    const Transform saved = transform;
    // The base offset is applied before the caller's transform, which is put back at the end.
    transform = translation(base).then(saved);
    lathe({{radius, 0}, {radius, height}}, segments, side);
    if (cap >= 0) {
        // The top goes rim to axis and the bottom axis to rim, so the rule in lathe makes them
        // face up and down.
        lathe({{radius, height}, {0, height}}, segments, cap);
        lathe({{0, 0}, {radius, 0}}, segments, cap);
    }
    transform = saved;
}

void MeshBuilder::sphere(Vec3 center, Vec3 radii, int segments, int rings, int material) {
    std::vector<std::pair<float, float>> profile;
    // A unit half-circle from (0, −1) to (0, 1) in rings + 1 points. The pole steps have zero
    // radius on one edge, and emit drops those zero-area triangles.
    for (int i = 0; i <= rings; ++i) {
        const float a = static_cast<float>(M_PI) * i / rings;
        profile.push_back({std::sin(a), -std::cos(a)});
    }
    const Transform saved = transform;
    // The unit sphere is first scaled to the radii, then moved to the centre, then passed through
    // the caller's transform.
    transform = scaling(radii).then(translation(center)).then(saved);
    lathe(profile, segments, material);
    transform = saved;
}

void MeshBuilder::prism(const std::vector<std::pair<float, float>>& outline, float z, float depth, int face, int side) {
    // The average of the outline points serves as the fan centre for both end faces.
    float cx = 0, cy = 0;
    for (auto& p : outline) { cx += p.first; cy += p.second; }
    cx /= outline.size();
    cy /= outline.size();
    const size_t n = outline.size();
    for (size_t i = 0; i < n; ++i) {
        const auto& p = outline[i];
        const auto& q = outline[(i + 1) % n];
        const Vec3 a{p.first, p.second, z}, b{q.first, q.second, z}, c{cx, cy, z};
        const Vec3 a2{p.first, p.second, z + depth}, b2{q.first, q.second, z + depth}, c2{cx, cy, z + depth};
        // One fan triangle per edge. Its UVs are fixed, not taken from positions, so each wedge
        // shows the same texture patch.
        triangle(a, b, c, {0, 0}, {1, 0}, {0.5f, 1}, face, {0, 0, -1});
        if (depth > 0) {
            triangle(a2, b2, c2, {0, 0}, {1, 0}, {0.5f, 1}, face, {0, 0, 1});
            // A perpendicular to the edge in the x-y plane. The next line flips it if it points
            // toward the centroid.
            Vec3 out{q.second - p.second, -(q.first - p.first), 0};
            // Point the side away from the centroid.
            if (dot(out, Vec3{(p.first + q.first) * 0.5f - cx, (p.second + q.second) * 0.5f - cy, 0}) < 0) out = out * -1;
            if (side >= 0) quad(a, b, b2, a2, {0, 0}, {1, 0}, {1, 1}, {0, 1}, side, out);
        }
    }
}

namespace {
std::string number(float v) {
    char text[32];
    // Values under 5e-7 would print as 0.000000 or −0.000000; snapping them to zero avoids the
    // signed form.
    if (std::fabs(v) < 5e-7f) v = 0;
    std::snprintf(text, sizeof text, "%.6f", static_cast<double>(v));
    return text;
}
}  // namespace

bool MeshBuilder::has_palette() const {
    // Counts shaded materials, so one untextured base lit in two bands already counts as two.
    return !palette_file_.empty() &&
           std::count_if(materials_.begin(), materials_.end(), [](const Material& m) { return m.texture.empty(); }) >= 2;
}

std::vector<int> MeshBuilder::swatches() const {
    std::vector<int> out(materials_.size(), -1);
    if (!has_palette()) return out;
    int next = 0;
    for (size_t i = 0; i < materials_.size(); ++i)
        if (materials_[i].texture.empty()) out[i] = next++;
    return out;
}

Image MeshBuilder::palette_picture() const {
    const std::vector<int> swatch = swatches();
    const int count = static_cast<int>(std::count_if(swatch.begin(), swatch.end(), [](int k) { return k >= 0; }));
    // Rounds up, with at least one row. For example, 20 swatches in 8 columns need 3 rows.
    const int rows = std::max(1, (count + palette_columns - 1) / palette_columns);
    int height = 1;
    while (height < rows * swatch_pixels) height *= 2;
    // Unused cells stay opaque white.
    Image image(palette_columns * swatch_pixels, height, {1, 1, 1, 1});
    for (size_t i = 0; i < materials_.size(); ++i) {
        if (swatch[i] < 0) continue;
        const int x = (swatch[i] % palette_columns) * swatch_pixels, y = (swatch[i] / palette_columns) * swatch_pixels;
        image.fill_rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + swatch_pixels),
                        static_cast<float>(y + swatch_pixels), materials_[i].color);
    }
    return image;
}

std::string MeshBuilder::x_file(const std::string& mesh_name) const {
    // With a palette, material 0 is the palette and the textured materials follow.
    const std::vector<int> swatch = swatches();
    std::vector<Material> written;
    std::vector<int> written_index(materials_.size());
    // True exactly when has_palette() holds, since swatches() is all −1 otherwise.
    const bool palette = std::any_of(swatch.begin(), swatch.end(), [](int k) { return k >= 0; });
    // The palette entry is white with the palette file as its texture, so every swatch's colour
    // comes from the picture.
    if (palette) written.push_back({{1, 1, 1, 1}, palette_file_});
    for (size_t i = 0; i < materials_.size(); ++i) {
        if (swatch[i] >= 0) {
            // Every untextured material folds into written entry 0, the palette.
            written_index[i] = 0;
        } else {
            written_index[i] = static_cast<int>(written.size());
            written.push_back(materials_[i]);
        }
    }
    const Image::Size palette_size = palette ? palette_picture().size() : Image::Size{1, 1};
    auto uv_of = [&](size_t vertex, int material) {
        if (swatch[material] < 0) return vertices_[vertex].uv;
        const int k = swatch[material];
        // The centre of the swatch's cell. Swatch 9 sits at column 1, row 1, so u = 1.5·16/128 =
        // 0.1875 and v = 1.5·16/64 = 0.375.
        return UV{((k % palette_columns) + 0.5f) * swatch_pixels / palette_size.width,
                  ((k / palette_columns) + 0.5f) * swatch_pixels / palette_size.height};
    };
    std::vector<UV> uvs(vertices_.size());
    for (const Face& f : faces_)
        for (int v : {f.a, f.b, f.c}) uvs[v] = uv_of(static_cast<size_t>(v), f.material);

    std::string out = "xof 0303txt 0032\n\n";
    out += "Frame " + mesh_name + "_frame {\n";
    // An identity frame matrix: positions are already in model space.
    out += " FrameTransformMatrix {\n  1.000000,0.000000,0.000000,0.000000,0.000000,1.000000,0.000000,0.000000,"
           "0.000000,0.000000,1.000000,0.000000,0.000000,0.000000,0.000000,1.000000;;\n }\n";
    out += " Mesh " + mesh_name + " {\n";
    out += "  " + std::to_string(vertices_.size()) + ";\n";
    for (size_t i = 0; i < vertices_.size(); ++i) {
        const Vec3& p = vertices_[i].position;
        // Entries are separated by commas, and the last one ends with a semicolon to close the
        // list.
        out += "  " + number(p.x) + ";" + number(p.y) + ";" + number(p.z) + ";" + (i + 1 < vertices_.size() ? ",\n" : ";\n");
    }
    out += "  " + std::to_string(faces_.size()) + ";\n";
    for (size_t i = 0; i < faces_.size(); ++i)
        out += "  3;" + std::to_string(faces_[i].a) + "," + std::to_string(faces_[i].b) + "," + std::to_string(faces_[i].c) +
               ";" + (i + 1 < faces_.size() ? ",\n" : ";\n");
    // Normals are indexed like positions, one per vertex, so the normal faces repeat the same
    // index triples.
    out += "  MeshNormals {\n   " + std::to_string(vertices_.size()) + ";\n";
    for (size_t i = 0; i < vertices_.size(); ++i) {
        const Vec3& n = vertices_[i].normal;
        out += "   " + number(n.x) + ";" + number(n.y) + ";" + number(n.z) + ";" + (i + 1 < vertices_.size() ? ",\n" : ";\n");
    }
    out += "   " + std::to_string(faces_.size()) + ";\n";
    for (size_t i = 0; i < faces_.size(); ++i)
        out += "   3;" + std::to_string(faces_[i].a) + "," + std::to_string(faces_[i].b) + "," + std::to_string(faces_[i].c) +
               ";" + (i + 1 < faces_.size() ? ",\n" : ";\n");
    out += "  }\n";
    out += "  MeshTextureCoords {\n   " + std::to_string(vertices_.size()) + ";\n";
    for (size_t i = 0; i < vertices_.size(); ++i)
        out += "   " + number(uvs[i].u) + ";" + number(uvs[i].v) + ";" + (i + 1 < vertices_.size() ? ",\n" : ";\n");
    out += "  }\n";
    out += "  MeshMaterialList {\n   " + std::to_string(written.size()) + ";\n   " + std::to_string(faces_.size()) + ";\n";
    for (size_t i = 0; i < faces_.size(); ++i)
        out += "   " + std::to_string(written_index[faces_[i].material]) + (i + 1 < faces_.size() ? ",\n" : ";\n");
    for (const Material& m : written) {
        out += "   Material {\n    " + number(m.color.r) + ";" + number(m.color.g) + ";" + number(m.color.b) + ";" +
               number(m.color.a) + ";;\n    8.000000;\n    0.000000;0.000000;0.000000;;\n    0.000000;0.000000;0.000000;;\n";
        if (!m.texture.empty()) out += "    TextureFilename {\n     \"" + m.texture + "\";\n    }\n";
        out += "   }\n";
    }
    out += "  }\n }\n}\n";
    return out;
}

}  // namespace media
