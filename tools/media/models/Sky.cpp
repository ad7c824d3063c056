// The sky box (one cube model whose faces name bare face names), the face
// pictures of every sky, and the ground plane around the field.
#include <cmath>

#include "Models.h"
#include "Random.h"

namespace media {
namespace {

// One side of the unit cube seen from its centre: center + right * s + up * t, with s and t in
// [-1, 1], covers the whole face.
struct Face {
    const char* name;
    Vec3 center, right, up;  // as seen from inside the box
};
// Each face's picture is upright for a viewer inside the cube.
const Face faces[6] = {
    {"front", {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},   {"back", {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    {"right", {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  {"left", {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {"top", {0, 1, 0}, {1, 0, 0}, {0, 0, -1}},    {"bottom", {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
};

struct SkyLook {
    Color zenith, horizon, ground, cloud, cloud_shade, sun;
    // Need not be unit length, because sky_color normalizes it.
    Vec3 sun_direction;
    float cloud_cover;  // 0 none … 1 overcast
    bool stars;
};

// Cubic ease from 0 at a to 1 at b, clamped outside that span; e.g. (0, 0.25, 0.125) gives 0.5.
float smoothstep(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

Color sky_color(const SkyLook& look, Vec3 direction, std::uint32_t seed) {
    const Vec3 d = normalized(direction);
    const float elevation = d.y;
    Color c;
    // The exponent below 1 spreads the zenith colour quickly: at elevation 0.25 the zenith weight
    // is already about 0.47.
    if (elevation >= 0) c = mix(look.horizon, look.zenith, std::pow(elevation, 0.55f));
    else c = mix(look.horizon, look.ground, smoothstep(0.0f, 0.25f, -elevation));
    // Sun glow and disc.
    const float toward_sun = dot(d, normalized(look.sun_direction));
    // The glow falls with the 12th power of the cosine to the sun: 30° away it adds only about
    // 0.08 of the sun colour.
    c = mix(c, look.sun, 0.45f * std::pow(std::max(toward_sun, 0.0f), 12.0f));
    // A narrow ramp gives the disc a soft edge; at a cosine of 0.9992 or more the pixel is pure
    // sun colour.
    c = mix(c, look.sun, smoothstep(0.9985f, 0.9992f, toward_sun));
    if (look.stars && elevation > 0.05f) {
        // Directions are quantized to a 1/700 grid, so each star fills one grid cell. Only hash
        // values above 0.9975 show, brightening linearly up to 1.
        const float star = static_cast<float>(hash_noise(static_cast<int>(d.x * 700), static_cast<int>(d.y * 700),
                                                         static_cast<int>(d.z * 700), seed + 7));
        if (star > 0.9975f) c = mix(c, rgb(0xFFFFFF), (star - 0.9975f) / 0.0025f);
    }
    if (elevation > 0.0f && look.cloud_cover > 0) {
        // Clouds on a flat layer above: far ones crowd toward the horizon.
        const float scale = 1.0f / (elevation + 0.12f);
        // Dividing by elevation + 0.12 projects onto a flat layer: straight up the scale is about
        // 0.89, but at elevation 0.05 it is about 5.9, so clouds shrink toward the horizon.
        const double x = d.x * scale * 0.7, z = d.z * scale * 0.7;
        const float n = static_cast<float>(fractal_noise(x, z, 0.5, 5, seed));
        // More cover lowers the density threshold: cover 0 uses 0.74–0.86, cover 0.6 uses
        // 0.56–0.68.
        const float density = smoothstep(0.74f - look.cloud_cover * 0.3f, 0.86f - look.cloud_cover * 0.3f, n);
        const float shade = static_cast<float>(fractal_noise(x + 0.35, z - 0.25, 0.5, 4, seed));
        const Color cloud = mix(look.cloud, look.cloud_shade, smoothstep(0.45f, 0.75f, shade));
        // Clouds fade out over the lowest 0.12 of elevation, so they never cut sharply at the
        // horizon.
        c = mix(c, cloud, density * smoothstep(0.0f, 0.12f, elevation));
    }
    return c;
}

void make_sky(const ModelFolder& out, const std::string& name, const SkyLook& look, std::uint32_t seed) {
    const int size = 512;
    for (const Face& f : faces) {
        Image image(size, size);
        image.map([&](int x, int y, const Color&) {
            // Maps pixel centres into [-1, 1]; t is flipped so row 0 lies along the face's up
            // edge.
            const float s = (x + 0.5f) / size * 2 - 1, t = 1 - (y + 0.5f) / size * 2;
            return sky_color(look, f.center + f.right * s + f.up * t, seed);
        });
        out.picture(name + "-" + f.name + ".png", image);
    }
}

MeshBuilder sky_box() {
    // ±100 model units: ±1000 once scaled by 10, well inside the far plane.
    MeshBuilder m(false);
    const float r = 100;
    for (const Face& f : faces) {
        const int material = m.material(rgb(0xFFFFFF), f.name);
        const Vec3 c = f.center * r, right = f.right * r, up = f.up * r;
        // The corners run top-left, top-right, bottom-right, bottom-left with matching UVs, so
        // picture row 0 sits at the top. The normal −center faces inward, toward the viewer.
        m.quad(c + up - right, c + up + right, c - up + right, c - up - right, {0, 0}, {1, 0}, {1, 1}, {0, 1}, material,
               f.center * -1.0f);
    }
    return m;
}

Image field_picture() {
    // Light paving of the 1000 × 1000 field, one repeat every 10 units.
    Image image(128, 128);
    image.map([](int x, int y, const Color&) {
        // The noise tiles every 16 units, which is 128 px divided by 8, so the picture repeats
        // without seams; brightness varies by about ±7.5%.
        const float n = static_cast<float>(tiling_noise(x / 8.0, y / 8.0, 16, 3, 91)) - 0.5f;
        Color c = scaled(rgb(0xCFC8BC), 1.0f + n * 0.15f);
        if (x % 32 == 0 || y % 32 == 0) c = scaled(c, 0.85f);
        return c;
    });
    return image;
}

MeshBuilder ground() {
    // Drawn at the field's centre: the field spans ±500, the meadow beyond it
    // reaches ±3000.
    MeshBuilder m(false);
    const int field = m.material(rgb(0xFFFFFF), "field.png");
    const int meadow = m.material(rgb(0xFFFFFF), "meadow.png");
    auto flat = [&](float x0, float z0, float x1, float z1, int material, float repeat) {
        // UV is the world coordinate divided by repeat with z negated, so each picture tiles every
        // `repeat` units across the plane.
        m.quad({x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}, {x0, 0, z0}, {x0 / repeat, -z1 / repeat}, {x1 / repeat, -z1 / repeat},
               {x1 / repeat, -z0 / repeat}, {x0 / repeat, -z0 / repeat}, material, {0, 1, 0});
    };
    flat(-500, -500, 500, 500, field, 10);
    // The four meadow strips (two full-width bands and two side pieces) cover the ring around the
    // field without overlapping it.
    flat(-3000, -3000, 3000, -500, meadow, 16);
    flat(-3000, 500, 3000, 3000, meadow, 16);
    flat(-3000, -500, -500, 500, meadow, 16);
    flat(500, -500, 3000, 500, meadow, 16);
    return m;
}

Image meadow_picture() {
    Image image(128, 128);
    image.map([](int x, int y, const Color&) {
        const float n = static_cast<float>(tiling_noise(x / 8.0, y / 8.0, 16, 4, 97));
        return mix(rgb(0x4FA845), rgb(0x9AD46E), n);
    });
    return image;
}

}  // namespace

void make_sky_models(const ModelFolder& out) {
    out.model("sky-box", sky_box());
    // 1: a clear morning, 2: a sunset, 3: a bright day with clouds (the
    // default sky), 4: a starry night.
    make_sky(out, "sky-box-1", {rgb(0x5AA9E6), rgb(0xE3F4FF), rgb(0xB9D7C9), rgb(0xFFFFFF), rgb(0xD6E4F0), rgb(0xFFF7D6),
                                {-0.6f, 0.35f, 0.7f}, 0.35f, false}, 201);
    make_sky(out, "sky-box-2", {rgb(0x3D3B8E), rgb(0xFF9F5A), rgb(0x6B4E71), rgb(0xFFC9A3), rgb(0xB5687F), rgb(0xFFE08A),
                                {0.3f, 0.08f, 1.0f}, 0.5f, false}, 202);
    make_sky(out, "sky-box-3", {rgb(0x2F80ED), rgb(0xBFE6FF), rgb(0xA8D5BA), rgb(0xFFFFFF), rgb(0xC9D6E3), rgb(0xFFFBE6),
                                {0.4f, 0.6f, 0.7f}, 0.6f, false}, 203);
    make_sky(out, "sky-box-4", {rgb(0x070B24), rgb(0x23305E), rgb(0x141A33), rgb(0x4A5480), rgb(0x2A3158), rgb(0xF5F3CE),
                                {-0.5f, 0.45f, 0.6f}, 0.25f, true}, 204);
    out.model("ground", ground());
    out.picture("field.png", field_picture());
    out.picture("meadow.png", meadow_picture());
}

}  // namespace media
