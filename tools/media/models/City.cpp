// The city pieces: near and far meshes at one tenth of world size (the game
// draws them scaled by 10), their pictures, and their grid-data files.
// A piece's corner is its origin; it covers +x and +z from there, one cell a
// world unit, and its grid-data heights match the mesh.
#include <cmath>
#include <functional>
#include <sstream>
#include <tuple>

#include "FarMeshes.h"
#include "Models.h"
#include "Random.h"
#include "Shapes.h"

namespace media {
namespace {

constexpr float unit = 0.1f;  // one world unit in model units

// --- pictures -------------------------------------------------------------

Color grain(const Color& c, int x, int y, float amount, std::uint32_t seed, int period = 128) {
    const float n = static_cast<float>(tiling_noise(x / 8.0, y / 8.0, period / 8, 3, seed)) - 0.5f;
    return scaled(c, 1.0f + n * amount);
}

// One repeat of a façade: 4 units wide and 5 tall, two windows on one floor.
Image facade_picture(int wall_hex, int frame_hex, int glass_hex, std::uint32_t seed) {
    Image image(128, 128);
    image.map([&](int x, int y, const Color&) { return grain(rgb(wall_hex), x, y, 0.12f, seed); });
    image.fill_rect(0, 120, 128, 128, scaled(rgb(wall_hex), 0.8f));  // the floor band
    for (int k = 0; k < 2; ++k) {
        const float left = 10 + 64.0f * k, right = left + 44, top = 22, bottom = 100;
        image.fill_rect(left - 4, top - 4, right + 4, bottom + 6, rgb(frame_hex));
        image.paint_shape(left, top, right, bottom,
                          [&](float px, float py) { return round_rect_distance(px, py, left, top, right, bottom, 0); },
                          [&](float px, float py) {
                              const float t = (py - top) / (bottom - top);
                              Color glass = mix(scaled(rgb(glass_hex), 1.25f), scaled(rgb(glass_hex), 0.75f), t);
                              // A diagonal reflection.
                              if (std::fabs((px - left) - (py - top) * 0.6f - 10) < 5) glass = mix(glass, rgb(0xFFFFFF), 0.5f);
                              return glass;
                          });
        image.fill_rect(left + 20, top, left + 24, bottom, rgb(frame_hex));
        image.fill_rect(left - 6, bottom + 4, right + 6, bottom + 9, scaled(rgb(frame_hex), 0.85f));
    }
    return image;
}

Image roof_picture() {
    Image image(128, 128);
    image.map([](int x, int y, const Color&) {
        Color c = grain(rgb(0xC9C3B6), x, y, 0.2f, 11);
        if (x % 32 < 2 || y % 32 < 2) c = scaled(c, 0.82f);
        return c;
    });
    return image;
}

Image sidewalk_picture() {
    Image image(64, 64);
    image.map([](int x, int y, const Color&) {
        Color c = grain(rgb(0xD9D4CC), x, y, 0.15f, 21, 64);
        if (x % 32 < 1 || y % 32 < 1 || x % 32 == 31 || y % 32 == 31) c = scaled(c, 0.75f);
        return c;
    });
    return image;
}

Image grass_picture() {
    Image image(64, 64);
    image.map([](int x, int y, const Color&) {
        const float n = static_cast<float>(tiling_noise(x / 4.0, y / 4.0, 16, 3, 31));
        return mix(rgb(0x5DB54B), rgb(0x8BD46B), n);
    });
    return image;
}

Color asphalt(int x, int y) { return grain(rgb(0x55585E), x, y, 0.25f, 41, 256); }

// A crossing: 10 × 10 units, lanes both ways, crosswalks at the four sides.
Image road_picture() {
    Image image(256, 256);
    image.map([](int x, int y, const Color&) { return asphalt(x, y); });
    const Color white = rgb(0xF5F5F0), yellow = rgb(0xFFCC33);
    // Crosswalk stripes near each side.
    for (int k = 0; k < 7; ++k) {
        const float a = 70 + k * 18.0f;
        image.fill_rect(a, 4, a + 9, 36, white);
        image.fill_rect(a, 220, a + 9, 252, white);
        image.fill_rect(4, a, 36, a + 9, white);
        image.fill_rect(220, a, 252, a + 9, white);
    }
    // Centre lines, broken across the crossing.
    image.fill_rect(124, 44, 132, 62, yellow);
    image.fill_rect(124, 194, 132, 212, yellow);
    image.fill_rect(44, 124, 62, 132, yellow);
    image.fill_rect(194, 124, 212, 132, yellow);
    // Stop lines.
    image.fill_rect(66, 40, 124, 45, white);
    image.fill_rect(132, 211, 190, 216, white);
    image.fill_rect(40, 132, 45, 190, white);
    image.fill_rect(211, 66, 216, 124, white);
    return image;
}

// A quarter turn: the lane runs from the −z side round to the −x side.
Image road_curve_picture() {
    Image image(256, 256);
    image.map([](int x, int y, const Color&) {
        // Picture y grows toward −z; the turn's centre is the corner (0, 0) in
        // world terms, which is the picture's bottom-left.
        const float r = std::hypot(static_cast<float>(x), 256.0f - y);
        if (r > 250) return grain(rgb(0x5DB54B), x, y, 0.3f, 51, 256);
        if (r > 238) return rgb(0xD9D4CC);
        if (r < 6) return rgb(0xD9D4CC);
        Color c = asphalt(x, y);
        const float angle = std::atan2(256.0f - y, static_cast<float>(x));
        if (std::fabs(r - 128) < 3 && std::fmod(angle * 128 / 18.0f + 100, 2.0f) < 1.1f) c = rgb(0xFFCC33);
        if (std::fabs(r - 232) < 2.5f || std::fabs(r - 22) < 2.5f) c = rgb(0xF5F5F0);
        return c;
    });
    return image;
}

// A whole house side: 6 units wide and 4 tall; a door on the front only.
Image house_wall_picture(bool door, int wall_hex = 0xFFF1D6) {
    Image image(128, 128);
    image.map([&](int x, int y, const Color&) {
        Color c = grain(rgb(wall_hex), x, y, 0.1f, 61);
        if (y % 16 == 0) c = scaled(c, 0.93f);
        return c;
    });
    auto window = [&](float cx, float cy) {
        image.fill_rect(cx - 15, cy - 22, cx + 15, cy + 22, rgb(0x6B4226));
        image.fill_rect(cx - 12, cy - 19, cx + 12, cy + 19, rgb(0x9FD3F0));
        image.fill_rect(cx - 1.5f, cy - 19, cx + 1.5f, cy + 19, rgb(0x6B4226));
        image.fill_rect(cx - 12, cy - 1.5f, cx + 12, cy + 1.5f, rgb(0x6B4226));
        image.fill_rect(cx - 26, cy - 22, cx - 15, cy + 22, rgb(0x3B8EA5));  // shutters
        image.fill_rect(cx + 15, cy - 22, cx + 26, cy + 22, rgb(0x3B8EA5));
    };
    if (door) {
        window(30, 56);
        window(98, 56);
        image.fill_round_rect(50, 62, 78, 128, 6, rgb(0xB5523B));
        image.fill_circle(72, 98, 2.5f, rgb(0xFFD23F));
    } else {
        window(64, 56);
    }
    image.fill_rect(0, 118, 128, 128, rgb(0xB8A68A));  // the plinth
    return image;
}

Image house_roof_picture(int tile_hex = 0xD1495B) {
    Image image(64, 64);
    image.map([&](int x, int y, const Color&) {
        const int row = y / 8;
        const int shifted = (x + (row % 2) * 8) % 16;
        Color c = grain(rgb(tile_hex), x, y, 0.15f, 71, 64);
        if (y % 8 >= 6 || shifted < 1) c = scaled(c, 0.72f);
        return c;
    });
    return image;
}

Image leaves_picture() {
    Image image(64, 64);
    image.map([](int x, int y, const Color&) {
        const float n = static_cast<float>(tiling_noise(x / 6.0, y / 6.0, 10, 3, 81));
        return mix(rgb(0x2E8B3E), rgb(0x7CC95A), n);
    });
    return image;
}

// --- grid-data files ----------------------------------------------------------

std::string grid_data_text(const std::string& title, int width, int depth, const std::string& near, const std::string& far,
                           const std::function<int(int, int)>& height) {
    std::ostringstream text;
    text << "# " << title << "\n";
    text << "width " << width << "\n";
    text << "depth " << depth << "\n";
    text << "mesh 0 " << near << "\n";
    if (!far.empty()) text << "mesh 1 " << far << "\n";
    text << "height\n";
    for (int z = depth - 1; z >= 0; --z) {
        for (int x = 0; x < width; ++x) text << (x ? " " : "") << height(x, z);
        text << "\n";
    }
    return text.str();
}

// --- pieces ---------------------------------------------------------------------

void ground_slab(MeshBuilder& m, int material, float texture_scale) {
    const int top_only[6] = {-1, -1, -1, material, -1, -1};
    m.box({0, 0, 0}, {10 * unit, 0.015f * unit, 10 * unit}, top_only, texture_scale);
}

// A flat frame `width` wide round the square low … high at height y, facing
// `outward` (up or down): the ledge a cornice shows beyond the wall it hugs.
void ring_around(MeshBuilder& m, float y, float low, float high, float width, int material, Vec3 outward) {
    const float l = low - width, h = high + width;
    auto flat = [&](float x0, float z0, float x1, float z1) {
        m.quad({x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}, {0, 0}, {1, 0}, {1, 1}, {0, 1}, material, outward);
    };
    flat(l, l, h, low);    // −z
    flat(l, high, h, h);   // +z
    flat(l, low, low, high);   // −x
    flat(high, low, h, high);  // +x
}

// A tower of `height` units on the cells 0 … 7 of a 10 × 10 piece, with a
// pavement in the rest and a stair hut on the roof.
void make_building(const ModelFolder& out, const std::string& name, int height, int wall, int frame, int glass,
                   std::uint32_t seed) {
    out.picture(name + ".png", facade_picture(wall, frame, glass, seed));
    {
        MeshBuilder m;
        const int facade = m.material(rgb(0xFFFFFF), name + ".png");
        const int roof = m.material(rgb(0xFFFFFF), "roof.png");
        const int pavement = m.material(rgb(0xFFFFFF), "sidewalk.png");
        ground_slab(m, pavement, 2 * unit);
        const float top = height * unit;
        const int sides[6] = {facade, facade, -1, roof, facade, facade};
        m.box({0, 0, 0}, {8 * unit, top, 8 * unit}, sides, 4 * unit, 5 * unit);
        // A cornice round the roof: its sides, and its top only where it
        // stands out of the tower; a top over the whole roof would lie in the
        // roof's plane and fight it for the depth buffer.
        const int cornice = m.material(scaled(rgb(frame), 0.9f));
        const float ledge = 0.02f * unit;
        const int rim[6] = {cornice, cornice, -1, -1, cornice, cornice};
        m.box({-ledge, top - 0.4f * unit, -ledge}, {8 * unit + ledge, top, 8 * unit + ledge}, rim);
        ring_around(m, top, 0, 8 * unit, ledge, cornice, {0, 1, 0});
        ring_around(m, top - 0.4f * unit, 0, 8 * unit, ledge, cornice, {0, -1, 0});
        // The stair hut has cells of its own, so the far mesh keeps it too.
        const int hut = m.material(scaled(rgb(wall), 0.85f));
        const int hut_sides[6] = {hut, hut, -1, roof, hut, hut};
        m.box({5 * unit, top, 5 * unit}, {7 * unit, top + 3 * unit, 7 * unit}, hut_sides, 2 * unit);
        {
            m.box({5.6f * unit, top, 4.98f * unit}, {6.4f * unit, top + 2.2f * unit, 5.0f * unit}, m.material(rgb(0x5A4636)));
            // A water tank on legs.
            m.cylinder({2 * unit, top + 1.2f * unit, 2 * unit}, 0.9f * unit, 1.6f * unit, 12, m.material(rgb(0x9AA5B1)),
                       m.material(rgb(0x7D8793)));
            for (int k = 0; k < 4; ++k) {
                const float dx = (k % 2 ? 0.6f : -0.6f) * unit, dz = (k / 2 ? 0.6f : -0.6f) * unit;
                rod(m, {2 * unit + dx, top, 2 * unit + dz}, {2 * unit + dx, top + 1.25f * unit, 2 * unit + dz}, 0.06f * unit,
                    m.material(rgb(0x5B6470)), 4);
            }
        }
        out.model(name, m);
    }
    make_far_building(out, name, height, wall, frame, glass);
    out.grid_data(name, grid_data_text(name + ": a tower of " + std::to_string(height) + " on 8 x 8 cells", 10, 10,
                                       name + ".x", name + "-far.x", [&](int x, int z) {
                                           if (x >= 5 && x <= 6 && z >= 5 && z <= 6) return height + 3;
                                           return x < 8 && z < 8 ? height : 0;
                                       }));
}

// A little house with a gabled roof on a lawn, and a tree.
void make_house(const ModelFolder& out) {
    out.picture("house-front.png", house_wall_picture(true));
    out.picture("house-side.png", house_wall_picture(false));
    out.picture("house-roof.png", house_roof_picture());
    out.picture("grass.png", grass_picture());
    out.picture("leaves.png", leaves_picture());
    {
        MeshBuilder m;
        const int lawn = m.material(rgb(0xFFFFFF), "grass.png");
        const int front = m.material(rgb(0xFFFFFF), "house-front.png");
        const int side = m.material(rgb(0xFFFFFF), "house-side.png");
        const int roof = m.material(rgb(0xFFFFFF), "house-roof.png");
        const int gable = m.material(rgb(0xFFE3B0));
        ground_slab(m, lawn, 2 * unit);
        // Body: x 2 … 8, z 2 … 7, walls 4 high; the door faces −z.
        const float x0 = 2 * unit, x1 = 8 * unit, z0 = 2 * unit, z1 = 7 * unit, wall = 4 * unit, ridge = 6.6f * unit;
        const int sides[6] = {side, side, -1, -1, front, front};
        m.box({x0, 0, z0}, {x1, wall, z1}, sides);
        // Gables at −x and +x, roof planes toward −z and +z with an overhang.
        const float zm = (z0 + z1) * 0.5f, o = 0.4f * unit;
        m.triangle({x0, wall, z0}, {x0, wall, z1}, {x0, ridge, zm}, {0, 1}, {1, 1}, {0.5f, 0}, gable, {-1, 0, 0});
        m.triangle({x1, wall, z0}, {x1, wall, z1}, {x1, ridge, zm}, {0, 1}, {1, 1}, {0.5f, 0}, gable, {1, 0, 0});
        const float drop = (ridge - wall) * o / (zm - z0);
        const float rx0 = x0 - o, rx1 = x1 + o;
        m.double_sided = true;
        m.quad({rx0, ridge, zm}, {rx1, ridge, zm}, {rx1, wall - drop, z0 - o}, {rx0, wall - drop, z0 - o}, {0, 0}, {3, 0},
               {3, 2}, {0, 2}, roof, {0, 1, -1});
        m.quad({rx1, ridge, zm}, {rx0, ridge, zm}, {rx0, wall - drop, z1 + o}, {rx1, wall - drop, z1 + o}, {0, 0}, {3, 0},
               {3, 2}, {0, 2}, roof, {0, 1, 1});
        m.double_sided = false;
        {
            m.box({6.2f * unit, 5.0f * unit, 4.9f * unit}, {6.9f * unit, 7.4f * unit, 5.6f * unit}, m.material(rgb(0xA44A3F)));
            // A step at the door and a path.
            m.box({4.4f * unit, 0, 1.6f * unit}, {5.6f * unit, 0.2f * unit, 2.0f * unit}, m.material(rgb(0xBDB6A8)));
            m.box({4.6f * unit, 0, 0}, {5.4f * unit, 0.05f * unit, 1.6f * unit}, m.material(rgb(0xD9D4CC)));
            // A tree in the corner of the lawn.
            m.cylinder({9 * unit, 0, 9 * unit}, 0.2f * unit, 2.2f * unit, 8, m.material(rgb(0x7A4E2D)), -1);
            const int leaves = m.material(rgb(0xFFFFFF), "leaves.png");
            m.sphere({9 * unit, 3.0f * unit, 9 * unit}, {1.0f * unit, 1.2f * unit, 1.0f * unit}, 12, 8, leaves);
            m.sphere({8.6f * unit, 2.4f * unit, 9.3f * unit}, {0.7f * unit, 0.7f * unit, 0.7f * unit}, 10, 6, leaves);
            // A low hedge along the front.
            m.box({0.3f * unit, 0, 0.3f * unit}, {4.2f * unit, 0.7f * unit, 0.8f * unit}, m.material(rgb(0x3F9B4A)));
            m.box({5.8f * unit, 0, 0.3f * unit}, {9.7f * unit, 0.7f * unit, 0.8f * unit}, m.material(rgb(0x3F9B4A)));
        }
        out.model("house-a", m);
    }
    float body[4] = {2, 2, 8, 7};
    make_far_house(out, "house-a", true, 4, 6.6f, body, 0xFFF1D6, 0xD1495B);
    out.grid_data("house-a", grid_data_text("house-a: a house of 6 x 5 cells with a gabled roof, on a lawn", 10, 10,
                                            "house-a.x", "house-a-far.x", [](int x, int z) {
                                                if (x < 2 || x > 7 || z < 2 || z > 6) return 0;
                                                static const int roof[5] = {4, 5, 6, 5, 4};
                                                return roof[z - 2];
                                            }));
}

void make_road(const ModelFolder& out, const std::string& name, const Image& picture) {
    out.picture(name + ".png", picture);
    MeshBuilder m;
    const int top_only[6] = {-1, -1, -1, m.material(rgb(0xFFFFFF), name + ".png"), -1, -1};
    m.box({0, 0, 0}, {10 * unit, 0.01f * unit, 10 * unit}, top_only);
    out.model(name, m);
    out.grid_data(name, grid_data_text(name + ": open road, 10 x 10 cells", 10, 10, name + ".x", "",
                                       [](int, int) { return 0; }));
}


// A taller house of two floors with a blue roof whose ridge runs along z.
void make_house_b(const ModelFolder& out) {
    out.picture("house-b-front.png", house_wall_picture(true, 0xDDEFF7));
    out.picture("house-b-side.png", house_wall_picture(false, 0xDDEFF7));
    out.picture("house-b-roof.png", house_roof_picture(0x3D6FB6));
    {
        MeshBuilder m;
        const int lawn = m.material(rgb(0xFFFFFF), "grass.png");
        const int front = m.material(rgb(0xFFFFFF), "house-b-front.png");
        const int side = m.material(rgb(0xFFFFFF), "house-b-side.png");
        const int roof = m.material(rgb(0xFFFFFF), "house-b-roof.png");
        const int gable = m.material(rgb(0xC9E4F0));
        ground_slab(m, lawn, 2 * unit);
        // Body: x 2 … 8, z 2 … 8, two floors of 3.5; the door faces −z.
        const float x0 = 2 * unit, x1 = 8 * unit, z0 = 2 * unit, z1 = 8 * unit, wall = 7 * unit, ridge = 10 * unit;
        for (int floor = 0; floor < 2; ++floor) {
            const float y0 = floor * 3.5f * unit, y1 = y0 + 3.5f * unit;
            const int face = floor == 0 ? front : side;
            const int sides[6] = {side, side, -1, -1, face, side};
            m.box({x0, y0, z0}, {x1, y1, z1}, sides);
        }
        m.box({x0 - 0.1f * unit, 3.4f * unit, z0 - 0.1f * unit}, {x1 + 0.1f * unit, 3.6f * unit, z1 + 0.1f * unit},
              m.material(rgb(0xFFFFFF)));
        // Gables at −z and +z, roof planes toward −x and +x.
        const float xm = (x0 + x1) * 0.5f, o = 0.4f * unit;
        m.triangle({x0, wall, z0}, {x1, wall, z0}, {xm, ridge, z0}, {0, 1}, {1, 1}, {0.5f, 0}, gable, {0, 0, -1});
        m.triangle({x0, wall, z1}, {x1, wall, z1}, {xm, ridge, z1}, {0, 1}, {1, 1}, {0.5f, 0}, gable, {0, 0, 1});
        const float drop = (ridge - wall) * o / (xm - x0);
        const float rz0 = z0 - o, rz1 = z1 + o;
        m.double_sided = true;
        m.quad({xm, ridge, rz1}, {xm, ridge, rz0}, {x0 - o, wall - drop, rz0}, {x0 - o, wall - drop, rz1}, {0, 0}, {3, 0},
               {3, 2}, {0, 2}, roof, {-1, 1, 0});
        m.quad({xm, ridge, rz0}, {xm, ridge, rz1}, {x1 + o, wall - drop, rz1}, {x1 + o, wall - drop, rz0}, {0, 0}, {3, 0},
               {3, 2}, {0, 2}, roof, {1, 1, 0});
        m.double_sided = false;
        {
            m.box({4.4f * unit, 0, 1.6f * unit}, {5.6f * unit, 0.2f * unit, 2.0f * unit}, m.material(rgb(0xBDB6A8)));
            m.box({4.6f * unit, 0, 0}, {5.4f * unit, 0.05f * unit, 1.6f * unit}, m.material(rgb(0xD9D4CC)));
            m.box({0.3f * unit, 0, 0.3f * unit}, {0.7f * unit, 1.0f * unit, 9.7f * unit}, m.material(rgb(0xF4F1DE)));  // a fence
            const int leaves = m.material(rgb(0xFFFFFF), "leaves.png");
            m.cylinder({9 * unit, 0, 1 * unit}, 0.2f * unit, 2.0f * unit, 8, m.material(rgb(0x7A4E2D)), -1);
            m.sphere({9 * unit, 2.8f * unit, 1 * unit}, {0.9f * unit, 1.1f * unit, 0.9f * unit}, 12, 8, leaves);
        }
        out.model("house-b", m);
    }
    float body[4] = {2, 2, 8, 8};
    make_far_house(out, "house-b", false, 7, 10, body, 0xDDEFF7, 0x3D6FB6);
    out.grid_data("house-b", grid_data_text("house-b: a two-floor house of 6 x 6 cells with a gabled roof, on a lawn", 10, 10,
                                            "house-b.x", "house-b-far.x", [](int x, int z) {
                                                if (x < 2 || x > 7 || z < 2 || z > 7) return 0;
                                                static const int roof[6] = {7, 8, 9, 9, 8, 7};
                                                return roof[x - 2];
                                            }));
}

// A small park: lawn, a path, a pond, trees and a bench, all open ground.
void make_park(const ModelFolder& out) {
    MeshBuilder m;
    const int lawn = m.material(rgb(0xFFFFFF), "grass.png");
    const int path = m.material(rgb(0xE3D5B8));
    const int water = m.material(rgb(0x5DADE2));
    const int trunk = m.material(rgb(0x7A4E2D));
    const int leaves = m.material(rgb(0xFFFFFF), "leaves.png");
    const int wood = m.material(rgb(0xB5793E));
    ground_slab(m, lawn, 2 * unit);
    // The paths cross without lying over each other at the crossing, and
    // have no bottoms: they stand on the lawn.
    const int paved[6] = {path, path, -1, path, path, path};
    m.box({4.3f * unit, 0, 0}, {5.7f * unit, 0.03f * unit, 10 * unit}, paved);
    m.box({0, 0, 4.3f * unit}, {4.3f * unit, 0.03f * unit, 5.7f * unit}, paved);
    m.box({5.7f * unit, 0, 4.3f * unit}, {10 * unit, 0.03f * unit, 5.7f * unit}, paved);
    m.cylinder({7.5f * unit, 0, 7.5f * unit}, 1.6f * unit, 0.04f * unit, 20, water, water);
    for (const auto& [x, z, size] : std::vector<std::tuple<float, float, float>>{{2, 2, 1.2f}, {2.2f, 7.6f, 1.0f}, {7.8f, 2.2f, 1.3f}}) {
        m.cylinder({x * unit, 0, z * unit}, 0.2f * unit, 2.2f * size * unit, 8, trunk, -1);
        m.sphere({x * unit, 3.0f * size * unit, z * unit}, {1.1f * size * unit, 1.3f * size * unit, 1.1f * size * unit}, 12, 8,
                 leaves);
    }
    m.box({5.9f * unit, 0.4f * unit, 3.0f * unit}, {6.4f * unit, 0.5f * unit, 4.0f * unit}, wood);  // a bench
    m.box({6.3f * unit, 0.5f * unit, 3.0f * unit}, {6.4f * unit, 0.9f * unit, 4.0f * unit}, wood);
    m.box({6.0f * unit, 0, 3.1f * unit}, {6.3f * unit, 0.4f * unit, 3.2f * unit}, trunk);
    m.box({6.0f * unit, 0, 3.8f * unit}, {6.3f * unit, 0.4f * unit, 3.9f * unit}, trunk);
    out.model("park", m);
    make_far_park(out);
    out.grid_data("park", grid_data_text("park: lawn, paths, a pond and trees, 10 x 10 cells of open ground", 10, 10,
                                         "park.x", "park-far.x", [](int, int) { return 0; }));
}

// A straight road along z with pavements at both sides.
Image road_straight_picture() {
    Image image(256, 256);
    image.map([](int x, int y, const Color&) {
        if (x < 46 || x >= 210) {
            Color c = grain(rgb(0xD9D4CC), x, y, 0.15f, 21, 256);
            if (y % 32 == 0 || (x % 32 == 0)) c = scaled(c, 0.8f);
            return c;
        }
        return asphalt(x, y);
    });
    image.fill_rect(46, 0, 50, 256, rgb(0xBDB6A8));  // kerbs
    image.fill_rect(206, 0, 210, 256, rgb(0xBDB6A8));
    for (int y = 8; y < 256; y += 64) image.fill_rect(125, static_cast<float>(y), 131, y + 36.0f, rgb(0xF5F5F0));
    return image;
}

}  // namespace

void make_city_models(const ModelFolder& out) {
    out.picture("roof.png", roof_picture());
    out.picture("sidewalk.png", sidewalk_picture());
    make_building(out, "building-50", 50, 0xF4A261, 0xFFF3E0, 0x5DADE2, 101);
    make_building(out, "building-100", 100, 0x8ECAE6, 0xFFFFFF, 0x2E86C1, 102);
    make_building(out, "building-200", 200, 0xF28FAD, 0xFFF0F5, 0x48C9B0, 103);
    make_building(out, "building-20", 20, 0xA8D5BA, 0xFFFFFF, 0x3A86FF, 104);
    make_building(out, "building-30", 30, 0xFFD166, 0xFFF8E1, 0x118AB2, 105);
    make_building(out, "building-70", 70, 0xB8B8FF, 0xF8F7FF, 0x6A4C93, 106);
    make_house(out);
    make_road(out, "road", road_picture());
    make_road(out, "road-curve", road_curve_picture());
    make_road(out, "road-straight", road_straight_picture());
    make_house_b(out);
    make_park(out);
}

}  // namespace media
