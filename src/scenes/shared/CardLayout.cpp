/*
 * Places the stage select's four square cards in a 2 × 2 grid of cells between the two arrows, and
 * gives the arrows' click areas, all from the client size and the arrow widths.
 */
#include "scenes/shared/CardLayout.h"

#include <algorithm>

namespace pinwheel {

int CardLayout::card_size() const {
    return std::min({cell_width() - 25, 512, cell_height() - 25});
}

// At 640 × 480 with arrows 82 and 86 wide, the cells are 226 × 235 and the cards 201, so card 0
// sits at (105, 22) and card 3 at (331, 257).
RECT CardLayout::get_card_rect(int k) const {
    const int cw = cell_width();
    const int ch = cell_height();
    const int size = card_size();
    const int top = (k / 2) * ch + ch / 2 - size / 2 + 5;
    const int left = (k % 2) * cw + cw / 2 - size / 2 + 10 + previous_arrow_width_;
    return RECT{left, top, left + size, top + size};
}

RECT CardLayout::previous_arrow_area() const {
    const int top = (height_ - arrow_height) / 2;
    return RECT{5, top, 5 + previous_arrow_width_, top + arrow_height};
}

RECT CardLayout::next_arrow_area() const {
    const int top = (height_ - arrow_height) / 2;
    return RECT{width_ - 5 - next_arrow_width_, top, width_ - 5, top + arrow_height};
}

}  // namespace pinwheel
