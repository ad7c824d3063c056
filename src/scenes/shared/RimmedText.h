#pragma once

// Text that reads on any picture behind it: a dark rim drawn around it first.

#include "graphics/Direct3D9Font.h"

namespace pinwheel {

constexpr D3DCOLOR rim_color = 0xFF1D3557;  // the ink of the front-end pictures

inline void draw_rimmed_text(Direct3D9Font* font, const RECT& rect, const char* text, DWORD format, D3DCOLOR color,
                             int rim = 2) {
    const int offsets[4][2] = {{-rim, 0}, {rim, 0}, {0, -rim}, {0, rim}};
    for (const auto& offset : offsets) {
        const RECT moved{rect.left + offset[0], rect.top + offset[1], rect.right + offset[0], rect.bottom + offset[1]};
        font->draw_text_in(moved, text, format, rim_color);
    }
    font->draw_text_in(rect, text, format, color);
}

}  // namespace pinwheel
