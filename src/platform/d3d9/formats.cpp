// Which Direct3D formats the GL stand-in offers.

#include "platform/d3d9/internal.h"

namespace platform::d3d9 {

bool is_depth_format(D3DFORMAT format) {
    switch (format) {
        case D3DFMT_D16_LOCKABLE:
        case D3DFMT_D32:
        case D3DFMT_D15S1:
        case D3DFMT_D24S8:
        case D3DFMT_D24X8:
        case D3DFMT_D24X4S4:
        case D3DFMT_D16:
        case D3DFMT_D32F_LOCKABLE:
        case D3DFMT_D24FS8:
        case D3DFMT_D32_LOCKABLE: return true;
        default: return false;
    }
}

bool is_colour_format(D3DFORMAT format) {
    switch (format) {
        case D3DFMT_R8G8B8:
        case D3DFMT_A8R8G8B8:
        case D3DFMT_X8R8G8B8:
        case D3DFMT_R5G6B5:
        case D3DFMT_X1R5G5B5:
        case D3DFMT_A1R5G5B5:
        case D3DFMT_A4R4G4B4:
        case D3DFMT_A8B8G8R8:
        case D3DFMT_X8B8G8R8: return true;
        default: return false;
    }
}

// Depth formats with a lockable, floating or 4-bit stencil layout have no GL
// counterpart we could honour; the others all fit a 24-bit depth buffer with stencil.
bool is_supported_depth_format(D3DFORMAT format) {
    switch (format) {
        case D3DFMT_D16:
        case D3DFMT_D24X8:
        case D3DFMT_D24S8:
        case D3DFMT_D32: return true;
        default: return false;
    }
}

}  // namespace platform::d3d9
