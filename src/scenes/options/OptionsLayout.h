#pragma once

#include "graphics/ScreenScale.h"
#include "platform/win32.h"

namespace pinwheel {

// Where the options screen puts its parts in a client area of width ×
// height pixels. The screen is laid out for 640 × 480 and scaled by the
// smaller of the two ratios, centred; so it keeps its shape from 640 × 480
// to wide windows.
class OptionsLayout {
public:
    // `rows`: the rows of the page shown; a one-column page with more rows
    // than the panel holds at the usual pitch draws them closer together.
    OptionsLayout(int width, int height, int rows = 0);

    static constexpr int design_width = pinwheel::design_width;
    static constexpr int design_height = pinwheel::design_height;

    float scale() const { return scale_; }
    // A font height given for 640 × 480, at this size.
    int font_height(int design_pixels) const;

    RECT heading() const;
    // The back button in the window's top right corner.
    RECT back_button() const;
    RECT tab(int index, int count) const;
    // The card the rows sit on.
    RECT panel() const;
    RECT column_title(int column, int columns) const;
    RECT row(int column, int slot, int columns) const;
    // Parts of a row: where its value is shown, the arrows at the value's
    // ends, and a slider's bar and number.
    RECT value_area(int column, int slot, int columns) const;
    RECT previous_arrow(int column, int slot, int columns) const;
    RECT next_arrow(int column, int slot, int columns) const;
    RECT slider_bar(int column, int slot, int columns) const;
    RECT slider_number(int column, int slot, int columns) const;
    // The pill a switch shows its state in, at the left of the row's value.
    RECT switch_box(int column, int slot, int columns) const;
    // Two lines at the panel's foot for prompts and notices.
    RECT message() const;

    // The point of this layout that lies where (x, y) lay in `before`: where
    // the pointer goes so that it stays over the same part when the window
    // changes size.
    POINT same_place(const OptionsLayout& before, int x, int y) const;

private:
    struct Box {
        float left, top, right, bottom;
    };
    Box design_row(int column, int slot, int columns) const;
    Box design_value_area(int column, int slot, int columns) const;
    RECT to_client(const Box& box) const;

    int width_;
    int height_;
    float scale_;
    float origin_x_;
    float origin_y_;
    float wide_row_pitch_;
    float wide_row_height_;
};

}  // namespace pinwheel
