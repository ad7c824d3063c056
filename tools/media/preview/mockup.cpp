// Mock-up pictures of the game's screens, drawn from the media the way the
// scenes draw them (layers, rectangles, matrices and colours as the game
// uses them), for looking at the media together before the game draws them:
//
//   media-mockup MEDIA_FOLDER OUT_FOLDER
//
// writes title-0 … title-3, stage-select, story, game-play, game-play-scope and
// game-play-rocket, -umbrella and -balloon PNGs at 640 × 480.
#include <cmath>
#include <iostream>
#include <string>

#include "ModelFile.h"
#include "Output.h"
#include "Renderer.h"

using namespace media;

namespace {

// Canvas size for every picture; most positions below are derived from it.
constexpr int W = 640, H = 480;
// Set once in main before any drawing; picture and every load_model call resolve media paths
// against it.
std::filesystem::path media_root;

// A missing picture throws, which main reports with exit code 1, instead of drawing without it.
const Texture& picture(const std::string& file) {
    const Texture* t = load_texture(media_root / file);
    if (!t) throw std::runtime_error("missing " + file);
    return *t;
}

// Unpacks 0xAARRGGBB: 0x99FFFFFF is white at alpha 0x99 / 255 = 0.6.
Color argb(unsigned value) {
    return {((value >> 16) & 255) / 255.0f, ((value >> 8) & 255) / 255.0f, (value & 255) / 255.0f, (value >> 24) / 255.0f};
}

void save(Canvas& canvas, const std::filesystem::path& out, const std::string& name) {
    write_output(out / (name + ".png"), canvas.image().png());
}

// The title at intro stage `state` with the zoom at `zoom` (stage 2 and 3).
void title(const std::filesystem::path& out, int state, float zoom) {
    // Layers in order: the lower half of title-bg tinted orange, the first sheet piece only at
    // stage 0, the upper half scaled by zoom from stage 2, then the second sheet piece from stage
    // 1.
    Canvas c(W, H, argb(0xFFFFAA11));
    const Texture& sheet = picture("image/title.png");
    const Texture& background = picture("image/title-bg.png");
    // H / 1024 = 0.46875 fits the 1024-pixel tall half to the canvas height, making it 960 wide,
    // so the sides fall outside 640 and are cut off.
    c.sprite(background, 0, 1024, 2048, 2048, 1024, 512, W / 2.0f, H / 2.0f, H / 1024.0f, argb(0xFFFF6611));
    if (state == 0) c.sprite(sheet, 0, 0, 400, 128, 200, 64, W / 2.0f, H / 2.0f, 1, argb(0xFFFFFFFF));
    // zoom multiplies that scale; main passes −1.05 for stage 3, which mirrors this layer on both
    // axes.
    if (state >= 2) c.sprite(background, 0, 0, 2048, 1024, 1024, 512, W / 2.0f, H / 2.0f, zoom * H / 1024.0f, argb(0xFFFFFFFF));
    if (state >= 1) c.sprite(sheet, 0, 128, 540, 448, 270, 160, W / 2.0f, H / 2.0f, 1, argb(0xFFFFFFFF));
    save(c, out, "title-" + std::to_string(state));
}

void stage_select(const std::filesystem::path& out) {
    Canvas c(W, H, argb(0xFF11AAFF));
    const Texture& sheet = picture("image/title.png");
    c.sprite(picture("image/title-bg.png"), 0, 1024, 2048, 2048, 1024, 512, W / 2.0f, H / 2.0f, H / 1024.0f, argb(0x66333399));
    // AL and AR keep room at the sides; CW and CH are the cells of a 2 × 2 grid: CW =
    // (640−20−86−82)/2 = 226, CH = 235, so S = min(201, 512, 210) = 201.
    const int AL = 82, AR = 86, CW = (W - 20 - AR - AL) / 2, CH = (H - 10) / 2;
    const int S = std::min({CW - 25, 512, CH - 25});
    const int marks[4][4] = {{256, 512, 384, 652}, {384, 512, 544, 642}, {576, 512, 720, 626}, {768, 512, 914, 632}};
    const int medals[4][4] = {{576, 384, 640, 448}, {640, 384, 704, 448}, {704, 384, 768, 448}, {768, 384, 832, 448}};
    for (int k = 0; k < 4; ++k) {
        // k / 2 picks the row and k % 2 the column; each card is centred in its cell, pushed 10
        // right past AL and 5 down.
        const int top = (k / 2) * CH + CH / 2 - S / 2 + 5, left = (k % 2) * CW + CW / 2 - S / 2 + 10 + AL;
        const float cx = left + S / 2.0f, cy = top + S / 2.0f;
        const bool hovered = k == 1;
        // Card 1 is shown hovered and gets the orange tint.
        const unsigned card = hovered ? 0xFFFFAA11 : 0xFFFFFFFF;
        // A dark copy offset 5 left and 5 down, then the card itself, both 10 pixels larger than
        // the stage picture.
        c.sprite(sheet, 0, 512, 128, 640, 64, 64, cx - 5, cy + 5, (S + 10) / 128.0f, argb(0x99000000));
        c.sprite(sheet, 0, 512, 128, 640, 64, 64, cx, cy, (S + 10) / 128.0f, argb(card));
        c.sprite(picture("stage/default.png"), 0, 0, 512, 512, 256, 256, cx, cy, S / 512.0f, argb(0xFFFFFFFF));
        if (k < 3) {  // cleared, the first two with the medal
            const int* m = marks[k];
            const int mw = m[2] - m[0], mh = m[3] - m[1];
            // Places the mark so its right and bottom edges line up with the stage picture's right
            // and bottom edges.
            const float x = cx + (S - mw) / 2.0f, y = cy + (S - mh) / 2.0f;
            c.sprite(sheet, m[0], m[1], m[2], m[3], mw / 2.0f, mh / 2.0f, x, y, 1, argb(0x99FFFFFF));
            // The 64 × 64 medal is centred on the same point as the mark.
            if (k < 2) c.sprite(sheet, medals[k][0], medals[k][1], medals[k][2], medals[k][3], 32, 32, x, y, 1, argb(0x99FFFFFF));
        }
    }
    // Sheet pieces at mid-height beside the grid, one in each side margin; the right one is taken
    // 256 further along the sheet.
    c.sprite(sheet, 256, 704, 338, 830, 41, 63, AL / 2.0f + 5, H / 2.0f, 1, argb(0xFFFFFFFF));
    c.sprite(sheet, 384 + 256, 704, 470 + 256, 830, 43, 63, W - AR / 2.0f - 5, H / 2.0f, 1, argb(0xFFFFFFFF));  // under the pointer
    // Centre 0, 0 makes (395, 145) the piece's top-left corner.
    c.sprite(sheet, 0, 702, 92, 838, 0, 0, 400 - 5, 150 - 5, 1, argb(0xFFFFFFFF));
    save(c, out, "stage-select");
}

void story(const std::filesystem::path& out) {
    Canvas c(W, H, argb(0xFF000000));
    // Fits the 800 × 600 picture while keeping its shape: min(0.8, 0.8) = 0.8.
    const float scale = std::min(W / 800.0f, H / 600.0f);
    c.sprite(picture("image/noise.jpg"), 0, 0, 800, 600, 400, 300, W / 2.0f, H / 2.0f, scale, argb(0xFFFFFFFF));
    // The 272 × 128 piece sits flush in the lower-right corner, as its centre is half its size in
    // from both edges.
    c.sprite(picture("image/title.png"), 512, 0, 784, 128, 136, 64, W - 136.0f, H - 64.0f, 1, argb(0xFFFFFFFF));
    save(c, out, "story");
}

// A model name under model/ with its position and heading in degrees.
struct Placed {
    std::string model;
    float x, y, z, heading;
};

void game_play(const std::filesystem::path& out, const std::string& name, int mode) {
    // mode 0: items ahead with the rocket selected; 1: the scope; 2: flying the
    // rocket; 3: holding the umbrella; 4: holding a balloon.
    const float fov = (mode == 1 ? 20.0f : 60.0f) * 0.017453292f, aspect = float(W) / H;
    // Eye 1.5 above the ground, looking 10 ahead along +z and a little up.
    const Vec3 eye{500, 1.5f, 503}, at{500, 3.2f, 513};
    const Matrix view = Matrix::look_at(eye, at, {0, 1, 0});
    const Matrix projection = Matrix::perspective(fov, aspect, 0.05f, 4000);
    const Matrix view_projection = view * projection;
    Canvas c(W, H, argb(0xFFFFCCFF));
    // Sky and ground draw first without depth, so they leave the buffer at 1 and never hide
    // anything drawn after them.
    c.depth_test = c.depth_write = false;
    // The sky box is scaled by 10 and moved with the eye, so it stays the same distance away; its
    // bare face names become sky-box-3-*.png.
    c.draw(load_model(media_root / "model/sky-box.x", "sky-box-3"),
           Matrix::scaling(10, 10, 10) * Matrix::translation(eye.x, eye.y, eye.z) * view_projection);
    c.draw(load_model(media_root / "model/ground.x"), Matrix::translation(500, 0, 500) * view_projection);
    c.depth_test = c.depth_write = true;
    // A street along +z with houses and towers on both sides.
    const char* left_side[] = {"building-50", "house-a", "building-100", "building-50", "building-200", "house-a",
                               "building-50", "building-100", "house-a", "building-50"};
    const char* right_side[] = {"house-a", "building-50", "building-50", "building-200", "house-a", "building-100",
                                "building-50", "house-a", "building-200", "building-50"};
    std::vector<Placed> pieces;
    // Ten rows 10 apart from z 480 to 570, each with two road pieces and four buildings; the outer
    // columns reuse the lists offset by 3 and 5.
    for (int k = 0; k < 10; ++k) {
        const float z = 480.0f + 10 * k;
        pieces.push_back({"road", 490, 0, z, 0});
        pieces.push_back({"road", 500, 0, z, 0});
        pieces.push_back({left_side[k], 480, 0, z, 0});
        pieces.push_back({right_side[k], 510, 0, z, 0});
        pieces.push_back({right_side[(k + 3) % 10], 470, 0, z, 0});
        pieces.push_back({left_side[(k + 5) % 10], 520, 0, z, 0});
    }
    for (const Placed& p : pieces)
        c.draw(load_model(media_root / ("model/" + p.model + ".x")),
               Matrix::scaling(10, 10, 10) * Matrix::rotation_y(p.heading * 0.017453292f) *
                   Matrix::translation(p.x, p.y + 0.05f, p.z) * view_projection);
    c.draw(load_model(media_root / "model/goal.x"), Matrix::translation(500, 0.05f, 530) * view_projection);
    const std::vector<Placed> objects = {{"balloon", 496, 1, 518, 20},  {"rocket", 503.5f, 0, 514, 30},
                                         {"umbrella", 498, 0, 511, 200}, {"medal", 501.5f, 0, 510, 20},
                                         {"poison", 499, 0, 508.5f, 0},  {"enemy", 501.5f, 0, 521, 200},
                                         {"enemy-a", 497, 0, 523, 160}};
    // Shadows test depth but do not write it, so they do not block the objects drawn over them
    // next.
    c.depth_write = false;
    for (const Placed& o : objects)
        c.draw(load_model(media_root / "model/shadow.x"),
               Matrix::rotation_y(o.heading * 0.017453292f) * Matrix::translation(o.x, 0.2f, o.z) * view_projection);
    c.depth_write = true;
    for (const Placed& o : objects)
        c.draw(load_model(media_root / ("model/" + o.model + ".x")),
               Matrix::rotation_y(o.heading * 0.017453292f) * Matrix::translation(o.x, o.y + 0.05f, o.z) * view_projection);
    if (mode == 2) {
        // Ends in projection instead of view_projection, so the rocket is placed in camera space,
        // one unit below the eye and fixed to the view.
        c.draw(load_model(media_root / "model/rocket.x"),
               Matrix::rotation_x(static_cast<float>(M_PI) / 2) * Matrix::rotation_z(0.6f) * Matrix::translation(0, -1, 0) *
                   projection);
    }
    if (mode == 3)  // held a little in front and to the left, one unit up from the feet
        c.draw(load_model(media_root / "model/umbrella.x"),
               Matrix::translation(eye.x - 0.1f, eye.y - 1.5f + 1, eye.z + 0.2f) * view_projection);
    if (mode == 4)
        c.draw(load_model(media_root / "model/balloon.x"),
               Matrix::translation(eye.x - 0.5f, eye.y - 1.5f + 0.5f, eye.z + 0.5f) * view_projection);
    if (mode <= 2) {  // the rocket is the selected item: its aim
        // The aim is tinted cyan at half alpha in camera space 65 ahead; object_color is reset
        // afterwards so later draws are untinted.
        c.object_color = {0, 1, 1, 0.5f};
        c.draw(load_model(media_root / "model/aim.x"), Matrix::scaling(5, 5, 5) * Matrix::translation(0, 0, 65) * projection);
        c.object_color = {1, 1, 1, 1};
    } else if (mode == 1) {
        c.depth_test = c.depth_write = false;
        c.draw(load_model(media_root / "model/scope.x"), Matrix::scaling(0.9f / aspect, 0.9f, 1) * Matrix::translation(0, 0, 1));
    }
    // The 2-D layer comes after all 3-D draws, so its sprites lie over the scene.
    const Texture& icons = picture("image/item.png");
    if (mode == 0 || mode == 2) {
        // The item icon drawn twice, the second 20 pixels higher, anchored to the lower-right
        // corner.
        for (int i = 0; i < 2; ++i) c.sprite(icons, 0, 0, 202, 200, 101, 100, W - 101.0f, H - 100.0f - 20 * i, 1, argb(0xFFFFFFFF));
        // A half-transparent sheet piece centred on the screen through its point (34, 38).
        c.sprite(icons, 256, 0, 332, 80, 34, 38, W * 0.5f, H * 0.5f, 1, argb(0x99FFFFFF));
    } else if (mode == 1) {
        c.sprite(icons, 256, 256, 448, 396, 96, 70, W - 96.0f, H - 70.0f, 1, argb(0xFFFFFFFF));
    } else if (mode == 3) {
        c.sprite(icons, 0, 256, 186, 476, 93, 110, W - 93.0f, H - 110.0f, 1, argb(0xFFFFFFFF));
    }
    // A 64 × 64 icon centred 38.4 pixels in from the left and bottom edges.
    c.sprite(icons, 384, 0, 448, 64, 32, 32, 64 * 0.6f, H - 64 * 0.6f, 1, argb(0x99FFFFFF));
    save(c, out, name);
}

}  // namespace

// Exit code 3 for wrong arguments and 1 for any failure; the first exception stops the remaining
// pictures.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: media-mockup MEDIA_FOLDER OUT_FOLDER\n";
        return 3;
    }
    try {
        // Must be set before any picture or model loads.
        media_root = argv[1];
        const std::filesystem::path out = argv[2];
        title(out, 0, 2);
        title(out, 1, 2);
        title(out, 2, 0.8f);
        // Stage 3's negative zoom draws the upper layer mirrored and a little larger than full
        // height.
        title(out, 3, -1.05f);
        stage_select(out);
        story(out);
        game_play(out, "game-play", 0);
        game_play(out, "game-play-scope", 1);
        game_play(out, "game-play-rocket", 2);
        game_play(out, "game-play-umbrella", 3);
        game_play(out, "game-play-balloon", 4);
    } catch (const std::exception& e) {
        std::cerr << "media-mockup: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
