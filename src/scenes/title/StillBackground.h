#pragma once

#include <functional>

#include "graphics/Direct3D9.h"

namespace pinwheel {

// The part of the title's picture that never moves (the clear and the
// background filling the window's height), drawn once into a picture of the
// window's size and copied into the back buffer each frame: a copy costs a
// fraction of filtering and blending the background over the whole window
// again, and gives the same pixels.
class StillBackground : public Direct3D9Resource {
public:
    explicit StillBackground(Direct3D9* direct_3d);
    ~StillBackground() override;

    // Puts the background in the render target (the back buffer), drawing it
    // with `draw` first when the window's size changed or the device was
    // lost. False when it is to be drawn into the back buffer as before: a
    // multisampled back buffer, which a copy cannot go into, or a picture
    // that could not be made (said once).
    bool copy_into_target(int width, int height, const std::function<void()>& draw);

    void on_lost_device() override { release(); }
    void on_reset_device() override {}

private:
    bool make(int width, int height, const std::function<void()>& draw);
    void release();

    IDirect3DTexture9* texture_ = nullptr;
    IDirect3DSurface9* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool failure_said_ = false;
};

}  // namespace pinwheel
