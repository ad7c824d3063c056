// Full pictures: the title background sheet, the story backgrounds and the
// stage select's fallback preview.
#include <cmath>

#include "Images.h"
#include "Random.h"

namespace media {
namespace {

// Draws in a fixed order (arguments of one call are evaluated in no set order).
struct Draws {
    float a, b, c, d;
};
Draws draw_four(Random& random, double a0, double a1, double b0, double b1, double c0, double c1, double d0 = 0, double d1 = 1) {
    Draws out{};
    out.a = static_cast<float>(random.uniform(a0, a1));
    out.b = static_cast<float>(random.uniform(b0, b1));
    out.c = static_cast<float>(random.uniform(c0, c1));
    out.d = static_cast<float>(random.uniform(d0, d1));
    return out;
}

float smoothstep(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

void vertical_gradient(Image& image, int top, int bottom, const Color& from, const Color& to) {
    for (int y = std::max(0, top); y < std::min(image.height(), bottom); ++y) {
        const Color c = mix(from, to, float(y - top) / std::max(1, bottom - top));
        for (int x = 0; x < image.width(); ++x) image.at(x, y) = c;
    }
}

float to_linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float to_srgb(float c) { return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f; }
float luminance(const Color& c) {
    return 0.2126f * to_linear(c.r) + 0.7152f * to_linear(c.g) + 0.0722f * to_linear(c.b);
}

// The story text is pale, has no outline and scrolls over the whole picture,
// so every patch about a letter in size is kept dark enough for it to stand
// out: the brightness around each pixel (its luminance, averaged over a
// glyph-sized square) is limited softly to `limit`. Dark parts stay as they
// are, bright ones are dimmed, and small lights (windows, stars) stay
// brighter than what is around them.
void shade_for_text(Image& image, float limit) {
    const Image around = image.blurred(16);
    image.map([&](int x, int y, const Color& c) {
        const float local = luminance(around.at(x, y));
        if (local <= 0.0f) return c;
        const float factor = limit * (1.0f - std::exp(-local / limit)) / local;
        return Color{to_srgb(to_linear(c.r) * factor), to_srgb(to_linear(c.g) * factor), to_srgb(to_linear(c.b) * factor),
                     c.a};
    });
}

void cloud(Image& image, float cx, float cy, float size, const Color& color) {
    const Color shade = mix(color, rgb(0x9FB8D9), 0.35f);
    for (int pass = 0; pass < 2; ++pass) {
        Random puffs(static_cast<std::uint64_t>(cx * 1000 + cy));
        for (int i = 0; i < 7; ++i) {
            const float x = cx + static_cast<float>(puffs.uniform(-1.3, 1.3)) * size;
            const float y = cy + static_cast<float>(puffs.uniform(-0.35, 0.2)) * size;
            const float r = size * static_cast<float>(puffs.uniform(0.45, 0.8));
            image.fill_circle(x, y + (pass ? 0 : size * 0.12f), r, pass ? color : shade);
        }
        image.fill_round_rect(cx - size * 1.6f, cy - size * 0.1f + (pass ? 0 : size * 0.12f), cx + size * 1.6f,
                              cy + size * 0.5f + (pass ? 0 : size * 0.12f), size * 0.3f, pass ? color : shade);
    }
}

// A row of buildings standing on `base`, with windows, in the given colours;
// lit windows are cool (window_light 0) to warm (1), at `window_glow` of their full brightness.
void skyline(Image& image, Random& random, float base, float low, float high, const std::vector<int>& palette,
             float window_light, float width_low, float width_high, float window_glow = 1.0f) {
    float x = static_cast<float>(random.uniform(-60, 0));
    while (x < image.width()) {
        const float w = static_cast<float>(random.uniform(width_low, width_high));
        const float h = static_cast<float>(random.uniform(low, high));
        const Color wall = rgb(palette[random.below(static_cast<int>(palette.size()))]);
        const float top = base - h;
        image.fill_rect(x, top, x + w - 4, base, wall);
        image.fill_rect(x, top, x + w - 4, top + 8, scaled(wall, 0.8f));
        const float cell = std::max(12.0f, w / 6);
        for (float wy = top + 18; wy + cell * 0.7f < base - 10; wy += cell * 1.1f)
            for (float wx = x + cell * 0.4f; wx + cell * 0.6f < x + w - 8; wx += cell) {
                const bool lit = random.chance(0.75);
                const Color glass =
                    lit ? scaled(mix(rgb(0xBFE6FF), rgb(0xFFF3B0), window_light), window_glow) : scaled(wall, 0.7f);
                image.fill_rect(wx, wy, wx + cell * 0.55f, wy + cell * 0.7f, glass);
            }
        if (random.chance(0.3)) {  // a gabled house roof
            image.fill_polygon({{x - 8, top}, {x + (w - 4) / 2, top - w * 0.35f}, {x + w + 4, top}}, rgb(0xD1495B));
        }
        x += w + static_cast<float>(random.uniform(0, 14));
    }
}

void balloon(Image& image, float cx, float cy, float r, const Color& color) {
    image.draw_line(cx, cy + r * 1.1f, cx + r * 0.3f, cy + r * 3.2f, 2.5f, rgb(0x5A5A5A));
    image.fill_shape(cx - r, cy - r * 1.2f, cx + r, cy + r * 1.2f, [&](float x, float y) {
        return std::hypot((x - cx) / r, (y - cy) / (r * 1.15f)) * r - r;
    }, color);
    image.fill_polygon({{cx, cy + r * 1.05f}, {cx - r * 0.15f, cy + r * 1.3f}, {cx + r * 0.15f, cy + r * 1.3f}}, color);
    image.fill_circle(cx - r * 0.35f, cy - r * 0.45f, r * 0.2f, {1, 1, 1, 0.6f});
}

// The picture of the title's zoom, drawn upright.
Image title_picture() {
    Image image(2048, 1024);
    Random random(808);
    vertical_gradient(image, 0, 760, rgb(0x2F80ED), rgb(0xCDEBFF));
    vertical_gradient(image, 760, 1024, rgb(0xCDEBFF), rgb(0xCDEBFF));
    // Sun with a glow.
    image.map([](int x, int y, const Color& c) {
        const float d = std::hypot(x - 1560.0f, y - 210.0f);
        return mix(c, rgb(0xFFF6C8), 0.6f * std::exp(-d / 160.0f));
    });
    image.fill_circle(1560, 210, 80, rgb(0xFFF3B0));
    for (int i = 0; i < 9; ++i) {
        const Draws at = draw_four(random, 80, 1980, 90, 420, 40, 80);
        cloud(image, at.a, at.b, at.c, rgb(0xFFFFFF));
    }
    skyline(image, random, 800, 140, 380, {0x9DB8D9, 0xA9C4E0, 0xB6CDE6}, 0.0f, 70, 150);
    skyline(image, random, 930, 120, 420, {0xF4A261, 0x8ECAE6, 0xF28FAD, 0x90D7B4, 0xFFD166, 0xC3A5E8}, 0.2f, 90, 190);
    // The street.
    image.fill_rect(0, 930, 2048, 1024, rgb(0x55585E));
    image.fill_rect(0, 930, 2048, 946, rgb(0xD9D4CC));
    for (int x = 0; x < 2048; x += 120) image.fill_rect(x, 982, x + 60, 990, rgb(0xFFCC33));
    // Balloons rising.
    static const int colors[5] = {0xE8333A, 0xFFD23F, 0x3B7DD8, 0x3BB273, 0xE8559A};
    for (int i = 0; i < 14; ++i) {
        const Draws at = draw_four(random, 60, 1990, 120, 700, 16, 34);
        balloon(image, at.a, at.b, at.c, rgb(colors[i % 5]));
    }
    return image;
}

}  // namespace

Image title_background() {
    Image image(2048, 2048);
    // Upper half: the zooming picture. The title shows it turned by 180
    // degrees once the zoom has passed through zero, so it is stored turned.
    const Image picture = title_picture();
    for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 2048; ++x) image.at(x, y) = picture.at(2047 - x, 1023 - y);
    // Lower half: a light sunburst with dots that the scenes tint.
    const float cx = 1024, cy = 1536;
    for (int y = 1024; y < 2048; ++y)
        for (int x = 0; x < 2048; ++x) {
            const float angle = std::atan2(y - cy, x - cx);
            const float ray = std::sin(angle * 12) > 0 ? 1.0f : 0.86f;
            const float fade = 1.0f - 0.18f * smoothstep(200, 1200, std::hypot(x - cx, y - cy));
            image.at(x, y) = {ray * fade, ray * fade, ray * fade, 1};
        }
    for (int row = 0; row < 16; ++row)
        for (int column = 0; column < 32; ++column) {
            const float x = column * 64.0f + (row % 2) * 32 + 32, y = 1024 + row * 64.0f + 32;
            image.fill_circle(x, y, 7, {1, 1, 1, 0.55f});
        }
    return image;
}

Image noise_background() {
    Image image(800, 600);
    Random random(4242);
    image.map([&](int x, int y, const Color&) {
        const float n = static_cast<float>(fractal_noise(x / 160.0, y / 160.0, 0.3, 5, 17));
        const float m = static_cast<float>(fractal_noise(x / 90.0, y / 90.0, 2.7, 4, 23));
        Color c = mix(rgb(0x10182E), rgb(0x3A2A66), n);
        c = mix(c, rgb(0x1F6F8B), 0.35f * smoothstep(0.5f, 0.8f, m));
        const float grain = static_cast<float>(random.uniform(-0.06, 0.06));
        return Color{c.r + grain, c.g + grain, c.b + grain, 1};
    });
    return image;
}

Image story_background(int look) {
    Image image(800, 600);
    Random random(9000 + look);
    if (look == 1) {  // a city at sunset
        vertical_gradient(image, 0, 600, rgb(0x3D3B8E), rgb(0xFF9F5A));
        image.fill_circle(560, 380, 60, rgb(0xFFE08A));
        skyline(image, random, 600, 80, 300, {0x2B2D42, 0x3A3D5C, 0x44475E}, 0.9f, 50, 110, 0.6f);
    } else if (look == 2) {  // the city at night
        vertical_gradient(image, 0, 600, rgb(0x070B24), rgb(0x23305E));
        for (int i = 0; i < 160; ++i) {
            const Draws star = draw_four(random, 0, 800, 0, 380, 0.6, 1.8, 0.4, 1);
            image.fill_circle(star.a, star.b, star.c, {1, 1, 0.9f, star.d});
        }
        image.fill_circle(640, 110, 44, rgb(0xE0DDB6));
        image.fill_circle(624, 98, 40, rgb(0x0E1436));
        skyline(image, random, 600, 100, 330, {0x141A33, 0x1B2244, 0x232B52}, 1.0f, 50, 120, 0.6f);
    } else {  // morning clouds over the roofs, in the deep colours of early light
        vertical_gradient(image, 0, 600, rgb(0x245A8F), rgb(0x5F8AB0));
        for (int i = 0; i < 6; ++i) {
            const Draws at = draw_four(random, 40, 760, 60, 300, 25, 50);
            cloud(image, at.a, at.b, at.c, rgb(0x8FA5BD));
        }
        skyline(image, random, 600, 60, 200, {0xB9733F, 0x56879F, 0xAD5F78, 0x57907A, 0xB88F33}, 0.1f, 60, 120,
                0.75f);
    }
    shade_for_text(image, 0.2f);
    return image;
}

Image default_preview(const Font& font) {
    Image image(512, 512);
    Random random(77);
    vertical_gradient(image, 0, 512, rgb(0x8ECAE6), rgb(0xE3F4FF));
    skyline(image, random, 512, 60, 220, {0xF4A261, 0x8ECAE6, 0xF28FAD, 0x90D7B4}, 0.1f, 60, 110);
    image.fill_circle(256, 220, 120, {1, 1, 1, 0.85f});
    draw_text(image, font, "?", 256, 220, 180, rgb(0xFF8C1A), rgb(0x1D3557), 8, 4);
    return image;
}

}  // namespace media
