// The item display of game play: the rocket, umbrella and scope icons, the
// rocket's crosshair and the medal, each in its fixed rectangle of a 512 × 512
// sheet.
#include <cmath>

#include "Images.h"

namespace media {
namespace {

// Points given in a frame turned by `angle` about (cx, cy).
struct Turned {
    float cx, cy, angle;
    // Rotates the local point by `angle` and adds the centre. Because image y grows downward, −π/4
    // sends local +x to the upper right: (1, 0) becomes (cx+0.707, cy−0.707).
    Point operator()(float x, float y) const {
        const float c = std::cos(angle), s = std::sin(angle);
        return {cx + x * c - y * s, cy + x * s + y * c};
    }
    // Points are mapped in order, so each polygon keeps its winding.
    std::vector<Point> operator()(const std::vector<Point>& points) const {
        std::vector<Point> out;
        for (const Point& p : points) out.push_back((*this)(p.x, p.y));
        return out;
    }
};

void rocket_icon(Image& image) {
    // Nose toward the upper right; local x along the rocket.
    const Turned t{101, 100, -static_cast<float>(M_PI) / 4};
    // Flame.
    outlined_polygon(image, t({{-58, -14}, {-96, 0}, {-58, 14}}), rgb(0xFF8C1A), 3);
    // The flame's yellow core has no outline and is drawn after the outlined flame, so it lies on
    // top of it.
    image.fill_polygon(t({{-58, -7}, {-80, 0}, {-58, 7}}), rgb(0xFFE066));
    // Fins.
    outlined_polygon(image, t({{-52, -20}, {-70, -44}, {-30, -22}}), rgb(0xE63946), 3);
    outlined_polygon(image, t({{-52, 20}, {-70, 44}, {-30, 22}}), rgb(0xE63946), 3);
    // Body and nose.
    std::vector<Point> body;
    // Thirteen points of a half ellipse from (30, −22) through (72, 0) to (30, 22). The two tail
    // corners at x = −58 then close the body.
    for (int i = 0; i <= 12; ++i) {
        const float a = -static_cast<float>(M_PI) / 2 + static_cast<float>(M_PI) * i / 12;
        body.push_back({30 + 42 * std::cos(a), 22 * std::sin(a)});
    }
    body.push_back({-58, 20});
    body.push_back({-58, -20});
    outlined_polygon(image, t(body), rgb(0xF4F4F4), 3);
    std::vector<Point> nose;
    for (int i = 0; i <= 12; ++i) {
        const float a = -static_cast<float>(M_PI) / 2 + static_cast<float>(M_PI) * i / 12;
        // The nose ends at x = 72 like the body, so it caps the body's front. The cos(a·0.3)
        // factor draws its ends in to about ±18.7 at a = ±π/2, against 21 in the middle.
        nose.push_back({38 + 34 * std::cos(a), 21 * std::sin(a) * std::cos(a * 0.3f)});
    }
    image.fill_polygon(t(nose), rgb(0xE63946));
    // A red band across the full body height, between local x −40 and −30.
    image.fill_polygon(t({{-40, -21}, {-30, -21}, {-30, 21}, {-40, 21}}), rgb(0xE63946));
    // Only the window's centre needs turning; the circles drawn around it look the same at any
    // angle.
    const Point window = t(8, 0);
    image.fill_circle(window.x, window.y, 14, ink);
    image.fill_circle(window.x, window.y, 10, rgb(0x6EC6FF));
    image.fill_circle(window.x - 3, window.y - 3, 3.5f, rgb(0xFFFFFF));
}

void crosshair(Image& image) {
    const float cx = 256 + 34, cy = 38;
    // The ink ring 19–27 is drawn under the white ring 21–25, leaving ink 2 pixels wide on both
    // sides of the white.
    image.fill_ring(cx, cy, 19, 27, ink);
    image.fill_ring(cx, cy, 21, 25, rgb(0xFFFFFF));
    for (int k = 0; k < 4; ++k) {
        const float a = static_cast<float>(M_PI) / 2 * k;
        const float c = std::cos(a), s = std::sin(a);
        // Each arm is drawn 7 wide in ink, then 3 wide in white and one pixel shorter at each end,
        // so ink frames the white on all sides.
        image.draw_line(cx + c * 10, cy + s * 10, cx + c * 33, cy + s * 33, 7, ink);
        image.draw_line(cx + c * 11, cy + s * 11, cx + c * 32, cy + s * 32, 3, rgb(0xFFFFFF));
    }
    image.fill_circle(cx, cy, 3.5f, ink);
    image.fill_circle(cx, cy, 2, rgb(0xFFFFFF));
}

void umbrella_icon(Image& image) {
    const float left = 0, top = 256, cx = left + 93;
    // Canopy: a dome with a scalloped hem, in blue and yellow panels.
    const float hem = top + 112, crown = top + 20, half = 84;
    std::vector<Point> canopy;
    // The dome runs from (cx−84, hem) over the crown to (cx+84, hem). The scallops below then run
    // back from right to left, each rising 12 above the hem at its middle, so the outline never
    // crosses itself.
    for (int i = 0; i <= 24; ++i) {
        const float a = static_cast<float>(M_PI) * i / 24;
        canopy.push_back({cx - half * std::cos(a), hem - (hem - crown) * std::sin(a)});
    }
    for (int k = 4; k >= 1; --k) {
        const float x0 = cx - half + (2 * half) * k / 4.0f, x1 = cx - half + (2 * half) * (k - 1) / 4.0f;
        for (int i = 1; i < 8; ++i) {
            const float t = i / 8.0f;
            canopy.push_back({x0 + (x1 - x0) * t, hem - 12 * std::sin(static_cast<float>(M_PI) * t)});
        }
    }
    outlined_polygon(image, canopy, rgb(0x3B7DD8), 3.5f);
    for (int k = 1; k < 4; k += 2) {
        const float x0 = cx - half + (2 * half) * k / 4.0f, x1 = x0 + half / 2;
        // The larger of the two distances selects the part of the canopy that also lies within a
        // wedge. The wedge's edges lean toward cx as y rises to the crown; for example, x0 moves
        // 90% of the way toward cx. Only the panels at k = 1 and 3 are painted yellow.
        image.paint_shape(x0, crown, x1, hem, [&](float x, float y) {
            const float inside = polygon_distance(x, y, canopy);
            const float between = std::max(x0 + (cx - x0) * (hem - y) / (hem - crown) * 0.9f - x,
                                           x - (x1 + (cx - x1) * (hem - y) / (hem - crown) * 0.9f));
            return std::max(inside, between);
        }, [](float, float) { return rgb(0xFFD23F); });
    }
    // Shaft and hook.
    image.draw_line(cx, crown - 10, cx, top + 186, 9, ink);
    // The same pattern as the outlines: a 9-wide ink line under a 4-wide grey one.
    image.draw_line(cx, crown - 10, cx, top + 186, 4, rgb(0xD8D8D8));
    // Pass 0 draws the hook 13 wide in ink and pass 1 draws it 7 wide in brown on the same path,
    // leaving 3 pixels of ink on each side.
    for (int pass = 0; pass < 2; ++pass) {
        const float w = pass ? 7 : 13;
        const Color c = pass ? rgb(0x8B4A2B) : ink;
        Point last{cx, top + 186};
        for (int i = 0; i <= 10; ++i) {
            const float a = static_cast<float>(M_PI) * i / 10;
            // A half circle of radius 16 centred 16 left of the shaft: a = 0 is the shaft's foot,
            // and a = π is 32 to the left, passing 16 below.
            const Point p{cx - 16 + 16 * std::cos(a), top + 186 + 16 * std::sin(a)};
            image.draw_line(last.x, last.y, p.x, p.y, w, c);
            last = p;
        }
    }
    image.fill_circle(cx, crown - 12, 6, ink);
    image.fill_circle(cx, crown - 12, 3.5f, rgb(0xFFFFFF));
}

void scope_icon(Image& image) {
    const float left = 256, top = 256;
    const float y = top + 70;
    // Tube with a wide objective at the right and the eyepiece at the left.
    outlined_polygon(image, {{left + 10, y - 22}, {left + 50, y - 22}, {left + 62, y - 16}, {left + 130, y - 16},
                             {left + 150, y - 34}, {left + 184, y - 34}, {left + 184, y + 34}, {left + 150, y + 34},
                             {left + 130, y + 16}, {left + 62, y + 16}, {left + 50, y + 22}, {left + 10, y + 22}},
                     rgb(0x4A5563), 3.5f);
    // A lighter strip along the upper part of the tube.
    image.fill_rect(left + 64, y - 16, left + 128, y - 6, rgb(0x6C7A8C));
    image.fill_rect(left + 86, y - 30, left + 104, y - 16, rgb(0x4A5563));  // turret
    image.fill_rect(left + 86, y - 34, left + 104, y - 30, ink);
    // A dark band at the base of the objective.
    image.fill_rect(left + 150, y - 34, left + 160, y + 34, rgb(0x2E3640));
    // The front lens.
    image.fill_round_rect(left + 176, y - 30, left + 190, y + 30, 6, rgb(0x6EC6FF));
    image.fill_round_rect(left + 180, y - 24, left + 186, y - 6, 3, rgb(0xFFFFFF));
    // A mount below.
    image.fill_round_rect(left + 70, y + 16, left + 84, y + 34, 3, ink);
    image.fill_round_rect(left + 108, y + 16, left + 122, y + 34, 3, ink);
}

}  // namespace

Image item_sheet() {
    Image image(512, 512);
    rocket_icon(image);
    crosshair(image);
    // The medal goes in the top right corner, centred at (416, 36).
    draw_medal(image, 384 + 32, 36, 19, 0);
    umbrella_icon(image);
    scope_icon(image);
    return image;
}

}  // namespace media
