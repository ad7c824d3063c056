/*
 * Draws antialiased shapes, text and effects into a float RGBA Image, then writes it as PNG or
 * JPEG bytes. Every shape is a signed distance function, negative inside, that paint_shape samples
 * at pixel centres within the shape's bounds. Coverage is 0.5 − distance, which gives edges about
 * one pixel of smooth falloff, and blend composites each result over what is already there with
 * straight, non-premultiplied alpha. Font renders a string through FreeType into a white coverage
 * mask, and styled_text turns such a mask into filled text with an outline and a shadow.
 */
#include "Image.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <stb_image_write.h>

namespace media {

// Turns 0xRRGGBB into 0…1 channels: 0xFF8000 gives 1, about 0.502, and 0.
Color rgb(int hex, float alpha) {
    return {((hex >> 16) & 255) / 255.0f, ((hex >> 8) & 255) / 255.0f, (hex & 255) / 255.0f, alpha};
}

// Interpolates every channel linearly, alpha included. t 0 gives a, t 1 gives b, and values
// outside that range extrapolate.
Color mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color scaled(const Color& c, float factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }

Image::Image(int width, int height, Color fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill) {}

// Source-over compositing with straight alpha: the result alpha is sa + da(1 − sa), and each
// colour is weighted by its alpha, then divided back by the result. Half-cover white over opaque
// black gives alpha 1 and grey 0.5. Pixels off the image and zero coverage are ignored, and
// coverage above 1 counts as 1.
void Image::blend(int x, int y, const Color& color, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) return;
    Color& d = at(x, y);
    const float sa = color.a * std::min(coverage, 1.0f);
    const float out_a = sa + d.a * (1 - sa);
    // When both sides are transparent there is nothing to divide by, so the pixel becomes fully
    // clear.
    if (out_a <= 0) {
        d = {0, 0, 0, 0};
        return;
    }
    d.r = (color.r * sa + d.r * d.a * (1 - sa)) / out_a;
    d.g = (color.g * sa + d.g * d.a * (1 - sa)) / out_a;
    d.b = (color.b * sa + d.b * d.a * (1 - sa)) / out_a;
    d.a = out_a;
}

// The box is widened by one pixel on each side and clipped to the image, so the soft edge just
// outside the shape is reached too. A pixel centre 0.5 inside the edge gets full cover, a centre
// exactly on the edge gets half, and a centre 0.5 outside gets none.
void Image::paint_shape(float left, float top, float right, float bottom,
                        const std::function<float(float, float)>& distance,
                        const std::function<Color(float, float)>& paint) {
    const int x0 = std::max(0, static_cast<int>(std::floor(left)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(top)) - 1);
    const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(right)) + 1);
    const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(bottom)) + 1);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            const float d = distance(px, py);
            const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (coverage > 0) blend(x, y, paint(px, py), coverage);
        }
    }
}

void Image::fill_shape(float left, float top, float right, float bottom,
                       const std::function<float(float, float)>& distance, const Color& color) {
    paint_shape(left, top, right, bottom, distance, [&](float, float) { return color; });
}

void Image::fill_rect(float left, float top, float right, float bottom, const Color& color) {
    // A rectangle is a rounded rectangle with radius 0.
    fill_round_rect(left, top, right, bottom, 0, color);
}

void Image::fill_round_rect(float left, float top, float right, float bottom, float radius, const Color& color) {
    fill_shape(left, top, right, bottom,
               [=](float x, float y) { return round_rect_distance(x, y, left, top, right, bottom, radius); }, color);
}

void Image::fill_circle(float cx, float cy, float radius, const Color& color) {
    fill_shape(cx - radius, cy - radius, cx + radius, cy + radius,
               [=](float x, float y) { return circle_distance(x, y, cx, cy, radius); }, color);
}

// The distance of a ring is positive outside the outer circle or inside the inner one, and
// negative between the two.
void Image::fill_ring(float cx, float cy, float inner, float outer, const Color& color) {
    fill_shape(cx - outer, cy - outer, cx + outer, cy + outer, [=](float x, float y) {
        const float r = std::hypot(x - cx, y - cy);
        return std::max(r - outer, inner - r);
    }, color);
}

// The bounds are taken from the points' extremes, and the distance does the rest.
void Image::fill_polygon(const std::vector<Point>& points, const Color& color) {
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    for (const Point& p : points) {
        left = std::min(left, p.x); right = std::max(right, p.x);
        top = std::min(top, p.y); bottom = std::max(bottom, p.y);
    }
    fill_shape(left, top, right, bottom, [&](float x, float y) { return polygon_distance(x, y, points); }, color);
}

