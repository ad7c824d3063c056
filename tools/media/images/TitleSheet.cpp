// The front-end sprite sheet (1024 × 1024): both title logos, the flash
// square, the waiting image, the stage cards' cleared and medal marks, the
// pointer with its pressed look 128 pixels right, and both page arrows with
// their hover looks 256 pixels right.
#include <cmath>

#include "Images.h"

namespace media {
namespace {

void first_logo(Image& image, const Font& font) {
    // (0, 0, 400, 128), shown alone on the orange title background.
    draw_pinwheel(image, 64, 64, 50, 0.3f, true);
    draw_text(image, font, "pinwheel", 252, 50, 58, rgb(0xFFFFFF), ink, 4, 3, 1);
    draw_text(image, font, "w o r k s", 252, 100, 26, rgb(0xFFE8A3), ink, 3, 0);
}

void second_logo(Image& image, const Font& font) {
    // (0, 128, 540, 448): the game's name in toy colours with a pinwheel.
    static const int colors[8] = {0xE8333A, 0xFF8C1A, 0xFFD23F, 0x3BB273, 0x2A9D8F, 0x3B7DD8, 0x7B4FBF, 0xE8559A};
    const std::string name = "PINWHEEL";
    const float top = 128;
    // A soft white cloud behind the letters.
    Image cloud(540, 320);
    cloud.fill_round_rect(16, 96, 524, 246, 70, rgb(0xFFFFFF));
    cloud.fill_circle(140, 110, 60, rgb(0xFFFFFF));
    cloud.fill_circle(300, 100, 80, rgb(0xFFFFFF));
    cloud.fill_circle(430, 120, 55, rgb(0xFFFFFF));
    cloud.map([](int, int, const Color& c) { return Color{c.r, c.g, c.b, c.a * 0.92f}; });
    Image shadow = cloud.blurred(6);
    shadow.map([](int, int, const Color& c) { return Color{0.1f, 0.15f, 0.3f, c.a * 0.35f}; });
    image.draw_image(shadow, 4, static_cast<int>(top) + 8);
    image.draw_image(cloud, 0, static_cast<int>(top));
    for (size_t i = 0; i < name.size(); ++i) {
        const float x = 50 + 62.0f * i, y = top + 168 + (i % 2 ? 10.0f : -6.0f);
        draw_text(image, font, std::string(1, name[i]), x, y, 104, rgb(colors[i]), ink, 6, 5);
    }
    draw_pinwheel(image, 470, top + 62, 56, 0.5f, true);
    image.draw_line(470, top + 70, 470, top + 120, 6, ink);
    draw_text(image, font, "ピンホイール", 250, top + 262, 40, rgb(0xFFFFFF), ink, 4, 2, 6);
}

void waiting_image(Image& image, const Font& font) {
    // (512, 0, 784, 128), shown in the lower right while the next scene loads.
    image.fill_round_rect(520, 30, 776, 100, 30, {0.11f, 0.2f, 0.34f, 0.75f});
    draw_pinwheel(image, 560, 65, 26, 0.8f, false);
    draw_text(image, font, "Now Loading", 675, 64, 30, rgb(0xFFFFFF), ink, 2, 0);
}

// A tick, drawn where a medal may cover it.
void tick(Image& image, float cx, float cy, float size, const Color& color) {
    image.draw_line(cx - size * 0.55f, cy, cx - size * 0.15f, cy + size * 0.4f, size * 0.28f, color);
    image.draw_line(cx - size * 0.15f, cy + size * 0.4f, cx + size * 0.6f, cy - size * 0.45f, size * 0.28f, color);
}

void cleared_marks(Image& image, const Font& font) {
    // Four looks, one per card slot; each sits on a card's lower right corner.
    // A medal mark (64 × 64) is drawn on the same centre, so each look keeps
    // its middle for it, with a tick there for stages cleared without one.
    {   // (256, 512, 384, 652): a round red stamp, the word across its foot.
        const float cx = 320, cy = 578;
        image.fill_circle(cx, cy, 60, {1, 1, 1, 0.9f});
        image.fill_ring(cx, cy, 52, 60, rgb(0xE63946));
        image.fill_ring(cx, cy, 36, 40, rgb(0xE63946));
        tick(image, cx, cy, 36, rgb(0xE63946));
        image.fill_round_rect(262, 612, 378, 646, 8, rgb(0xE63946));
        draw_text(image, font, "CLEAR", cx, 629, 26, rgb(0xFFFFFF), rgb(0xE63946), 1, 0);
    }
    {   // (384, 512, 544, 642): a yellow star burst, the word on a banner below.
        const float cx = 464, cy = 568;
        image.fill_star(cx, cy, 56, 40, 14, 0, ink);
        image.fill_star(cx, cy, 51, 36, 14, 0, rgb(0xFFD23F));
        image.fill_circle(cx, cy, 33, rgb(0xFFF4B8));
        tick(image, cx, cy, 34, rgb(0x3BB273));
        image.fill_round_rect(392, 606, 536, 638, 10, ink);
        image.fill_round_rect(395, 609, 533, 635, 8, rgb(0xE8333A));
        draw_text(image, font, "CLEAR!", cx, 622, 24, rgb(0xFFFFFF), ink, 1, 0);
    }
    {   // (576, 512, 720, 626): a green wreath over a ribbon.
        const float cx = 648, cy = 558;
        for (int side = -1; side <= 1; side += 2)
            for (int k = 0; k < 7; ++k) {
                const float a = static_cast<float>(M_PI) * (0.62f + 0.11f * k);
                const float x = cx + side * 40 * std::sin(a), y = cy - 40 * std::cos(a);
                image.fill_shape(x - 10, y - 10, x + 10, y + 10, [=](float px, float py) {
                    const float dx = px - x, dy = py - y;
                    return std::hypot(dx * 1.6f, dy) - 9.0f;
                }, rgb(k % 2 ? 0x3BB273 : 0x2E8B57));
            }
        image.fill_circle(cx, cy, 30, {1, 1, 1, 0.85f});
        tick(image, cx, cy, 30, rgb(0x3BB273));
        image.fill_polygon({{578, 596}, {592, 608}, {578, 620}, {606, 620}, {606, 596}}, scaled(rgb(0x3B7DD8), 0.75f));
        image.fill_polygon({{718, 596}, {704, 608}, {718, 620}, {690, 620}, {690, 596}}, scaled(rgb(0x3B7DD8), 0.75f));
        image.fill_round_rect(592, 592, 704, 624, 6, rgb(0x3B7DD8));
        draw_text(image, font, "CLEAR", cx, 608, 24, rgb(0xFFFFFF), ink, 1, 0);
    }
    {   // (768, 512, 914, 632): a blue badge, the word across its top.
        const float cx = 841, cy = 580;
        image.fill_round_rect(772, 516, 910, 628, 24, ink);
        image.fill_round_rect(777, 521, 905, 623, 20, rgb(0x3B7DD8));
        draw_text(image, font, "CLEAR", cx, 535, 22, rgb(0xFFFFFF), ink, 1, 0);
        image.fill_circle(cx, cy, 32, rgb(0xFFFFFF));
        image.fill_ring(cx, cy, 32, 36, rgb(0xFFD23F));
        tick(image, cx, cy, 32, rgb(0x3B7DD8));
    }
}

void medal_marks(Image& image) {
    for (int k = 0; k < 4; ++k) draw_medal(image, 576 + 64.0f * k + 32, 384 + 38, 20, k);
}

std::vector<Point> pointer_shape(float x, float y, float s) {
    return {{x, y}, {x, y + 100 * s}, {x + 24 * s, y + 78 * s}, {x + 42 * s, y + 120 * s}, {x + 60 * s, y + 112 * s},
            {x + 42 * s, y + 72 * s}, {x + 74 * s, y + 70 * s}};
}

void pointer(Image& image, float left, const Color& fill, float shift) {
    // The tip lies 5 pixels in from the top-left corner of (left, 702, +92, 838).
    const std::vector<Point> shape = pointer_shape(left + 5 + shift, 702 + 5 + shift, 1.0f);
    std::vector<Point> shadow;
    for (const Point& p : shape) shadow.push_back({p.x + 4, p.y + 4});
    if (shift == 0) image.fill_polygon(shadow, {0, 0, 0, 0.3f});
    for (size_t k = 0; k < shape.size(); ++k) {
        const Point& p = shape[k];
        const Point& q = shape[(k + 1) % shape.size()];
        image.draw_line(p.x, p.y, q.x, q.y, 7, ink);
    }
    image.fill_polygon(shape, fill);
}

void arrow(Image& image, float left, float width, bool to_left, const Color& fill) {
    const float top = 704, bottom = 830, cy = (top + bottom) / 2;
    const float tip = to_left ? left + 6 : left + width - 6, back = to_left ? left + width - 6 : left + 6;
    const float neck = to_left ? left + width * 0.55f : left + width * 0.45f;
    const std::vector<Point> shape = {{tip, cy}, {neck, top + 6}, {neck, cy - 22}, {back, cy - 22},
                                      {back, cy + 22}, {neck, cy + 22}, {neck, bottom - 6}};
    for (size_t k = 0; k < shape.size(); ++k) {
        const Point& p = shape[k];
        const Point& q = shape[(k + 1) % shape.size()];
        image.draw_line(p.x, p.y, q.x, q.y, 8, ink);
    }
    image.fill_polygon(shape, fill);
    // A highlight along the upper edge.
    image.draw_line(neck, top + 18, to_left ? tip + 16 : tip - 16, cy - 2, 4, {1, 1, 1, 0.6f});
}

}  // namespace

Image title_sheet(const Font& font) {
    Image image(1024, 1024);
    first_logo(image, font);
    second_logo(image, font);
    waiting_image(image, font);
    image.fill_rect(0, 512, 128, 640, rgb(0xFFFFFF));  // the flash square, also the cards' base
    cleared_marks(image, font);
    medal_marks(image);
    pointer(image, 0, rgb(0xFFFFFF), 0);
    pointer(image, 128, rgb(0xFFD23F), 2);
    arrow(image, 256, 82, true, rgb(0xFF8C1A));
    arrow(image, 512, 82, true, rgb(0xFFD23F));
    arrow(image, 384, 86, false, rgb(0xFF8C1A));
    arrow(image, 640, 86, false, rgb(0xFFD23F));
    return image;
}

}  // namespace media
