#pragma once

#include "platform/win32.h"

namespace pinwheel {

// Where the stage select puts its cards and arrows in a client area of
// width × height pixels: a 2 × 2 grid of square cards between a previous
// arrow on the left and a next arrow on the right, both centred vertically.
class CardLayout {
public:
    CardLayout(int width, int height, int previous_arrow_width, int next_arrow_width)
        : width_(width), height_(height), previous_arrow_width_(previous_arrow_width),
          next_arrow_width_(next_arrow_width) {}

    static constexpr int arrow_height = 126;

    int cell_width() const { return (width_ - 20 - next_arrow_width_ - previous_arrow_width_) / 2; }
    int cell_height() const { return (height_ - 10) / 2; }
    // The side of a card: fits its cell with 25 pixels to spare, at most the preview's 512.
    int card_size() const;
    // Card k (0 to 3): 0 and 1 in the upper row.
    RECT get_card_rect(int k) const;
    // The areas that count as a click on an arrow.
    RECT previous_arrow_area() const;
    RECT next_arrow_area() const;

    // Left and top edges are inside, right and bottom edges outside.
    static bool contains(const RECT& rect, int x, int y) {
        return rect.left <= x && x < rect.right && rect.top <= y && y < rect.bottom;
    }

private:
    int width_;
    int height_;
    int previous_arrow_width_;
    int next_arrow_width_;
};

}  // namespace pinwheel
