#pragma once

// The palette's small pictures: each piece's (or item's) model drawn once by
// the game's own renderer into a square texture of its own, seen from a fixed
// three-quarter view and fitted to the square, and kept while the editor is
// open. Each is drawn when first asked for, never again per frame.

#include <map>
#include <string>

#include "platform/d3d9.h"

class Direct3D9;

namespace pinwheel {

class PalettePictures {
public:
    // Pictures `side` pixels square on a ground of `ground` (the palette's card).
    PalettePictures(Direct3D9* direct_3d, int side, D3DCOLOR ground);
    ~PalettePictures();
    PalettePictures(const PalettePictures&) = delete;
    PalettePictures& operator=(const PalettePictures&) = delete;

    // The picture of the model file `model_path` ("media/model/….x"); null
    // when it cannot be drawn (a missing or broken model), which is said in
    // the error log once.
    IDirect3DTexture9* picture(const std::string& model_path);
    // Lets every texture go (before the device does).
    void release();
    int drawn_count() const { return static_cast<int>(pictures_.size()); }

private:
    IDirect3DTexture9* draw(const std::string& model_path);

    Direct3D9* direct_3d_;
    int side_;
    D3DCOLOR ground_;
    IDirect3DSurface9* depth_ = nullptr;
    std::map<std::string, IDirect3DTexture9*> pictures_;  // null for a model that failed
};

}  // namespace pinwheel
