#pragma once

#include <functional>
#include <string>
#include <vector>

namespace media {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};
Color rgb(int hex, float alpha = 1.0f);  // 0xRRGGBB
Color mix(const Color& a, const Color& b, float t);
Color scaled(const Color& c, float factor);  // rgb times factor, alpha kept

struct Point {
    float x = 0, y = 0;
};

// An RGBA picture in floats with straight (not premultiplied) alpha and
// anti-aliased drawing of shapes given by their signed distance in pixels.
class Image {
public:
    Image(int width, int height, Color fill = {0, 0, 0, 0});

    int width() const { return width_; }
    int height() const { return height_; }
    struct Size {
        float width, height;
    };
    Size size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    Color& at(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    const Color& at(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

    // Lays `color` over the pixel with the given coverage (0 … 1).
    void blend(int x, int y, const Color& color, float coverage);
    // Fills every pixel of the box whose centre has distance < 0 (negative
    // inside), blending one pixel of soft edge.
    void fill_shape(float left, float top, float right, float bottom,
                    const std::function<float(float, float)>& distance, const Color& color);
    // The same with a colour that varies with the position.
    void paint_shape(float left, float top, float right, float bottom,
                     const std::function<float(float, float)>& distance,
                     const std::function<Color(float, float)>& paint);

    void fill_rect(float left, float top, float right, float bottom, const Color& color);
    void fill_round_rect(float left, float top, float right, float bottom, float radius, const Color& color);
    void fill_circle(float cx, float cy, float radius, const Color& color);
    void fill_ring(float cx, float cy, float inner, float outer, const Color& color);
    void fill_polygon(const std::vector<Point>& points, const Color& color);
    void draw_line(float x0, float y0, float x1, float y1, float width, const Color& color);
    // A regular star with `points` tips.
    void fill_star(float cx, float cy, float outer, float inner, int points, float turn, const Color& color);

    // Every pixel replaced by f(x, y, old colour).
    void map(const std::function<Color(int, int, const Color&)>& f);
    // Copies `source` with its top-left corner at (x, y), blending by alpha.
    void draw_image(const Image& source, int x, int y);
    Image blurred(int radius) const;  // box blur, two passes
    // Gives every fully see-through pixel the colour of the nearest pixel
    // that is not, made opaque: the unused parts of a picture whose parts are
    // cut out by texture coordinates, so that filtering at a part's edge (at
    // any mipmap level) never mixes in see-through pixels and the picture
    // counts as opaque.
    void fill_unused();

    // PNG or JPEG bytes.
    std::string png() const;
    std::string jpeg(int quality) const;

private:
    int width_, height_;
    std::vector<Color> pixels_;
};

// Distance helpers (negative inside), in pixels.
float circle_distance(float x, float y, float cx, float cy, float radius);
float round_rect_distance(float x, float y, float left, float top, float right, float bottom, float radius);
float polygon_distance(float x, float y, const std::vector<Point>& points);
float segment_distance(float x, float y, float x0, float y0, float x1, float y1);

// Text drawn with a TrueType font through FreeType.
class Font {
public:
    explicit Font(const std::string& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Coverage mask of a UTF-8 text at the given pixel height, tightly cropped.
    Image render(const std::string& text, int pixel_height, float letter_spacing = 0) const;

private:
    void* library_;
    void* face_;
};

// A coverage mask (alpha) turned into a coloured picture, with an optional
// outline of `outline` pixels and a drop shadow offset.
Image styled_text(const Image& mask, const Color& fill, const Color& outline_color, int outline,
                  const Color& shadow_color, int shadow_offset);

}  // namespace media
