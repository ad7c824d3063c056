/*
 * Writes the small media tree that the game-play tests run the game on, into a temporary folder.
 * Models are text .x meshes built by Model from double-sided quads, pictures are PNGs written by
 * stb, and sounds are silent Ogg files; the shader and the font are copied in. write is the entry
 * point and expects a fresh folder. Colours are 0xAARRGGBB throughout, and red, green, blue and
 * near read the three colour channels and ignore alpha.
 */
#include "StageMedia.h"

#include <stb_image_write.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <vector>

#include "support/OggWriter.h"

namespace stage_media {

namespace {

using Point = std::array<float, 3>;

// A .x model built from quads, each drawn from both sides so the fixtures
// do not depend on the culling rule.
class Model {
public:
    // Each call appends a new entry, even for a colour already added, and returns its index, which
    // quad and face_materials_ then refer to.
    int material(std::uint32_t color, const std::string& texture = "") {
        materials_.push_back({color, texture});
        return static_cast<int>(materials_.size()) - 1;
    }
    // Corners top-left, top-right, bottom-left, bottom-right, as seen with
    // the texture upright.
    void quad(Point tl, Point tr, Point bl, Point br, int material) {
        // The quad's four points start at base; one uv is pushed per point, so uvs_ stays as long
        // as points_, which MeshTextureCoords needs.
        int base = static_cast<int>(points_.size());
        for (const Point& p : {tl, tr, bl, br}) points_.push_back(p);
        uvs_.push_back({0, 0});
        uvs_.push_back({1, 0});
        uvs_.push_back({0, 1});
        uvs_.push_back({1, 1});
        // Two triangles, then the same two with reversed winding. Each quad adds four faces and
        // four face_materials_ entries, which keeps that list parallel to faces_.
        for (std::array<int, 3> face : {std::array{0, 1, 2}, std::array{2, 1, 3}, std::array{0, 2, 1}, std::array{2, 3, 1}}) {
            faces_.push_back({base + face[0], base + face[1], base + face[2]});
            face_materials_.push_back(material);
        }
    }
    // Six quads, one per side, 24 points and 24 faces in all. Since every face is drawn from both
    // sides, the corners' winding does not matter for culling.
    void box(Point low, Point high, int material) {
        auto [x0, y0, z0] = low;
        auto [x1, y1, z1] = high;
        quad({x0, y1, z0}, {x1, y1, z0}, {x0, y0, z0}, {x1, y0, z0}, material);
        quad({x1, y1, z1}, {x0, y1, z1}, {x1, y0, z1}, {x0, y0, z1}, material);
        quad({x0, y1, z1}, {x0, y1, z0}, {x0, y0, z1}, {x0, y0, z0}, material);
        quad({x1, y1, z0}, {x1, y1, z1}, {x1, y0, z0}, {x1, y0, z1}, material);
        quad({x0, y1, z1}, {x1, y1, z1}, {x0, y1, z0}, {x1, y1, z0}, material);
        quad({x0, y0, z0}, {x1, y0, z0}, {x0, y0, z1}, {x1, y0, z1}, material);
    }
    // A flat square at height y, centred on the origin.
    void floor(float half, float y, int material) {
        // The top-left corner lies at +z, so with half 500 this is a 1000 × 1000 square on the x–z
        // plane.
        quad({-half, y, half}, {half, y, half}, {-half, y, -half}, {half, y, -half}, material);
    }