// A capsule: the distance to the segment minus half the width, which gives the line rounded ends.
void Image::draw_line(float x0, float y0, float x1, float y1, float width, const Color& color) {
    const float h = width * 0.5f;
    fill_shape(std::min(x0, x1) - h, std::min(y0, y1) - h, std::max(x0, x1) + h, std::max(y0, y1) + h,
               [=](float x, float y) { return segment_distance(x, y, x0, y0, x1, y1) - h; }, color);
}

// Alternates outer and inner radii over 2 × points corners spaced π/points apart, so a five-point
// star has 10 corners 36° apart. Angle 0 points straight up because y grows downwards, and turn
// rotates clockwise.
void Image::fill_star(float cx, float cy, float outer, float inner, int points, float turn, const Color& color) {
    std::vector<Point> corners;
    for (int i = 0; i < points * 2; ++i) {
        const float angle = turn + static_cast<float>(M_PI) * i / points;
        const float r = (i % 2 == 0) ? outer : inner;
        corners.push_back({cx + r * std::sin(angle), cy - r * std::cos(angle)});
    }
    fill_polygon(corners, color);
}

// Replaces each pixel, row by row, with f(x, y, current colour).
void Image::map(const std::function<Color(int, int, const Color&)>& f) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) at(x, y) = f(x, y, at(x, y));
}

// The source alpha becomes the coverage of an opaque copy of its colour, which gives ordinary over
// compositing through blend. Pixels that land outside this image are skipped by blend.
void Image::draw_image(const Image& source, int x, int y) {
    for (int sy = 0; sy < source.height(); ++sy)
        for (int sx = 0; sx < source.width(); ++sx) {
            const Color& c = source.at(sx, sy);
            blend(x + sx, y + sy, {c.r, c.g, c.b, 1.0f}, c.a);
        }
}

// Each pixel with alpha 0 takes the colour of a covered pixel reached in the fewest 4-neighbour
// steps and becomes opaque. Covered pixels keep their colour and alpha. An image with no cover is
// left unchanged.
void Image::fill_unused() {
    // A breadth-first spread from every pixel with some cover.
    std::vector<size_t> frontier;
    for (size_t i = 0; i < pixels_.size(); ++i) {
        if (pixels_[i].a > 0) frontier.push_back(i);
    }
    if (frontier.empty()) return;
    std::vector<bool> done(pixels_.size());
    for (size_t i : frontier) done[i] = true;
    for (size_t next = 0; next < frontier.size(); ++next) {
        const size_t i = frontier[next];
        const int x = static_cast<int>(i % width_), y = static_cast<int>(i / width_);
        const int neighbours[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
        for (const auto& [nx, ny] : neighbours) {
            if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
            const size_t n = static_cast<size_t>(ny) * width_ + nx;
            if (done[n]) continue;
            done[n] = true;
            // A reached pixel copies its source's colour, is made opaque, and then spreads further
            // itself.
            pixels_[n] = pixels_[i];
            pixels_[n].a = 1;
            frontier.push_back(n);
        }
    }
}

// A box blur of the given radius, done as a horizontal pass and then a vertical one, with the
// border pixel repeated past the edges. Colour is averaged weighted by alpha so clear pixels do
// not darken edges, while alpha is the plain mean of the 2r + 1 samples. A lone opaque red pixel
// with radius 1 becomes a 3×3 square of red at alpha 1/9.
Image Image::blurred(int radius) const {
    Image pass(width_, height_), out(width_, height_);
    const float n = 2.0f * radius + 1;
    auto accumulate = [&](const Image& from, Image& to, int dx, int dy) {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                Color sum{0, 0, 0, 0};
                for (int k = -radius; k <= radius; ++k) {
                    const int sx = std::clamp(x + k * dx, 0, width_ - 1), sy = std::clamp(y + k * dy, 0, height_ - 1);
                    const Color& c = from.at(sx, sy);
                    sum.r += c.r * c.a; sum.g += c.g * c.a; sum.b += c.b * c.a; sum.a += c.a;
                }
                Color& d = to.at(x, y);
                d.a = sum.a / n;
                // Where no sample has any cover, the colour stays as the pixel was built and only
                // alpha is set.
                if (sum.a > 0) d = {sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, d.a};
            }
    };
    accumulate(*this, pass, 1, 0);
    accumulate(pass, out, 0, 1);
    return out;
}

