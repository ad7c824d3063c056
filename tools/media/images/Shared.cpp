/*
 * Drawing helpers that the sheet generators share: outlined polygons, a four-blade pinwheel, a
 * layered medal and centred styled text. Each helper paints onto the Image in sequence, so the
 * later fills cover the earlier ones.
 */
#include <cmath>

#include "Images.h"

namespace media {

void outlined_polygon(Image& image, const std::vector<Point>& points, const Color& fill, float outline) {
    for (size_t k = 0; k < points.size(); ++k) {
        const Point& p = points[k];
        // The wrap-around index adds the closing edge from the last point back to the first.
        const Point& q = points[(k + 1) % points.size()];
        // Each line is `outline * 2` wide and centred on the edge. The fill that follows covers
        // its inner half, so an ink band `outline` wide stays visible outside.
        image.draw_line(p.x, p.y, q.x, q.y, outline * 2, ink);
    }
    image.fill_polygon(points, fill);
}

void draw_pinwheel(Image& image, float cx, float cy, float radius, float turn, bool outline) {
    static const int colors[4] = {0xE8333A, 0xFFD23F, 0x3BB273, 0x3B7DD8};
    for (int i = 0; i < 4; ++i) {
        const float a = turn + static_cast<float>(M_PI) / 2 * i;
        auto at = [&](float r, float angle) { return Point{cx + r * std::cos(angle), cy + r * std::sin(angle)}; };
        // Each blade: from the hub out along one arm and folded back to the next.
        const std::vector<Point> blade = {at(0, a), at(radius, a), at(radius * 0.72f, a + 0.9f)};
        if (outline) {
            std::vector<Point> grown;
            for (const Point& p : blade) grown.push_back({cx + (p.x - cx) * 1.0f, cy + (p.y - cy) * 1.0f});
            for (size_t k = 0; k < blade.size(); ++k) {
                const Point& p = blade[k];
                const Point& q = blade[(k + 1) % blade.size()];
                // At least 2 pixels thick; radius 100 gives 8.
                image.draw_line(p.x, p.y, q.x, q.y, std::max(2.0f, radius * 0.08f), rgb(0x1D3557));
            }
        }
        image.fill_polygon(blade, rgb(colors[i]));
        // Part of each blade, between the hub and the fold point, is drawn again at 78% brightness
        // as its shaded fold.
        image.fill_polygon({at(0, a), at(radius * 0.72f, a + 0.9f), at(radius * 0.45f, a + 0.75f)},
                           scaled(rgb(colors[i]), 0.78f));
    }
    image.fill_circle(cx, cy, radius * 0.09f, rgb(0xFFFFFF));
    // The ring runs from the hub's edge out to 0.13·radius.
    if (outline) image.fill_ring(cx, cy, radius * 0.09f, radius * 0.13f, rgb(0x1D3557));
}

void draw_medal(Image& image, float cx, float cy, float radius, int style) {
    static const int rims[4] = {0xD99A1E, 0xC9831A, 0xE0A52A, 0xB8860B};
    // For example, style 1 turns the star by 0.25 rad, gives a blue ribbon and uses the second rim
    // colour.
    const float turn = 0.25f * style;
    // Ribbon behind.
    const Color ribbon = style % 2 ? rgb(0x3B7DD8) : rgb(0xE63946);
    // The two ribbon tails cross each other and end at 0.4·radius above the centre, inside the
    // disc. The disc is drawn afterwards, so it hides their lower ends.
    image.fill_polygon({{cx - radius * 0.55f, cy - radius * 1.45f}, {cx - radius * 0.05f, cy - radius * 1.45f},
                        {cx + radius * 0.2f, cy - radius * 0.4f}, {cx - radius * 0.3f, cy - radius * 0.4f}},
                       ribbon);
    image.fill_polygon({{cx + radius * 0.55f, cy - radius * 1.45f}, {cx + radius * 0.05f, cy - radius * 1.45f},
                        {cx - radius * 0.2f, cy - radius * 0.4f}, {cx + radius * 0.3f, cy - radius * 0.4f}},
                       scaled(ribbon, 0.8f));
    // The face is built from concentric discs in this order: a dark edge, the rim colour at 0.9,
    // the gold face at 0.7, then the star and a highlight.
    image.fill_circle(cx, cy, radius, rgb(0x5A3A0A));
    image.fill_circle(cx, cy, radius * 0.9f, rgb(rims[style % 4]));
    image.fill_circle(cx, cy, radius * 0.7f, rgb(0xFFD34D));
    image.fill_star(cx, cy, radius * 0.52f, radius * 0.22f, 5, turn, rgb(0xFFF4B8));
    image.fill_circle(cx - radius * 0.35f, cy - radius * 0.4f, radius * 0.12f, {1, 1, 1, 0.7f});
}

void draw_text(Image& image, const Font& font, const std::string& text, float cx, float cy, int pixel_height,
               const Color& fill, const Color& outline, int outline_width, int shadow, float spacing) {
    // The text is rendered, then outlined and given a 35%-black shadow. It is then placed so that
    // its centre falls on (cx, cy). For example, width 101 at cx = 256 gives lround(205.5) = 206.
    const Image styled = styled_text(font.render(text, pixel_height, spacing), fill, outline, outline_width,
                                     {0, 0, 0, 0.35f}, shadow);
    image.draw_image(styled, static_cast<int>(std::lround(cx - styled.width() / 2.0f)),
                     static_cast<int>(std::lround(cy - styled.height() / 2.0f)));
}

}  // namespace media
