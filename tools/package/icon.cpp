// pinwheel-icon OUTPUT_FOLDER: draws the game's icon, a paper pinwheel, into
// the hicolor theme's layout below OUTPUT_FOLDER: SIZExSIZE/apps/pinwheel.png
// for each size the menus use, and scalable/apps/pinwheel.svg from the same
// shapes.

#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "Image.h"
#include "Output.h"

namespace {

struct Shape {
    std::vector<media::Point> corners;  // in a 1 × 1 square, y down
    int color;                           // 0xRRGGBB
    float alpha;
};

// Four sails, each a triangle from the centre to a corner of the paper square
// and the middle of its edge, and behind each the darker curled-back flap.
std::vector<Shape> pinwheel_shapes() {
    const float s = 0.42f;
    const media::Point centre{0.5f, 0.5f};
    const media::Point corners[4] = {{-s, -s}, {s, -s}, {s, s}, {-s, s}};
    const int sail_colors[4] = {0xE8403A, 0xF5C400, 0x3BB54A, 0x2F7FE0};
    const int flap_colors[4] = {0x9E2420, 0xB08A00, 0x23782F, 0x1C4F96};
    auto at = [&](media::Point p) { return media::Point{centre.x + p.x, centre.y + p.y}; };

    std::vector<Shape> shapes;
    std::vector<Shape> shadow;
    for (int k = 0; k < 4; ++k) {
        const media::Point corner = corners[k];
        const media::Point next = corners[(k + 1) % 4];
        const media::Point middle{(corner.x + next.x) / 2, (corner.y + next.y) / 2};
        const media::Point flap_end{next.x * 0.55f, next.y * 0.55f};
        shapes.push_back({{centre, at(middle), at(flap_end)}, flap_colors[k], 1.0f});
        shapes.push_back({{centre, at(corner), at(middle)}, sail_colors[k], 1.0f});
    }
    // A soft shadow below and to the right, so the icon stands out on light and dark menus.
    for (const Shape& shape : shapes) {
        Shape dark = shape;
        for (media::Point& p : dark.corners) p = {p.x + 0.025f, p.y + 0.03f};
        dark.color = 0x000000;
        dark.alpha = 0.3f;
        shadow.push_back(dark);
    }
    shadow.insert(shadow.end(), shapes.begin(), shapes.end());
    return shadow;
}

// The pin in the middle.
constexpr float pin_radius = 0.06f;

std::string png_icon(int size) {
    media::Image image(size, size);
    for (const Shape& shape : pinwheel_shapes()) {
        std::vector<media::Point> corners;
        for (const media::Point& p : shape.corners) corners.push_back({p.x * size, p.y * size});
        image.fill_polygon(corners, media::rgb(shape.color, shape.alpha));
    }
    const float c = 0.5f * size;
    image.fill_circle(c, c, std::max(1.0f, pin_radius * size), media::rgb(0x5A5A5A));
    image.fill_circle(c, c, std::max(0.6f, (pin_radius - 0.02f) * size), media::rgb(0xF4F4F4));
    return image.png();
}

std::string svg_icon() {
    const float size = 256;
    std::ostringstream svg;
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n";
    for (const Shape& shape : pinwheel_shapes()) {
        svg << "  <polygon points=\"";
        for (size_t i = 0; i < shape.corners.size(); ++i) {
            svg << (i ? " " : "") << shape.corners[i].x * size << "," << shape.corners[i].y * size;
        }
        char color[8];
        std::snprintf(color, sizeof color, "#%06X", shape.color);
        svg << "\" fill=\"" << color << "\"";
        if (shape.alpha < 1) svg << " fill-opacity=\"" << shape.alpha << "\"";
        svg << "/>\n";
    }
    const float c = 0.5f * size;
    svg << "  <circle cx=\"" << c << "\" cy=\"" << c << "\" r=\"" << pin_radius * size << "\" fill=\"#5A5A5A\"/>\n"
        << "  <circle cx=\"" << c << "\" cy=\"" << c << "\" r=\"" << (pin_radius - 0.02f) * size
        << "\" fill=\"#F4F4F4\"/>\n"
        << "</svg>\n";
    return svg.str();
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const std::filesystem::path root = media::output_root(argc, argv);
        for (int size : {16, 24, 32, 48, 64, 128, 256}) {
            const std::string folder = std::to_string(size) + "x" + std::to_string(size);
            media::write_output(root / folder / "apps" / "pinwheel.png", png_icon(size));
        }
        media::write_output(root / "scalable" / "apps" / "pinwheel.svg", svg_icon());
    } catch (const std::exception& e) {
        std::cerr << "pinwheel-icon: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