namespace {
// Rounds values clamped to 0…1 into 0…255 bytes, as RGB or RGBA according to channels; 0.5 becomes
// 128.
std::vector<unsigned char> to_bytes(const std::vector<Color>& pixels, int channels) {
    std::vector<unsigned char> bytes;
    bytes.reserve(pixels.size() * channels);
    auto byte = [](float v) { return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (const Color& c : pixels) {
        bytes.push_back(byte(c.r));
        bytes.push_back(byte(c.g));
        bytes.push_back(byte(c.b));
        if (channels == 4) bytes.push_back(byte(c.a));
    }
    return bytes;
}

// The stb writers call this with each piece of encoded output, and it appends the piece to the
// string passed as context.
void append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}
}  // namespace

// Each row is width × 4 bytes.
std::string Image::png() const {
    const std::vector<unsigned char> bytes = to_bytes(pixels_, 4);
    std::string out;
    if (!stbi_write_png_to_func(append, &out, width_, height_, 4, bytes.data(), width_ * 4))
        throw std::runtime_error("png encoding failed");
    return out;
}

// Alpha is dropped, so whatever colour lies under transparent pixels shows in the JPEG.
std::string Image::jpeg(int quality) const {
    const std::vector<unsigned char> bytes = to_bytes(pixels_, 3);
    std::string out;
    if (!stbi_write_jpg_to_func(append, &out, width_, height_, 3, bytes.data(), quality))
        throw std::runtime_error("jpeg encoding failed");
    return out;
}

float circle_distance(float x, float y, float cx, float cy, float radius) {
    return std::hypot(x - cx, y - cy) - radius;
}

// hx and hy are the half sizes of the inner rectangle the corners are rounded around. Outside that
// rectangle the result is the distance to it minus radius; inside, it is the negative distance to
// the nearest side. For the box 0…10 with radius 0, point (5,5) gives −5 and point (12,5) gives 2.
float round_rect_distance(float x, float y, float left, float top, float right, float bottom, float radius) {
    const float cx = (left + right) * 0.5f, cy = (top + bottom) * 0.5f;
    const float hx = (right - left) * 0.5f - radius, hy = (bottom - top) * 0.5f - radius;
    const float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Projects the point onto the segment, clamped to its ends. A zero-length segment measures to x0,
// y0.
float segment_distance(float x, float y, float x0, float y0, float x1, float y1) {
    const float dx = x1 - x0, dy = y1 - y0;
    const float length2 = dx * dx + dy * dy;
    const float t = length2 > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / length2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy));
}

// The distance to the nearest edge, signed by an even-odd crossing test: each edge crossed by a
// ray running right from the point flips inside. Because j starts at the last point, the closing
// edge is included. The (a.y > y) != (b.y > y) test picks only edges that span the point's height,
// which rules out horizontal ones, so the division never has b.y equal to a.y.
float polygon_distance(float x, float y, const std::vector<Point>& points) {
    float nearest = 1e9f;
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Point& a = points[i];
        const Point& b = points[j];
        nearest = std::min(nearest, segment_distance(x, y, a.x, a.y, b.x, b.y));
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside ? -nearest : nearest;
}

// Both handles are stored only after both calls succeed. If the face fails to open, the library is
// released before the throw.
Font::Font(const std::string& path) {
    FT_Library library;
    if (FT_Init_FreeType(&library)) throw std::runtime_error("FreeType start failed");
    FT_Face face;
    if (FT_New_Face(library, path.c_str(), 0, &face)) {
        FT_Done_FreeType(library);
        throw std::runtime_error("cannot open font " + path);
    }
    library_ = library;
    face_ = face;
}

// The face is released before the library it was opened from.
Font::~Font() {
    FT_Done_Face(static_cast<FT_Face>(face_));
    FT_Done_FreeType(static_cast<FT_Library>(library_));
}

namespace {
// The lead byte sets the number of continuation bytes (none below 0x80, one below 0xE0, two below
// 0xF0, otherwise three), and its low bits start the code; each continuation byte adds six more
// bits. C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
std::vector<char32_t> decode_utf8(const std::string& text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        char32_t code = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k <= extra && i + k < text.size(); ++k) code = (code << 6) | (text[i + k] & 0x3F);
        out.push_back(code);
        i += 1 + extra;
    }
    return out;
}
}  // namespace

