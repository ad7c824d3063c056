#pragma once

#include "graphics/Direct3D9.h"

namespace pinwheel {

// The target a stage's 3-D picture is drawn into when the render scale is
// below 100 %: a colour texture and a depth surface a scale of the window's
// size, made when first wanted at a size and let go when the device is lost.
class ScaledPictureTarget : public Direct3D9Resource {
public:
    explicit ScaledPictureTarget(Direct3D9* direct_3d);
    ~ScaledPictureTarget() override;

    // Ready at `scale` (per side) of width × height; false when the picture
    // is to be drawn at the window's size after all (a multisampled back
    // buffer, which a scaled picture cannot be stretched into, or a target
    // that could not be made, which is said once).
    bool prepare(int width, int height, float scale);
    IDirect3DTexture9* texture() const { return texture_; }
    // How the picture is stretched to width × height, the window it was prepared for.
    D3DTEXTUREFILTERTYPE stretch_filter(int width, int height) const;
    IDirect3DSurface9* depth() const { return depth_; }

    void on_lost_device() override { release(); }
    void on_reset_device() override {}

private:
    void release();

    IDirect3DTexture9* texture_ = nullptr;
    IDirect3DSurface9* depth_ = nullptr;
    UINT width_ = 0;
    UINT height_ = 0;
    bool failure_said_ = false;
};

}  // namespace pinwheel
