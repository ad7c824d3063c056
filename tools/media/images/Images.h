#pragma once

#include <string>
#include <vector>

#include "Image.h"

namespace media {

inline const char* font_file() { return "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf"; }

Image item_sheet();                   // media/image/item.png
Image title_sheet(const Font& font);  // media/image/title.png
Image replay_button();                // media/image/replay-button.png
Image title_background();             // media/image/title-bg.png
Image noise_background();             // media/image/noise.jpg
Image default_preview(const Font& font);  // media/stage/default.png
Image story_background(int look);     // media/image/story-N.png

// Shared drawings.
// The dark blue of every outline.
inline const Color ink = rgb(0x1D3557);
// A shape drawn twice: first its edges as lines `outline` thick on each side in ink, then filled.
void outlined_polygon(Image& image, const std::vector<Point>& points, const Color& fill, float outline);
void draw_pinwheel(Image& image, float cx, float cy, float radius, float turn, bool outline);
void draw_medal(Image& image, float cx, float cy, float radius, int style);
// Text centred on (cx, cy).
void draw_text(Image& image, const Font& font, const std::string& text, float cx, float cy, int pixel_height,
               const Color& fill, const Color& outline, int outline_width, int shadow = 0, float spacing = 0);

}  // namespace media
