/*
 * Builds low-detail meshes for distant city pieces, each from one small picture with its light
 * painted in and one material that points at that picture. Each public function first paints its
 * picture and writes it under a name, then builds a mesh whose single material names that same
 * file, so the two names must stay in step. Region turns a pixel rectangle into texture
 * coordinates, quad stretches a region over four corners, and walled_box and ground are built from
 * quad. Faces choose a lit or a shaded region by comparing their normal with the fixed sun
 * direction.
 */
#include "FarMeshes.h"

#include <cmath>

#include "Random.h"

namespace media {
namespace {

// Scales world units into model coordinates: a 10-unit ground square spans 1.0, and a building of
// height 40 reaches 4.0.
constexpr float unit = 0.1f;  // one world unit in model units
// Used only to choose between lit and shaded regions. Normalized it is about (0.315, 0.81,
// −0.495), so walls facing +x or −z count as lit and walls facing −x or +z as shaded.
const Vec3 sun = normalized({0.35f, 0.9f, -0.55f});

// A rectangle of the picture in texture coordinates, kept half a texel
// inside its pixels so that neighbours do not bleed in.
struct Region {
    float u0, v0, u1, v1;
};
// Example: region(0, 0, 32, 512, 128, 512) gives u from 0.5/128 ≈ 0.0039 to 31.5/128 ≈ 0.246, and
// v from about 0.001 to 511.5/512 ≈ 0.999.
Region region(int left, int top, int right, int bottom, int width, int height) {
    return {(left + 0.5f) / width, (top + 0.5f) / height, (right - 0.5f) / width, (bottom - 0.5f) / height};
}

void quad(MeshBuilder& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, const Region& r, int material, Vec3 outward) {
    // Corner a takes the region's top-left (u0, v0), and b, c and d go round clockwise in the
    // picture; callers list the two upper corners first so the top of the picture lands at the top
    // of a wall.
    m.quad(a, b, c, d, {r.u0, r.v0}, {r.u1, r.v0}, {r.u1, r.v1}, {r.u0, r.v1}, material, outward);
}

// Four walls and a roof; each wall takes the lit or the shaded region by how
// it faces the sun.
void walled_box(MeshBuilder& m, Vec3 l, Vec3 h, const Region& lit, const Region& shaded, const Region& top, int material) {
    // Any positive dot product counts as lit, so each of the four axis-aligned walls falls to one
    // side. The box has no floor face.
    auto wall = [&](Vec3 n) { return dot(n, sun) > 0 ? lit : shaded; };
    quad(m, {l.x, h.y, h.z}, {l.x, h.y, l.z}, {l.x, l.y, l.z}, {l.x, l.y, h.z}, wall({-1, 0, 0}), material, {-1, 0, 0});
    quad(m, {h.x, h.y, l.z}, {h.x, h.y, h.z}, {h.x, l.y, h.z}, {h.x, l.y, l.z}, wall({1, 0, 0}), material, {1, 0, 0});
    quad(m, {l.x, h.y, l.z}, {h.x, h.y, l.z}, {h.x, l.y, l.z}, {l.x, l.y, l.z}, wall({0, 0, -1}), material, {0, 0, -1});
    quad(m, {h.x, h.y, h.z}, {l.x, h.y, h.z}, {l.x, l.y, h.z}, {h.x, l.y, h.z}, wall({0, 0, 1}), material, {0, 0, 1});
    // The roof faces +y and takes its own region whatever the sun does.
    quad(m, {l.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, l.z}, {l.x, h.y, l.z}, top, material, {0, 1, 0});
}

void ground(MeshBuilder& m, const Region& r, int material) {
    // Covers x and z from 0 to 10 units (0 to 1.0 in the model), raised 0.015 units above y = 0.
    // Corner (0, 10) gets the picture's top-left, so u grows with x and v grows toward −z.
    quad(m, {0, 0.015f * unit, 10 * unit}, {10 * unit, 0.015f * unit, 10 * unit}, {10 * unit, 0.015f * unit, 0},
         {0, 0.015f * unit, 0}, r, material, {0, 1, 0});
}

// A whole side of a tower, all floors, with the given light.
void paint_facade(Image& image, int left, int width, int height_units, Color wall, Color frame, Color glass, float light) {
    // Integer division: each floor stands for 5 height units. For a height of 40, floors = 8 and
    // floor_px = 512 / 8 = 64; since a wall quad spans the whole picture height, each painted
    // floor covers exactly 5 units of wall.
    const int floors = height_units / 5;
    const float floor_px = float(image.height()) / floors;
    // The wall colour fills the whole column first; frames and glass are painted over it.
    image.fill_rect(left, 0, left + width, image.height(), scaled(wall, light));
    for (int f = 0; f < floors; ++f) {
        const float top = f * floor_px;
        for (int k = 0; k < 4; ++k) {
            // Four windows per floor, one per quarter of the column. With width 32 the quarters
            // are 8 px wide and the windows run from 1.5 to 6.5, 9.5 to 14.5, and so on, leaving
            // wall between them.
            const float x0 = left + 1.5f + k * width / 4.0f, x1 = x0 + width / 4.0f - 3;
            // The frame is drawn half a pixel wider and slightly taller (16–82 % of the floor
            // against 20–78 %) before the glass, so a thin border stays visible round each pane.
            image.fill_rect(x0 - 0.5f, top + floor_px * 0.16f, x1 + 0.5f, top + floor_px * 0.82f, scaled(frame, light));
            image.fill_rect(x0, top + floor_px * 0.2f, x1, top + floor_px * 0.78f, scaled(glass, light));
        }
    }
}

}  // namespace

// Builds an 8 × 8-unit tower of the given height with a 2 × 2 × 3-unit hut on its roof at 5–7 in x
// and z, standing on the 10 × 10 ground; wall, frame and glass are colours passed to rgb.
void make_far_building(const ModelFolder& out, const std::string& name, int height, int wall, int frame, int glass) {
    // Picture, 128 × 512: lit façade, shaded façade, roof and hut, pavement.
    const int w = 128, h = 512;
    Image image(w, h);
    // The light factors 0.93 and 0.72 are baked into the two façade columns; walled_box later puts
    // the first on sunward walls and the second on the others.
    paint_facade(image, 0, 32, height, rgb(wall), rgb(frame), rgb(glass), 0.93f);
    paint_facade(image, 32, 32, height, rgb(wall), rgb(frame), rgb(glass), 0.72f);
    image.fill_rect(64, 0, 96, 128, rgb(0xC9C3B6));                      // roof
    // The hut walls reuse the wall colour darkened by 0.85 on top of the same two light factors,
    // so they follow the same lit and shaded split.
    image.fill_rect(64, 128, 96, 256, scaled(rgb(wall), 0.85f * 0.93f));  // hut, lit
    image.fill_rect(64, 256, 96, 384, scaled(rgb(wall), 0.85f * 0.72f));  // hut, shaded
    image.fill_rect(96, 0, 128, 128, rgb(0xD9D4CC));                     // pavement
    // Only the block at 64–96 × 384–512 is still unpainted at this point.
    image.fill_unused();
    out.picture(name + "-far.png", image);

    MeshBuilder m(false);
    // The texture name must match the file written just above.
    const int material = m.material(rgb(0xFFFFFF), name + "-far.png");
    const float top = height * unit;
    ground(m, region(96, 0, 128, 128, w, h), material);
    // A tower box from the origin, 8 units square and height × unit tall; each wall stretches the
    // full 512-pixel façade column, every floor included.
    walled_box(m, {0, 0, 0}, {8 * unit, top, 8 * unit}, region(0, 0, 32, h, w, h), region(32, 0, 64, h, w, h),
               region(64, 0, 96, 128, w, h), material);
    // The hut sits on the roof, from top to top + 0.3, and its own roof reuses the tower roof's
    // region.
    walled_box(m, {5 * unit, top, 5 * unit}, {7 * unit, top + 3 * unit, 7 * unit}, region(64, 128, 96, 256, w, h),
               region(64, 256, 96, 384, w, h), region(64, 0, 96, 128, w, h), material);
    out.model(name + "-far", m);
}

// body holds x0, z0, x1, z1 of the footprint in world units; walls rise to wall_height and the
// ridge to ridge_height, and ridge_along_x picks which two ends carry the gables.
void make_far_house(const ModelFolder& out, const std::string& name, bool ridge_along_x, float wall_height,
                    float ridge_height, float body[4], int wall, int roof) {
    // Picture, 64 × 64 in 16-pixel cells: lawn; walls lit and shaded with a
    // window; roof lit and shaded.
    const int size = 64;
    Image image(size, size);
    // Cells: lawn at (0, 0), lit wall at (16, 0), shaded wall at (32, 0), lit roof at (0, 16) and
    // shaded roof at (0, 32).
    image.fill_rect(0, 0, 16, 16, rgb(0x6CC04A));
    for (int k = 0; k < 2; ++k) {
        // k = 0 paints the lit cells with 0.93 and a roof factor of 1.0; k = 1 paints the shaded
        // cells with 0.72 and a roof factor of 0.78.
        const float light = k ? 0.72f : 0.93f, left = 16.0f + 16 * k;
        image.fill_rect(left, 0, left + 16, 16, scaled(rgb(wall), light));
        // Two 4 × 6-pixel windows per wall cell; each whole cell is stretched over a wall, so the
        // windows widen with it.
        image.fill_rect(left + 3, 4, left + 7, 10, scaled(rgb(0x9FD3F0), light));
        image.fill_rect(left + 9, 4, left + 13, 10, scaled(rgb(0x9FD3F0), light));
        image.fill_rect(0, 16.0f + 16 * k, 16, 32.0f + 16 * k, scaled(rgb(roof), k ? 0.78f : 1.0f));
    }
    image.fill_unused();
    out.picture(name + "-far.png", image);

    MeshBuilder m(false);
    const int material = m.material(rgb(0xFFFFFF), name + "-far.png");
    const Region lawn = region(0, 0, 16, 16, size, size), lit = region(16, 0, 32, 16, size, size),
                 shaded = region(32, 0, 48, 16, size, size), roof_lit = region(0, 16, 16, 32, size, size),
                 roof_shaded = region(0, 32, 16, 48, size, size);
    ground(m, lawn, material);
    const float x0 = body[0] * unit, z0 = body[1] * unit, x1 = body[2] * unit, z1 = body[3] * unit;
    const float wall_top = wall_height * unit, ridge = ridge_height * unit;
    // The box's flat top takes the lawn cell; when ridge_height is above wall_height it lies under
    // the two roof planes.
    walled_box(m, {x0, 0, z0}, {x1, wall_top, z1}, lit, shaded, lawn, material);
    // Unlike walled_box, this normalizes the normal and needs more than 0.6. For the roof planes,
    // (0, 1, −1) scores about 0.92 and (1, 1, 0) about 0.80, so they are lit, while (0, 1, 1)
    // scores about 0.22 and (−1, 1, 0) about 0.35, so they are shaded.
    auto pick = [&](Vec3 n, const Region& a, const Region& b) { return dot(normalized(n), sun) > 0.6f ? a : b; };
    if (ridge_along_x) {  // gables at ±x, roof planes toward ±z
        // The ridge runs along x, halfway between the two long walls.
        const float zm = (z0 + z1) / 2;
        const Region gable = pick({-1, 0, 0}, lit, shaded), gable2 = pick({1, 0, 0}, lit, shaded);
        // The gable's base corners take the bottom edge of the cell, and its apex takes the cell's
        // top-left corner.
        m.triangle({x0, wall_top, z0}, {x0, wall_top, z1}, {x0, ridge, zm}, {gable.u0, gable.v1}, {gable.u1, gable.v1},
                   {gable.u0, gable.v0}, material, {-1, 0, 0});
        m.triangle({x1, wall_top, z0}, {x1, wall_top, z1}, {x1, ridge, zm}, {gable2.u0, gable2.v1}, {gable2.u1, gable2.v1},
                   {gable2.u0, gable2.v0}, material, {1, 0, 0});
        // Each roof plane runs from the ridge (the picture's top edge) down to one eave (its
        // bottom edge); the second plane lists the ridge ends in reverse so that both face
        // outward.
        quad(m, {x0, ridge, zm}, {x1, ridge, zm}, {x1, wall_top, z0}, {x0, wall_top, z0}, pick({0, 1, -1}, roof_lit, roof_shaded),
             material, {0, 1, -1});
        quad(m, {x1, ridge, zm}, {x0, ridge, zm}, {x0, wall_top, z1}, {x1, wall_top, z1}, pick({0, 1, 1}, roof_lit, roof_shaded),
             material, {0, 1, 1});
    } else {  // gables at ±z, roof planes toward ±x
        // Mirror of the other branch: the ridge runs along z, halfway between x0 and x1.
        const float xm = (x0 + x1) / 2;
        const Region gable = pick({0, 0, -1}, lit, shaded), gable2 = pick({0, 0, 1}, lit, shaded);
        m.triangle({x0, wall_top, z0}, {x1, wall_top, z0}, {xm, ridge, z0}, {gable.u0, gable.v1}, {gable.u1, gable.v1},
                   {gable.u0, gable.v0}, material, {0, 0, -1});
        m.triangle({x0, wall_top, z1}, {x1, wall_top, z1}, {xm, ridge, z1}, {gable2.u0, gable2.v1}, {gable2.u1, gable2.v1},
                   {gable2.u0, gable2.v0}, material, {0, 0, 1});
        quad(m, {xm, ridge, z1}, {xm, ridge, z0}, {x0, wall_top, z0}, {x0, wall_top, z1}, pick({-1, 1, 0}, roof_lit, roof_shaded),
             material, {-1, 1, 0});
        quad(m, {xm, ridge, z0}, {xm, ridge, z1}, {x1, wall_top, z1}, {x1, wall_top, z0}, pick({1, 1, 0}, roof_lit, roof_shaded),
             material, {1, 1, 0});
    }
    out.model(name + "-far", m);
}

// Paints a 10 × 10-unit park at 12.8 pixels per unit (128 pixels over 10 units) and lays the whole
// picture over the ground quad.
void make_far_park(const ModelFolder& out) {
    // The park seen from above, on one quad.
    Image image(128, 128);
    image.map([](int x, int y, const Color&) {
        // The noise at x/6, y/6 blends between two greens.
        const float n = static_cast<float>(tiling_noise(x / 6.0, y / 6.0, 21, 2, 33));
        return mix(rgb(0x5DB54B), rgb(0x7CC95A), n);
    });
    // Picture y grows toward −z: world z = 10 − y / 12.8.
    auto px = [](float world) { return world * 12.8f; };
    // Example: py(7.5) = 2.5 × 12.8 = 32, and px(7.5) = 96.
    auto py = [](float world) { return (10 - world) * 12.8f; };
    // Paths 1.4 units wide, centred on 5: px(4.3) ≈ 55.0 to px(5.7) ≈ 73.0 gives the path running
    // along z, and the next rectangle crosses it along x.
    image.fill_rect(px(4.3f), 0, px(5.7f), 128, rgb(0xE3D5B8));
    // py flips the order, so py(5.7) ≈ 55.0 is the smaller edge and goes first.
    image.fill_rect(0, py(5.7f), 128, py(4.3f), rgb(0xE3D5B8));
    // A pond centred at world (7.5, 7.5), which is pixel (96, 32), with a radius of 1.6 units ≈
    // 20.5 px.
    image.fill_circle(px(7.5f), py(7.5f), 1.6f * 12.8f, rgb(0x5DADE2));
    // Each row holds world x, world z and a size; the crown radius is 1.1 × size units.
    const float trees[3][3] = {{2, 2, 1.2f}, {2.2f, 7.6f, 1.0f}, {7.8f, 2.2f, 1.3f}};
    for (const auto& t : trees) {
        // The shadow goes first, 2 px down-right and a quarter opaque, then the crown, then a
        // smaller highlight 3 px up-left at 0.6 × size.
        image.fill_circle(px(t[0]) + 2, py(t[1]) + 2, 1.1f * t[2] * 12.8f, {0, 0, 0, 0.25f});
        image.fill_circle(px(t[0]), py(t[1]), 1.1f * t[2] * 12.8f, rgb(0x2E8B3E));
        image.fill_circle(px(t[0]) - 3, py(t[1]) - 3, 0.6f * t[2] * 12.8f, rgb(0x58B34F));
    }
    out.picture("park-far.png", image);
    MeshBuilder m(false);
    // Region {0, 0, 1, 1} uses the picture edge to edge, with no half-texel inset.
    ground(m, {0, 0, 1, 1}, m.material(rgb(0xFFFFFF), "park-far.png"));
    out.model("park-far", m);
}

}  // namespace media
