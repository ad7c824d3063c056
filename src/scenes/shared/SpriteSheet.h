#pragma once

// Parts of the front-end sprite sheet ("media/image/title.png") that the
// title, the stage select, the options screen and the corner buttons draw
// with, and how they draw them.

#include "platform/d3dx9.h"

namespace pinwheel {

namespace sheet {
// A plain white square: the stage select's card frames, stretched to any box.
inline constexpr RECT white_square{0, 512, 128, 640};
// The pointer; its pressed look lies 128 pixels to the right.
inline constexpr RECT pointer{0, 702, 92, 838};
// The page arrows; their highlighted looks lie 256 pixels to the right.
inline constexpr RECT previous_arrow{256, 704, 338, 830};
inline constexpr RECT next_arrow{384, 704, 470, 830};
}  // namespace sheet

// The colours the front-end screens share.
namespace colour {
inline constexpr D3DCOLOR ink = 0xFF1D3557;       // text on a card
inline constexpr D3DCOLOR card = 0xFFFFFFFF;
inline constexpr D3DCOLOR hover = 0xFFFFAA11;     // the card under the pointer
inline constexpr D3DCOLOR shadow = 0x99000000;
}  // namespace colour

// `source` of the sheet stretched over `box` (client pixels), tinted by `colour`.
void draw_stretched(ID3DXSprite* sprite, IDirect3DTexture9* sheet, const RECT& source, const RECT& box,
                    D3DCOLOR colour);

// A card over its shadow, as the stage select draws its cards: the shadow
// `depth` pixels left and down of the box.
void draw_card(ID3DXSprite* sprite, IDirect3DTexture9* sheet, const RECT& box, D3DCOLOR colour, float depth);

// The pointer with its tip at (x, y), at `scale` times its size.
void draw_pointer(ID3DXSprite* sprite, IDirect3DTexture9* sheet, int x, int y, bool held, float scale = 1.0f);

// The colour with its alpha multiplied by `opacity` (0 to 1).
D3DCOLOR faded(D3DCOLOR colour, float opacity);

}  // namespace pinwheel
