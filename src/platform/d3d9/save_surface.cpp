// D3DXSaveSurfaceToFileA: a render target's pixels read back and written as
// a PNG file.

#include <stb_image_write.h>

#include <cstdint>
#include <vector>

#include "platform/d3d9/internal.h"
#include "platform/d3dx9.h"

using namespace platform::d3d9;

// Writes PNG only, from a non-depth, single-sample surface; the palette is ignored.
HRESULT WINAPI D3DXSaveSurfaceToFileA(LPCSTR file, D3DXIMAGE_FILEFORMAT format, IDirect3DSurface9* surface,
                                      const PALETTEENTRY*, const RECT* source) {
    if (!file || !surface || format != D3DXIFF_PNG) return D3DERR_INVALIDCALL;
    auto* pixels = static_cast<Surface*>(surface);
    if (pixels->is_depth() || pixels->samples() > 1) return D3DERR_INVALIDCALL;
    const int width = static_cast<int>(pixels->width()), height = static_cast<int>(pixels->height());
    // Without a source rectangle the whole surface is saved; any given rectangle must be non-empty
    // and lie inside the surface.
    RECT area = source ? *source : RECT{0, 0, width, height};
    if (area.left < 0 || area.top < 0 || area.right > width || area.bottom > height || area.left >= area.right ||
        area.top >= area.bottom) {
        return D3DERR_INVALIDCALL;
    }
    const int area_width = area.right - area.left, area_height = area.bottom - area.top;
    std::vector<std::uint8_t> rgba;
    pixels->device()->read_colour(pixels, area, rgba);
    // Alpha is forced to 255, so the PNG is opaque.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // a picture, not a mask
    // The pixels are area_width × area_height tightly packed RGBA rows.
    const bool written = stbi_write_png(file, area_width, area_height, 4, rgba.data(), area_width * 4) != 0;
    // A failed write is reported as D3DERR_INVALIDCALL.
    return written ? D3D_OK : D3DERR_INVALIDCALL;
}
