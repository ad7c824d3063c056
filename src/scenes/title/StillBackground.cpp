/*
 * Keeps a window-sized render-target texture holding a picture drawn once, and copies it into the
 * current render target. copy_into_target remakes that picture through make whenever there is none
 * or the size asked for differs. make releases the old one, points the device at the new texture's
 * surface, runs the caller's drawing, and puts the old target back. release serves the destructor,
 * a lost device and a failed make alike, and it zeroes the size so the next copy remakes the
 * picture.
 */
#include "scenes/title/StillBackground.h"

#include <cstdio>

namespace pinwheel {

StillBackground::StillBackground(Direct3D9* direct_3d) : Direct3D9Resource(direct_3d) {}

StillBackground::~StillBackground() { release(); }

void StillBackground::release() {
    if (surface_) surface_->Release();
    if (texture_) texture_->Release();
    surface_ = nullptr;
    texture_ = nullptr;
    width_ = height_ = 0;
}

bool StillBackground::copy_into_target(int width, int height, const std::function<void()>& draw) {
    const D3DPRESENT_PARAMETERS& parameters = direct_3d_->get_present_parameters();
    if (parameters.MultiSampleType != D3DMULTISAMPLE_NONE) return false;
    // After release, surface_ is null and the size is 0×0, so a lost device or a resized window
    // both lead to make.
    if (!(surface_ && width == width_ && height == height_) && !make(width, height, draw)) return false;
    IDirect3DDevice9* device = direct_3d_->get_device();
    IDirect3DSurface9* target = nullptr;
    if (FAILED(device->GetRenderTarget(0, &target))) return false;
    // Same size, unfiltered: pixel for pixel.
    const HRESULT result = device->StretchRect(surface_, nullptr, target, nullptr, D3DTEXF_NONE);
    target->Release();
    return SUCCEEDED(result);
}

bool StillBackground::make(int width, int height, const std::function<void()>& draw) {
    release();
    const D3DPRESENT_PARAMETERS& parameters = direct_3d_->get_present_parameters();
    IDirect3DDevice9* device = direct_3d_->get_device();
    // The texture is in the back buffer's format with one level, so StretchRect can copy it
    // unfiltered.
    HRESULT result = device->CreateTexture(static_cast<UINT>(width), static_cast<UINT>(height), 1,
                                           D3DUSAGE_RENDERTARGET, parameters.BackBufferFormat, D3DPOOL_DEFAULT,
                                           &texture_, nullptr);
    if (SUCCEEDED(result)) result = texture_->GetSurfaceLevel(0, &surface_);
    IDirect3DSurface9* target = nullptr;
    // The current target is kept so it can be restored once draw has filled the texture.
    if (SUCCEEDED(result)) result = device->GetRenderTarget(0, &target);
    if (SUCCEEDED(result)) {
        result = device->SetRenderTarget(0, surface_);
        if (SUCCEEDED(result)) {
            draw();
            result = device->SetRenderTarget(0, target);
        }
        // GetRenderTarget added a reference, which is dropped whether or not the switch worked.
        target->Release();
    }
    // Any failed step frees what was made, so copy_into_target tries again next call; the message
    // is printed at most once per object.
    if (FAILED(result)) {
        release();
        if (!failure_said_) {
            std::fprintf(stderr, "pinwheel: no picture for the title's background (0x%08X); drawn each frame\n",
                         static_cast<unsigned>(result));
            failure_said_ = true;
        }
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

}  // namespace pinwheel