    // Serialises in the .x text layout: each list item ends with "," and the last one with ";", so
    // the last vertex reads "x;y;z;;".
    std::string text() const {
        std::ostringstream out;
        out << "xof 0303txt 0032\nMesh M {\n" << points_.size() << ";\n";
        for (size_t i = 0; i < points_.size(); ++i) {
            out << points_[i][0] << ";" << points_[i][1] << ";" << points_[i][2] << ";"
                << (i + 1 < points_.size() ? ",\n" : ";\n");
        }
        out << faces_.size() << ";\n";
        for (size_t i = 0; i < faces_.size(); ++i) {
            out << "3;" << faces_[i][0] << "," << faces_[i][1] << "," << faces_[i][2] << ";"
                << (i + 1 < faces_.size() ? ",\n" : ";\n");
        }
        // Gives the material count, then the face count, then one material index per face, ending
        // with ";;".
        out << "MeshMaterialList {\n" << materials_.size() << ";\n" << faces_.size() << ";\n";
        for (size_t i = 0; i < face_materials_.size(); ++i) {
            out << face_materials_[i] << (i + 1 < face_materials_.size() ? "," : ";;\n");
        }
        for (const auto& [color, texture] : materials_) {
            // Scales channels from 0–255 to 0–1, with alpha from the top byte, for example 0x80
            // giving about 0.502. Power, specular and emissive are all zero.
            out << "Material { " << red(color) / 255.0 << ";" << green(color) / 255.0 << ";" << blue(color) / 255.0
                << ";" << ((color >> 24) & 0xFF) / 255.0 << ";; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;;";
            // A material given no texture name writes no TextureFilename block.
            if (!texture.empty()) out << " TextureFilename { \"" << texture << "\"; }";
            out << " }\n";
        }
        // The first brace closes MeshMaterialList.
        out << "}\nMeshTextureCoords {\n" << uvs_.size() << ";\n";
        for (size_t i = 0; i < uvs_.size(); ++i) {
            out << uvs_[i][0] << ";" << uvs_[i][1] << ";" << (i + 1 < uvs_.size() ? ",\n" : ";\n");
        }
        // Closes MeshTextureCoords, then Mesh.
        out << "}\n}\n";
        return out.str();
    }

private:
    std::vector<Point> points_;
    std::vector<std::array<float, 2>> uvs_;
    std::vector<std::array<int, 3>> faces_;
    std::vector<int> face_materials_;
    std::vector<std::pair<std::uint32_t, std::string>> materials_;
};

// One material shared by all six sides of the box.
std::string box_model(Point low, Point high, std::uint32_t color) {
    Model model;
    model.box(low, high, model.material(color));
    return model.text();
}

std::string floor_model(float half, std::uint32_t color) {
    Model model;
    model.floor(half, 0.0f, model.material(color));
    return model.text();
}

// The shared sky model: a cube about the eye whose faces name their
// pictures by bare face names.
std::string sky_model() {
    // Six white materials, one per face of a cube of side 2 around the origin, each named only by
    // its face.
    Model model;
    int front = model.material(0xFFFFFFFF, "front"), back = model.material(0xFFFFFFFF, "back");
    int left = model.material(0xFFFFFFFF, "left"), right = model.material(0xFFFFFFFF, "right");
    int top = model.material(0xFFFFFFFF, "top"), bottom = model.material(0xFFFFFFFF, "bottom");
    const float s = 1.0f;
    model.quad({-s, s, s}, {s, s, s}, {-s, -s, s}, {s, -s, s}, front);
    model.quad({s, s, -s}, {-s, s, -s}, {s, -s, -s}, {-s, -s, -s}, back);
    model.quad({-s, s, -s}, {-s, s, s}, {-s, -s, -s}, {-s, -s, s}, left);
    model.quad({s, s, s}, {s, s, -s}, {s, -s, s}, {s, -s, -s}, right);
    model.quad({-s, s, -s}, {s, s, -s}, {-s, s, s}, {s, s, s}, top);
    model.quad({-s, -s, s}, {s, -s, s}, {-s, -s, -s}, {s, -s, -s}, bottom);
    return model.text();
}

// The colour callback gives 0xAARRGGBB for each pixel, which is stored as RGBA bytes row by row
// with a stride of width × 4. A 4 × 4 picture takes 64 bytes.
void write_png(const std::filesystem::path& path, int width, int height,
               const std::function<std::uint32_t(int, int)>& colour) {
    std::filesystem::create_directories(path.parent_path());
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t c = colour(x, y);
            unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = static_cast<unsigned char>(red(c));
            p[1] = static_cast<unsigned char>(green(c));
            p[2] = static_cast<unsigned char>(blue(c));
            p[3] = static_cast<unsigned char>(c >> 24);
        }
    }
    stbi_write_png(path.string().c_str(), width, height, 4, rgba.data(), width * 4);
}

// Right and bottom are outside the rectangle, so inside(202, 0, 0, 0, 202, 200) is false.
bool inside(int x, int y, int left, int top, int right, int bottom) {
    return x >= left && x < right && y >= top && y < bottom;
}

}  // namespace

int red(std::uint32_t color) { return static_cast<int>((color >> 16) & 0xFF); }
int green(std::uint32_t color) { return static_cast<int>((color >> 8) & 0xFF); }
int blue(std::uint32_t color) { return static_cast<int>(color & 0xFF); }

// The tolerance is inclusive: a difference of 8 passes with a tolerance of 8. Alpha is never
// compared.
bool near(std::uint32_t a, std::uint32_t b, int tolerance) {
    return std::abs(red(a) - red(b)) <= tolerance && std::abs(green(a) - green(b)) <= tolerance &&
           std::abs(blue(a) - blue(b)) <= tolerance;
}

