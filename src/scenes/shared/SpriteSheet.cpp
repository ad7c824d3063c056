/*
 * Draws parts of the front-end sheet stretched into client boxes, cards over their shadows and the
 * pointer, and fades colours by an opacity.
 */
#include "scenes/shared/SpriteSheet.h"

#include <algorithm>
#include <cmath>

#include "scenes/shared/SpriteDrawing.h"

namespace pinwheel {

void draw_stretched(ID3DXSprite* sprite, IDirect3DTexture9* sheet, const RECT& source, const RECT& box,
                    D3DCOLOR colour) {
    // The scale is box size over source size: the 128-pixel white square in a 201-pixel box is
    // drawn at about 1.57, with the source's top left on the box's top left.
    const D3DXMATRIX transform =
        stretch_and_move(static_cast<float>(box.right - box.left) / (source.right - source.left),
                         static_cast<float>(box.bottom - box.top) / (source.bottom - source.top),
                         static_cast<float>(box.left), static_cast<float>(box.top));
    draw_layer(sprite, sheet, source, 0.0f, 0.0f, transform, colour);
}

void draw_card(ID3DXSprite* sprite, IDirect3DTexture9* sheet, const RECT& box, D3DCOLOR colour, float depth) {
    const LONG shift = static_cast<LONG>(std::lround(depth));
    const RECT shadow_box{box.left - shift, box.top + shift, box.right - shift, box.bottom + shift};
    // The shadow takes the card's alpha, so a fading card fades its shadow too: the 0x99 shadow
    // under a card of alpha 0x7F comes out as 0x4C.
    const float opacity = ((colour >> 24) & 0xFF) / 255.0f;
    draw_stretched(sprite, sheet, sheet::white_square, shadow_box, faded(colour::shadow, opacity));
    draw_stretched(sprite, sheet, sheet::white_square, box, colour);
}

void draw_pointer(ID3DXSprite* sprite, IDirect3DTexture9* sheet, int x, int y, bool held, float scale) {
    // The tip is 5 pixels into the picture.
    const RECT source = held ? moved_right(sheet::pointer, 128) : sheet::pointer;
    // Moving back by 5 scaled pixels puts the tip, not the picture's corner, on (x, y).
    draw_layer(sprite, sheet, source, 0.0f, 0.0f, scale_and_move(scale, x - 5.0f * scale, y - 5.0f * scale),
               0xFFFFFFFF);
}

D3DCOLOR faded(D3DCOLOR colour, float opacity) {
    const float alpha = ((colour >> 24) & 0xFF) * std::clamp(opacity, 0.0f, 1.0f);
    // Only the top byte changes, and the float truncates, so alpha 0xFF at 0.5 gives 0x7F.
    return (static_cast<D3DCOLOR>(alpha) << 24) | (colour & 0x00FFFFFFu);
}

}  // namespace pinwheel
