#include "scenes/game_play/ScaledPictureTarget.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace pinwheel {

ScaledPictureTarget::ScaledPictureTarget(Direct3D9* direct_3d) : Direct3D9Resource(direct_3d) {}

ScaledPictureTarget::~ScaledPictureTarget() { release(); }

void ScaledPictureTarget::release() {
    if (depth_) depth_->Release();
    if (texture_) texture_->Release();
    depth_ = nullptr;
    texture_ = nullptr;
    width_ = height_ = 0;
}

// At exactly half the window a side, each pixel of the picture becomes a
// 2 × 2 block of the window's: as sharp as the picture can be, and on a
// software renderer cheaper than filtering (some 12 M instructions a frame
// at 1280 × 720). At any other size, pixels doubled here and not there would
// show as uneven rows and columns, so the picture is filtered instead.
D3DTEXTUREFILTERTYPE ScaledPictureTarget::stretch_filter(int width, int height) const {
    const bool doubled = static_cast<UINT>(width) == 2 * width_ && static_cast<UINT>(height) == 2 * height_;
    return doubled ? D3DTEXF_POINT : D3DTEXF_LINEAR;
}

bool ScaledPictureTarget::prepare(int width, int height, float scale) {
    const D3DPRESENT_PARAMETERS& parameters = direct_3d_->get_present_parameters();
    if (parameters.MultiSampleType != D3DMULTISAMPLE_NONE) return false;
    const auto scaled_width = static_cast<UINT>(std::max(1L, std::lround(width * scale)));
    const auto scaled_height = static_cast<UINT>(std::max(1L, std::lround(height * scale)));
    if (texture_ && scaled_width == width_ && scaled_height == height_) return true;
    release();
    IDirect3DDevice9* device = direct_3d_->get_device();
    HRESULT result = device->CreateTexture(scaled_width, scaled_height, 1, D3DUSAGE_RENDERTARGET,
                                           parameters.BackBufferFormat, D3DPOOL_DEFAULT, &texture_, nullptr);
    if (SUCCEEDED(result)) {
        result = device->CreateDepthStencilSurface(scaled_width, scaled_height, parameters.AutoDepthStencilFormat,
                                                   D3DMULTISAMPLE_NONE, 0, TRUE, &depth_, nullptr);
    }
    if (FAILED(result)) {
        release();
        if (!failure_said_) {
            std::fprintf(stderr, "pinwheel: no target for a scaled picture (0x%08X); drawn at the window's size\n",
                         static_cast<unsigned>(result));
            failure_said_ = true;
        }
        return false;
    }
    width_ = scaled_width;
    height_ = scaled_height;
    return true;
}

}  // namespace pinwheel
