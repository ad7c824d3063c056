/*
 * Wraps a D3DX font over a privately registered TrueType face at one pixel height. The constructor
 * registers the file and creates the font. Every draw and measure call lays text out in a
 * rectangle that reaches to the back buffer's bottom-right corner, read fresh on each call so it
 * follows size changes. Device loss and reset are passed on to the D3DX font, which needs them
 * around each reset.
 */
#include "graphics/Direct3D9Font.h"

#include "base/Exception.h"

Direct3D9Font::Direct3D9Font(Direct3D9* direct_3d, int height) : Direct3D9Resource(direct_3d), height_(height) {
    // FR_PRIVATE keeps the face to this process; it has to be registered before D3DXCreateFontA
    // can find it by face name.
    if (AddFontResourceExA("media/font/uzura.ttf", FR_PRIVATE, nullptr) == 0) {
        throw common::exception<std::string>("Direct3D9Font", 14, "add font failed.");
    }
    HRESULT result = D3DXCreateFontA(direct_3d_->get_device(), height_, 0, FW_NORMAL, 1, FALSE, SHIFTJIS_CHARSET,
                                     OUT_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "uzura_font",
                                     &font_);
    if (FAILED(result)) throw common::exception<long>("Direct3D9Font", 17, result);
}

Direct3D9Font::~Direct3D9Font() {
    if (font_) font_->Release();
}

// With an 800x600 back buffer, (100, 50) gives {100, 50, 800, 600}, so centred text sits around x
// 450.
RECT Direct3D9Font::layout_rect(int x, int y) const {
    const D3DPRESENT_PARAMETERS& parameters = direct_3d_->get_present_parameters();
    return RECT{x, y, static_cast<LONG>(parameters.BackBufferWidth), static_cast<LONG>(parameters.BackBufferHeight)};
}

void Direct3D9Font::draw_text(int x, int y, const char* text, D3DCOLOR color) {
    RECT rect = layout_rect(x, y);
    font_->DrawTextA(nullptr, text, -1, &rect, DT_NOCLIP, color);
}

void Direct3D9Font::draw_text_center(int x, int y, const char* text, D3DCOLOR color) {
    RECT rect = layout_rect(x, y);
    font_->DrawTextA(nullptr, text, -1, &rect, DT_NOCLIP | DT_CENTER, color);
}

int Direct3D9Font::get_text_height(const char* text) {
    RECT rect = layout_rect(0, 0);
    // DT_CALCRECT only measures; the return value is the laid-out height.
    return font_->DrawTextA(nullptr, text, -1, &rect, DT_CALCRECT, 0);
}

void Direct3D9Font::draw_text_in(const RECT& rect, const char* text, DWORD format, D3DCOLOR color) {
    RECT layout = rect;
    font_->DrawTextA(nullptr, text, -1, &layout, format | DT_NOCLIP, color);
}

int Direct3D9Font::get_text_width(const char* text) {
    RECT rect = layout_rect(0, 0);
    font_->DrawTextA(nullptr, text, -1, &rect, DT_CALCRECT, 0);
    return rect.right - rect.left;
}

void Direct3D9Font::on_lost_device() {
    if (!font_) return;
    HRESULT result = font_->OnLostDevice();
    if (FAILED(result)) throw common::exception<long>("Direct3D9Font", 50, result);
}

void Direct3D9Font::on_reset_device() {
    if (!font_) return;
    HRESULT result = font_->OnResetDevice();
    if (FAILED(result)) throw common::exception<long>("Direct3D9Font", 58, result);
}
