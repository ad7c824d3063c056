#pragma once

#include "platform/d3dx9.h"
#include "scenes/shared/Labels.h"

class Direct3D9;
class Input;

namespace pinwheel {

// A small labelled button in the top right corner of a front-end screen,
// drawn like the stage select's cards: the options button of the title and
// the stage select, the back button of the options screen. It sits clear of
// the stage select's cards and arrows at every window size.
class CornerButton {
public:
    explicit CornerButton(const Label& label, bool at_foot = false) : label_(label), at_foot_(at_foot) {}

    // The button in client pixels: 88 × 40 at 640 × 480, scaled with the window.
    static RECT rect(int width, int height);
    // 120 × 40 at 640 × 480 in the lower right corner (the stage select's "New stage").
    static RECT rect_at_foot(int width, int height);
    RECT box(int width, int height) const { return at_foot_ ? rect_at_foot(width, height) : rect(width, height); }
    static bool is_hit(int width, int height, int x, int y);
    // The title's and the stage select's options button chosen this frame:
    // the key O, the pad's Start, or a left click on the button.
    static bool options_chosen(const Input& input, int width, int height);

    // Adds the button to the sprite batch the screen has begun, draws the
    // batch so far and writes the label over it. Under the pointer, or with
    // the focus of the keys and pads, the card turns orange; it sinks while
    // the mouse button is held over it.
    void draw(Direct3D9* direct_3d, IDirect3DTexture9* sheet, int width, int height, int pointer_x, int pointer_y,
              bool held, bool focused, float opacity = 1.0f) const;

private:
    Label label_;
    bool at_foot_ = false;
};

}  // namespace pinwheel