// Glyphs sit on a baseline pixel_height below the top, each at the rounded pen position plus its
// bearing. The pen then moves by the advance, which is 26.6 fixed point and hence divided by 64,
// plus letter_spacing. Only glyphs with some width widen the box, so spaces move the pen but add
// no size. The result is cropped to the inked box, and text with no ink gives a 1×1 image.
Image Font::render(const std::string& text, int pixel_height, float letter_spacing) const {
    FT_Face face = static_cast<FT_Face>(face_);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixel_height));
    const std::vector<char32_t> codes = decode_utf8(text);
    // First pass measures, second draws.
    struct Glyph { Image mask; int x, y; };
    std::vector<Glyph> glyphs;
    float pen = 0;
    int left = 1 << 30, top = 1 << 30, right = -(1 << 30), bottom = -(1 << 30);
    const int baseline = pixel_height;
    for (char32_t code : codes) {
        // A character FreeType cannot load is skipped and does not move the pen.
        if (FT_Load_Char(face, code, FT_LOAD_RENDER)) continue;
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        Image mask(static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows));
        for (unsigned y = 0; y < bitmap.rows; ++y)
            for (unsigned x = 0; x < bitmap.width; ++x)
                mask.at(static_cast<int>(x), static_cast<int>(y)) = {1, 1, 1, bitmap.buffer[y * bitmap.pitch + x] / 255.0f};
        const int gx = static_cast<int>(std::lround(pen)) + slot->bitmap_left;
        const int gy = baseline - slot->bitmap_top;
        if (bitmap.width > 0) {
            left = std::min(left, gx); top = std::min(top, gy);
            right = std::max(right, gx + static_cast<int>(bitmap.width));
            bottom = std::max(bottom, gy + static_cast<int>(bitmap.rows));
        }
        glyphs.push_back({std::move(mask), gx, gy});
        pen += slot->advance.x / 64.0f + letter_spacing;
    }
    if (right <= left) return Image(1, 1);
    Image out(right - left, bottom - top);
    for (const Glyph& g : glyphs)
        for (int y = 0; y < g.mask.height(); ++y)
            for (int x = 0; x < g.mask.width(); ++x) {
                Color& d = out.at(g.x - left + x, g.y - top + y);
                // Where glyphs overlap, the higher coverage wins rather than the sum, so no pixel
                // goes past full cover.
                d = {1, 1, 1, std::max(d.a, g.mask.at(x, y).a)};
            }
    return out;
}

// Pads the mask by outline + shadow_offset + 2 on every side, so a 100×20 mask with outline 2 and
// shadow 3 gives a 114×34 image. It then paints the shadow, which is the grown mask shifted down
// and right by shadow_offset, then the outline, which is the grown mask itself, then the fill from
// the plain mask, each over the one before.
Image styled_text(const Image& mask, const Color& fill, const Color& outline_color, int outline,
                  const Color& shadow_color, int shadow_offset) {
    const int margin = outline + shadow_offset + 2;
    Image out(mask.width() + margin * 2, mask.height() + margin * 2);
    auto alpha_at = [&](int x, int y) {
        x -= margin; y -= margin;
        if (x < 0 || y < 0 || x >= mask.width() || y >= mask.height()) return 0.0f;
        return mask.at(x, y).a;
    };
    // The outline is the mask grown by a disc.
    Image grown(out.width(), out.height());
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            float best = alpha_at(x, y);
            // A pixel's search stops once it finds full cover. Offsets count only within the disc
            // of radius outline, and they fade over its last half pixel.
            for (int dy = -outline; dy <= outline && best < 1; ++dy)
                for (int dx = -outline; dx <= outline; ++dx) {
                    const float d = std::hypot(static_cast<float>(dx), static_cast<float>(dy));
                    if (d > outline + 0.5f) continue;
                    const float fade = std::clamp(outline + 0.5f - d, 0.0f, 1.0f);
                    best = std::max(best, alpha_at(x + dx, y + dy) * fade);
                }
            grown.at(x, y).a = best;
        }
    if (shadow_offset > 0)
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x) {
                const int sx = x - shadow_offset, sy = y - shadow_offset;
                // Shadow pixels whose source would lie beyond the top or left edge are skipped.
                if (sx >= 0 && sy >= 0) out.blend(x, y, shadow_color, grown.at(sx, sy).a);
            }
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            // With outline 0 no outline is painted, and grown equals the padded mask, which serves
            // only for the shadow.
            if (outline > 0) out.blend(x, y, outline_color, grown.at(x, y).a);
            out.blend(x, y, fill, alpha_at(x, y));
        }
    return out;
}

}  // namespace media
