/*
 * Works out the corner buttons' boxes at the window's scale, tests clicks against the top one, and
 * draws a button as a card with its label in two lines, English over Japanese.
 */
#include "scenes/shared/CornerButton.h"

#include <algorithm>
#include <cmath>

#include "graphics/Direct3D9.h"
#include "graphics/Direct3D9Font.h"
#include "graphics/ScreenScale.h"
#include "input/Input.h"
#include "scenes/shared/CardLayout.h"
#include "scenes/shared/SpriteSheet.h"

namespace pinwheel {
namespace {

// Rounds to the nearest pixel, so margins and sizes stay whole at any scale.
LONG scaled(float value, float scale) { return static_cast<LONG>(std::lround(value * scale)); }

}  // namespace

RECT CornerButton::rect(int width, int height) {
    const float scale = screen_scale(width, height);
    const LONG margin = scaled(6.0f, scale);
    // At scale 1 on a window 640 wide, the margin is 6 and the box runs from 546 to 634 across and
    // from 6 to 46 down.
    return RECT{width - margin - scaled(88.0f, scale), margin, width - margin, margin + scaled(40.0f, scale)};
}

RECT CornerButton::rect_at_foot(int width, int height) {
    // Wider than the top one: its label is longer.
    const float scale = screen_scale(width, height);
    const LONG margin = scaled(6.0f, scale);
    return RECT{width - margin - scaled(120.0f, scale), height - margin - scaled(40.0f, scale), width - margin,
                height - margin};
}

bool CornerButton::is_hit(int width, int height, int x, int y) {
    return CardLayout::contains(rect(width, height), x, y);
}

// The click is tested against the top corner box, whichever box a given button is drawn in.
bool CornerButton::options_chosen(const Input& input, int width, int height) {
    return input.is_key_pressed('O') || Input::is_pressed(input.start_) ||
           (Input::is_pressed(input.mouse_left_) && is_hit(width, height, input.mouse_client_x_, input.mouse_client_y_));
}

void CornerButton::draw(Direct3D9* direct_3d, IDirect3DTexture9* sheet, int width, int height, int pointer_x,
                        int pointer_y, bool held, bool focused, float opacity) const {
    ID3DXSprite* sprite = direct_3d->get_sprite();
    const float scale = screen_scale(width, height);
    RECT box = this->box(width, height);
    const bool hovered = CardLayout::contains(box, pointer_x, pointer_y);
    // The pressed look shifts the card left and down by 3 scaled pixels, onto its own shadow.
    const LONG sink = hovered && held ? scaled(3.0f, scale) : 0;
    box = RECT{box.left - sink, box.top + sink, box.right - sink, box.bottom + sink};
    draw_card(sprite, sheet, box, faded(hovered || focused ? colour::hover : colour::card, opacity), 4.0f * scale);
    // Draws the batched card now, so the label the font writes next lands on top of it.
    sprite->Flush();

    // The font height scales from 15 but never drops below 8.
    Direct3D9Font* font = direct_3d->get_font(std::max(8, static_cast<int>(std::lround(15.0f * scale))));
    const D3DCOLOR ink = faded(colour::ink, opacity);
    const int line = font->get_height();
    // The two lines are centred on the box, so the first starts one line above the middle.
    int y = (box.top + box.bottom) / 2 - line;
    for (const char* text : {label_.english, label_.japanese}) {
        const int x = (box.left + box.right - font->get_text_width(text)) / 2;
        font->draw_text(x, y, text, ink);
        y += line;
    }
}

}  // namespace pinwheel
