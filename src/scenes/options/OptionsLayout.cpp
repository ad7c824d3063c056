/*
 * Turns a fixed 640 × 480 design into client-area rectangles: every part is first a Box in design
 * units, then to_client scales it by scale_ and shifts it by the centring origin. Rows come from
 * design_row, either one wide column with a pitch set in the constructor or several narrow columns
 * at a fixed pitch. The value area is cut from a row, and the arrows, slider bar, slider number
 * and switch are cut from the value area, so a change to a row constant moves every part built on
 * it.
 */
#include "scenes/options/OptionsLayout.h"

#include <algorithm>
#include <cmath>

#include "scenes/shared/CornerButton.h"

namespace pinwheel {
namespace {

// In 640 × 480 units.
constexpr float margin = 16.0f;
// All of these constants are in design units, converted only by to_client.
constexpr float tab_top = 56.0f;
constexpr float tab_bottom = 96.0f;
constexpr float tab_gap = 6.0f;
constexpr float panel_top = 104.0f;
constexpr float panel_bottom = 470.0f;
constexpr float row_left = 28.0f;
constexpr float row_right = 612.0f;
// One column: tall rows with room for the longer labels.
constexpr float wide_row_top = 116.0f;
constexpr float wide_row_pitch = 42.0f;
constexpr float wide_row_height = 36.0f;
constexpr float wide_rows_bottom = 466.0f;
constexpr float wide_value_left = 352.0f;
// Two columns: short rows under a title each.
constexpr float column_gap = 8.0f;
constexpr float column_title_top = 110.0f;
constexpr float column_title_bottom = 132.0f;
constexpr float narrow_row_top = 136.0f;
constexpr float narrow_row_pitch = 29.0f;
constexpr float narrow_row_height = 26.0f;
// Room for the longest value ("Mouse L", "Triangle") and a clear gap after the labels.
constexpr float narrow_value_width = 76.0f;
constexpr float arrow_width = 16.0f;
constexpr float arrow_height = 24.0f;
constexpr float number_width = 70.0f;
constexpr float bar_height = 8.0f;
constexpr float switch_width = 100.0f;
constexpr float switch_inset = 4.0f;

}  // namespace

// Example with 10 rows: room = 466 − 116 − 36 = 314, and 314 / 9 ≈ 34.9 is less than 42, so the
// pitch becomes 34.9. The row height becomes min(36, 29.9) = 29.9, which keeps 5 units between
// rows, and the last row ends near 116 + 9 × 34.9 + 29.9 ≈ 460. With 0 or 1 rows the usual pitch
// of 42 is kept.
OptionsLayout::OptionsLayout(int width, int height, int rows) : width_(width), height_(height) {
    scale_ = screen_scale(width, height);
    // The rows reach at most to just above the panel's foot.
    const float room = wide_rows_bottom - wide_row_top - wide_row_height;
    wide_row_pitch_ = rows > 1 ? std::min(wide_row_pitch, room / (rows - 1)) : wide_row_pitch;
    wide_row_height_ = std::min(wide_row_height, wide_row_pitch_ - 5.0f);
    // The scaled design is centred: with scale 1.5 in a 1280-wide client, origin_x_ = (1280 − 960)
    // / 2 = 160.
    origin_x_ = (width - design_width * scale_) / 2.0f;
    origin_y_ = (height - design_height * scale_) / 2.0f;
}

int OptionsLayout::font_height(int design_pixels) const { return scaled_font_height(design_pixels, scale_); }

RECT OptionsLayout::to_client(const Box& box) const {
    // Each edge is rounded on its own, so two boxes that share an edge in design units also share
    // it in pixels.
    auto x = [&](float value) { return static_cast<LONG>(std::lround(origin_x_ + value * scale_)); };
    auto y = [&](float value) { return static_cast<LONG>(std::lround(origin_y_ + value * scale_)); };
    return RECT{x(box.left), y(box.top), x(box.right), y(box.bottom)};
}

RECT OptionsLayout::heading() const { return to_client({20.0f, 8.0f, 420.0f, 48.0f}); }

RECT OptionsLayout::back_button() const { return CornerButton::rect(width_, height_); }

// count must be at least 1. With 3 tabs each is (640 − 32 − 12) / 3 ≈ 198.7 wide, and tab 1 starts
// at 16 + 204.7 ≈ 220.7.
RECT OptionsLayout::tab(int index, int count) const {
    const float width = (design_width - 2 * margin - (count - 1) * tab_gap) / count;
    const float left = margin + index * (width + tab_gap);
    return to_client({left, tab_top, left + width, tab_bottom});
}

RECT OptionsLayout::panel() const { return to_client({margin, panel_top, design_width - margin, panel_bottom}); }

// A title spans its column's width, taken from that column's slot-0 row.
RECT OptionsLayout::column_title(int column, int columns) const {
    const Box row = design_row(column, 0, columns);
    return to_client({row.left, column_title_top, row.right, column_title_bottom});
}

// Example with 2 columns: each is (584 − 8) / 2 = 288 wide. Column 1 runs from 324 to 612, and
// slot 3 of it starts at 136 + 3 × 29 = 223.
OptionsLayout::Box OptionsLayout::design_row(int column, int slot, int columns) const {
    if (columns <= 1) {
        const float top = wide_row_top + slot * wide_row_pitch_;
        return {row_left, top, row_right, top + wide_row_height_};
    }
    const float width = (row_right - row_left - (columns - 1) * column_gap) / columns;
    const float left = row_left + column * (width + column_gap);
    const float top = narrow_row_top + slot * narrow_row_pitch;
    return {left, top, left + width, top + narrow_row_height};
}

OptionsLayout::Box OptionsLayout::design_value_area(int column, int slot, int columns) const {
    const Box row = design_row(column, slot, columns);
    // A wide row's value starts at a fixed x. A narrow one takes the right end: it runs from 80 to
    // 8 units before the row's right edge, so it is 72 wide.
    const float left = columns <= 1 ? wide_value_left : row.right - 4.0f - narrow_value_width;
    return {left, row.top, row.right - 8.0f, row.bottom};
}

RECT OptionsLayout::row(int column, int slot, int columns) const { return to_client(design_row(column, slot, columns)); }

RECT OptionsLayout::value_area(int column, int slot, int columns) const {
    return to_client(design_value_area(column, slot, columns));
}

RECT OptionsLayout::previous_arrow(int column, int slot, int columns) const {
    const Box area = design_value_area(column, slot, columns);
    const float middle = (area.top + area.bottom) / 2.0f;
    return to_client({area.left, middle - arrow_height / 2, area.left + arrow_width, middle + arrow_height / 2});
}

RECT OptionsLayout::next_arrow(int column, int slot, int columns) const {
    const Box area = design_value_area(column, slot, columns);
    const float middle = (area.top + area.bottom) / 2.0f;
    return to_client({area.right - arrow_width, middle - arrow_height / 2, area.right, middle + arrow_height / 2});
}

RECT OptionsLayout::slider_bar(int column, int slot, int columns) const {
    const Box area = design_value_area(column, slot, columns);
    const float middle = (area.top + area.bottom) / 2.0f;
    // The bar stops number_width plus an 8-unit gap short of the value area's right edge, leaving
    // room for the number.
    return to_client({area.left, middle - bar_height / 2, area.right - number_width - 8.0f, middle + bar_height / 2});
}

RECT OptionsLayout::slider_number(int column, int slot, int columns) const {
    const Box area = design_value_area(column, slot, columns);
    return to_client({area.right - number_width, area.top, area.right, area.bottom});
}

RECT OptionsLayout::switch_box(int column, int slot, int columns) const {
    const Box area = design_value_area(column, slot, columns);
    return to_client({area.left, area.top + switch_inset, area.left + switch_width, area.bottom - switch_inset});
}

// Inverts before's mapping back to design units, then applies this one. Example: x = 400 with
// before's origin 160 and scale 1.5 gives design x 160; at origin 0 and scale 1 here, that is 160.
POINT OptionsLayout::same_place(const OptionsLayout& before, int x, int y) const {
    const float design_x = (x - before.origin_x_) / before.scale_;
    const float design_y = (y - before.origin_y_) / before.scale_;
    return POINT{static_cast<LONG>(std::lround(origin_x_ + design_x * scale_)),
                 static_cast<LONG>(std::lround(origin_y_ + design_y * scale_))};
}

// A fixed band at design y 426 to 466, inside the panel, which ends at 470.
RECT OptionsLayout::message() const { return to_client({row_left, 426.0f, row_right, 466.0f}); }

}  // namespace pinwheel
