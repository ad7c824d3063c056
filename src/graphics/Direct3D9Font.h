#pragma once

// The game's font: text from "media/font/uzura.ttf", Shift-JIS strings; 32
// pixels high unless a screen asks for another size of the same face.

#include "graphics/Direct3D9.h"

class Direct3D9Font : public Direct3D9Resource {
public:
    explicit Direct3D9Font(Direct3D9* direct_3d, int height = 32);
    ~Direct3D9Font() override;

    // Top-left corner at (x, y); not clipped; line breaks start new lines.
    void draw_text(int x, int y, const char* text, D3DCOLOR color);
    // Each line centred between x and the back buffer's right edge.
    void draw_text_center(int x, int y, const char* text, D3DCOLOR color);
    // The height the text takes laid out over the back buffer; draws nothing.
    int get_text_height(const char* text);
    // Laid out in `rect` by the D3DX text flags (DT_CENTER, DT_RIGHT, ...), not clipped.
    void draw_text_in(const RECT& rect, const char* text, DWORD format, D3DCOLOR color);
    // The width of the widest line of the text; draws nothing.
    int get_text_width(const char* text);
    int get_height() const { return height_; }

    void on_lost_device() override;
    void on_reset_device() override;

private:
    RECT layout_rect(int x, int y) const;

    ID3DXFont* font_ = nullptr;
    int height_;
};
