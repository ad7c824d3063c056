// The stage builder's blocks: stairs, low steps, lifted platforms, walls and
// springy pads, for the hand-made stages. Like the other city pieces they are
// at one tenth of world size with their corner at the origin.
//
// A cell's height is the top of a solid column standing on the ground, so a
// platform that a stage lifts with the "object" line's y is a column, not a
// floating slab: the meshes of the liftable pieces reach 255 units below
// their top, where the ground hides them whatever the lift.
#include <functional>
#include <sstream>

#include "Models.h"
#include "Random.h"

namespace media {
namespace {

constexpr float unit = 0.1f;   // one world unit in model units
constexpr float sunk = 255;    // how far a liftable piece reaches down

using CellFunction = std::function<int(int, int)>;

struct BlockLook {
    std::string top_picture;   // textured near top and side pictures
    std::string side_picture;
    int top_hex, side_hex;     // plain colours of the far mesh
};

Image tile_picture(int hex, int line_hex, std::uint32_t seed) {
    Image image(64, 64);
    image.map([&](int x, int y, const Color&) {
        const float n = static_cast<float>(tiling_noise(x / 8.0, y / 8.0, 8, 3, seed)) - 0.5f;
        Color c = scaled(rgb(hex), 1.0f + n * 0.12f);
        if (x % 32 < 2 || y % 32 < 2) c = rgb(line_hex);
        return c;
    });
    return image;
}

Image striped_side_picture(int hex, int band_hex, std::uint32_t seed) {
    Image image(64, 64);
    image.map([&](int x, int y, const Color&) {
        const float n = static_cast<float>(tiling_noise(x / 8.0, y / 8.0, 8, 3, seed)) - 0.5f;
        Color c = scaled(rgb(hex), 1.0f + n * 0.1f);
        if (y < 6) c = rgb(band_hex);  // a coloured rim along the top edge of every unit
        return c;
    });
    return image;
}

// Yellow and black chevrons round a red spring mark: the springy pad.
Image pad_picture() {
    Image image(64, 64);
    image.map([](int x, int y, const Color&) {
        const bool edge = x < 8 || y < 8 || x >= 56 || y >= 56;
        if (edge) return ((x + y) / 6) % 2 ? rgb(0x222222) : rgb(0xFFD23F);
        return rgb(0xFF6B6B);
    });
    for (int k = 0; k < 4; ++k) image.fill_rect(18, 18 + k * 8.0f, 46, 22 + k * 8.0f, rgb(0xFFFFFF));
    return image;
}

std::string grid_text(const std::string& title, int width, int depth, const std::string& name, const CellFunction& height,
                      const CellFunction& bound) {
    std::ostringstream text;
    text << "# " << title << "\n";
    text << "width " << width << "\ndepth " << depth << "\n";
    text << "mesh 0 " << name << ".x\nmesh 1 " << name << "-far.x\n";
    auto rows = [&](const char* key, const CellFunction& value) {
        text << key << "\n";
        for (int z = depth - 1; z >= 0; --z) {
            for (int x = 0; x < width; ++x) text << (x ? " " : "") << value(x, z);
            text << "\n";
        }
    };
    rows("height", height);
    if (bound) rows("bound", bound);
    return text.str();
}

// Builds the near and far meshes of a piece from its heights: one box per run
// of equal cells along x. `bottom` is where the columns start (0, or deep
// below for liftable pieces).
void block_meshes(const ModelFolder& out, const std::string& name, int width, int depth, const CellFunction& height,
                  float bottom, const BlockLook& look) {
    MeshBuilder near_mesh, far_mesh;
    const int top = near_mesh.material(rgb(0xFFFFFF), look.top_picture);
    const int side = near_mesh.material(rgb(0xFFFFFF), look.side_picture);
    const int far_top = far_mesh.material(rgb(look.top_hex));
    const int far_side = far_mesh.material(rgb(look.side_hex));
    for (int z = 0; z < depth; ++z) {
        for (int x = 0; x < width;) {
            const int h = height(x, z);
            int end = x + 1;
            while (end < width && height(end, z) == h) ++end;
            if (h > 0) {
                const Vec3 low{x * unit, bottom * unit, z * unit}, high{end * unit, h * unit, (z + 1) * unit};
                const int near_sides[6] = {side, side, -1, top, side, side};
                near_mesh.box(low, high, near_sides, 1 * unit);
                const int far_sides[6] = {far_side, far_side, -1, far_top, far_side, far_side};
                far_mesh.box(low, high, far_sides);
            }
            x = end;
        }
    }
    out.model(name, near_mesh);
    out.model(name + "-far", far_mesh);
}

void make_block(const ModelFolder& out, const std::string& name, const std::string& title, int width, int depth,
                const CellFunction& height, const CellFunction& bound, bool liftable, const BlockLook& look) {
    block_meshes(out, name, width, depth, height, liftable ? -sunk : 0, look);
    out.grid_data(name, grid_text(name + ": " + title, width, depth, name, height, bound));
}

}  // namespace

void make_block_models(const ModelFolder& out) {
    out.picture("block-top.png", tile_picture(0xE8E2D0, 0xB9B2A0, 201));
    out.picture("block-side.png", striped_side_picture(0xC9C1AE, 0x7FB3D5, 202));
    out.picture("stairs-top.png", tile_picture(0xF2C078, 0xC98E3A, 203));
    out.picture("stairs-side.png", striped_side_picture(0xE0A458, 0xF6E7C1, 204));
    out.picture("wall-side.png", striped_side_picture(0xB56576, 0xE56B6F, 205));
    out.picture("pad.png", pad_picture());
    const BlockLook block{"block-top.png", "block-side.png", 0xE8E2D0, 0xC9C1AE};
    const BlockLook stairs{"stairs-top.png", "stairs-side.png", 0xF2C078, 0xE0A458};
    const BlockLook wall{"block-top.png", "wall-side.png", 0xE8E2D0, 0xB56576};
    const BlockLook pad{"pad.png", "block-side.png", 0xFF6B6B, 0xC9C1AE};
    auto flat = [](int h) { return [h](int, int) { return h; }; };

    // Stairs along +z, 4 cells wide and 10 deep: one unit a row (walked up
    // from any side but the top), or two units a row (climbed facing up them).
    make_block(out, "stairs-1", "stairs rising 1 a row along z, 1 to 10", 4, 10, [](int, int z) { return z + 1; }, nullptr,
               false, stairs);
    make_block(out, "stairs-2", "stairs rising 2 a row along z, 2 to 20", 4, 10, [](int, int z) { return 2 * (z + 1); },
               nullptr, true, stairs);
    // Low steps of 4 x 4 cells.
    make_block(out, "step-1", "a low step of 4 x 4 cells, height 1", 4, 4, flat(1), nullptr, true, stairs);
    make_block(out, "step-2", "a step of 4 x 4 cells, height 2", 4, 4, flat(2), nullptr, true, stairs);
    // Platforms and walls of height 1, lifted to any height by the stage.
    make_block(out, "block-4", "a platform of 4 x 4 cells, height 1 (lift it with y)", 4, 4, flat(1), nullptr, true, block);
    make_block(out, "block-10", "a platform of 10 x 10 cells, height 1 (lift it with y)", 10, 10, flat(1), nullptr, true,
               block);
    make_block(out, "wall", "a wall of 10 x 1 cells, height 1 (lift it with y)", 10, 1, flat(1), nullptr, true, wall);
    // A springy pad: landing on it from a jump bounces the player higher.
    make_block(out, "pad", "a springy pad of 4 x 4 cells, height 1 (lift it with y)", 4, 4, flat(1), flat(1), true, pad);
}

}  // namespace media