void write(const test_support::TempFolder& folder) {
    namespace fs = std::filesystem;
    const fs::path root = folder.path();
    fs::create_directories(root / "save");
    fs::create_directories(root / "log");
    fs::create_directories(root / "media/shader");
    fs::create_directories(root / "media/font");
    // With default options copy_file fails if the target already exists, which is why write needs
    // a folder that has not been written yet.
    fs::copy_file(fs::path(PINWHEEL_SOURCE_DIR) / "media/shader/pinwheel.fx", root / "media/shader/pinwheel.fx");
    fs::copy_file("/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf", root / "media/font/uzura.ttf");

    folder.write("media/model/ground.x", floor_model(500.0f, ground));
    // The shadow is a black 4 × 4 square at height 0.
    folder.write("media/model/shadow.x", floor_model(2.0f, 0xFF000000));
    folder.write("media/model/goal.x", box_model({-1, 0, -1}, {1, 2, 1}, 0xFFFFFFFF));
    folder.write("media/model/scope.x", box_model({-0.1f, -0.1f, 0}, {0.1f, 0.1f, 0}, 0xFF000000));
    folder.write("media/model/aim.x", box_model({-0.1f, -0.1f, 0}, {0.1f, 0.1f, 0}, 0xFFFFFFFF));
    // The held umbrella stands over the eye, out of a downward view.
    folder.write("media/model/umbrella.x", box_model({-0.3f, 0.6f, -0.3f}, {0.3f, 0.7f, 0.3f}, 0xFF808080));
    // All six item models are the same grey 0.4 cube resting on y = 0.
    for (const char* item : {"balloon", "rocket", "medal", "poison", "enemy", "enemy-a"}) {
        folder.write(std::string("media/model/") + item + ".x", box_model({-0.2f, 0, -0.2f}, {0.2f, 0.4f, 0.2f}, 0xFF808080));
    }
    folder.write("media/model/block.x", box_model({0, 0, 0}, {0.4f, 1.0f, 0.4f}, block));
    folder.write("media/model/tower.x", box_model({0, 0, 0}, {0.4f, 6.0f, 0.4f}, 0xFF909090));
    folder.write("media/model/sky-box.x", sky_model());
    // Each side face is split in half: rows 0–1 are sky_upper and rows 2–3 are sky_lower. The top
    // and bottom faces are a single colour.
    for (const char* face : {"front", "back", "left", "right"}) {
        write_png(root / (std::string("media/model/sky-box-3-") + face + ".png"), 4, 4,
                  [](int, int y) { return y < 2 ? sky_upper : sky_lower; });
    }
    write_png(root / "media/model/sky-box-3-top.png", 2, 2, [](int, int) { return sky_upper; });
    write_png(root / "media/model/sky-box-3-bottom.png", 2, 2, [](int, int) { return sky_lower; });

    // The rectangles do not overlap and the first match wins. Every other pixel is 0, which has an
    // alpha byte of zero.
    write_png(root / "media/image/item.png", 512, 512, [](int x, int y) -> std::uint32_t {
        if (inside(x, y, 0, 0, 202, 200)) return rocket_icon;
        if (inside(x, y, 256, 0, 332, 80)) return crosshair;
        if (inside(x, y, 384, 0, 448, 64)) return 0xFFFFFFFF;
        if (inside(x, y, 0, 256, 186, 476)) return 0xFFFF8000;
        if (inside(x, y, 256, 256, 448, 396)) return 0xFF00FFFF;
        return 0;
    });

    // City pieces: a 4 × 4 block 10 high and a 4 × 4 tower 60 high.
    std::string block_rows, tower_rows;
    // Four rows of four heights, one row per unit of depth, matching width 4 and depth 4.
    for (int row = 0; row < 4; ++row) {
        block_rows += "10 10 10 10\n";
        tower_rows += "60 60 60 60\n";
    }
    folder.write("media/object/block", "width 4\ndepth 4\nheight\n" + block_rows + "mesh 0 block.x\n");
    folder.write("media/object/tower", "width 4\ndepth 4\nheight\n" + tower_rows + "mesh 0 tower.x\n");

    fs::create_directories(root / "media/sound");
    fs::create_directories(root / "media/music");
    // A silent sound: 2205 frames at 22050 Hz last 0.1 s, and the signal is always 0.
    test_support::OggContent short_sound;
    short_sound.rate = 22050;
    short_sound.frames = 2205;
    short_sound.signal = [](std::int64_t, int) { return 0.0f; };
    for (const char* name : {"ok", "enemy", "click", "walk", "run", "clamber", "collision-wall", "jump", "super-jump", "land",
                             "short-breath", "dead", "balloon-get", "balloon-burst", "rocket-get", "rocket",
                             "rocket-burst", "umbrella-get", "medal-get", "door"}) {
        test_support::write_ogg(root / "media/sound" / (std::string(name) + ".ogg"), short_sound);
    }
    // Copies the silent settings but with 220500 frames, which is 10 seconds.
    test_support::OggContent jingle = short_sound;
    jingle.frames = 22050 * 10;
    test_support::write_ogg(root / "media/sound/fin.ogg", jingle);
    test_support::write_ogg(root / "media/music/fixture.ogg", short_sound);

    // The title screen the game opens on, before a script's "play" line, and
    // the stage select that Escape leads to.
    test_support::write_ogg(root / "media/music/title.ogg", short_sound);
    // The three title pictures are plain white 4 × 4 squares.
    for (const char* picture : {"title.png", "title-bg.png", "replay-button.png"}) {
        write_png(root / "media/image" / picture, 4, 4, [](int, int) { return 0xFFFFFFFFu; });
    }
    // The story screens' background when a stage has no story (the decoder reads any format).
    write_png(root / "media/image/noise.jpg", 4, 4, [](int, int) { return 0xFF404040u; });
}

}  // namespace stage_media
