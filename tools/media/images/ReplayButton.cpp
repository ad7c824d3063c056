// The stage select's play button for a stage's kept run (128 × 64): the
// button at (0, 0, 64, 64) and its look under the pointer 64 to the right.
#include "Images.h"

namespace media {
namespace {

void button(Image& image, float left, const Color& fill) {
    const float cx = left + 32, cy = 32;
    image.fill_circle(cx + 2, cy + 3, 28, {0, 0, 0, 0.3f});  // a soft drop shadow
    image.fill_circle(cx, cy, 29, ink);
    image.fill_circle(cx, cy, 25, fill);
    // The play triangle, its weight a little right of the middle.
    const std::vector<Point> triangle = {{cx - 8, cy - 14}, {cx + 15, cy}, {cx - 8, cy + 14}};
    outlined_polygon(image, triangle, rgb(0xFFFFFF), 2.5f);
}

}  // namespace

Image replay_button() {
    Image image(128, 64);
    button(image, 0, rgb(0xFF8C1A));
    button(image, 64, rgb(0xFFD23F));
    return image;
}

}  // namespace media
