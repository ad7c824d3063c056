/*
 * Keeps the fades of one placed object. update_visibility eases visibility toward 1 or 0 in steps
 * of 0.01 per call. set_lod starts a cross-fade from last_lod_ to lod_ and advances it each call.
 * get_lod_mesh falls back to the level-0 mesh, which both the fade and rendering rely on.
 * get_fades and set_fades copy the levels, both fades and all four colour values out and back, so
 * that a picture can be drawn and then leave no trace.
 */
#include "world/GridObject.h"

#include "graphics/approach.h"
#include "world/GridData.h"

namespace pinwheel {

GridObject::GridObject(int x, int y, int z, int rotation, const GridData* grid_data)
    : x_(x), y_(y), z_(z), rotation_(rotation), grid_data_(grid_data) {}

void GridObject::update_visibility(bool visible) { visibility_ = approach(visibility_, visible ? 1.0f : 0.0f, 0.01f); }

GridObject::Fades GridObject::get_fades() const {
    return Fades{lod_, last_lod_, visibility_, lod_blend_, {color_[0], color_[1], color_[2], color_[3]}};
}

void GridObject::set_fades(const Fades& fades) {
    lod_ = fades.lod;
    last_lod_ = fades.last_lod;
    visibility_ = fades.visibility;
    lod_blend_ = fades.lod_blend;
    for (int i = 0; i < 4; ++i) color_[i] = fades.color[i];
}

Direct3D9Mesh* GridObject::get_lod_mesh(int lod) const {
    if (!grid_data_) return nullptr;
    Direct3D9Mesh* mesh = grid_data_->get_mesh(lod);
    // A level without its own mesh draws level 0, so levels 0 and 1 share a mesh when only one was
    // loaded.
    return mesh ? mesh : grid_data_->get_mesh(0);
}

void GridObject::set_lod(int lod) {
    // A level change only fades when the picture really changes mesh.
    if (lod != lod_ && get_lod_mesh(lod) != get_lod_mesh(lod_)) {
        last_lod_ = lod_;
        lod_blend_ = 0.0f;
    }
    lod_ = lod;
    // With no level left to fade from, lod_blend_ is not advanced.
    if (lod_ == last_lod_) return;
    lod_blend_ = approach(lod_blend_, 1.0f, 0.01f);
    // Once the blend reaches 1 the fade is over, and render_last_lod then draws the same level as
    // render.
    if (lod_blend_ == 1.0f) last_lod_ = lod_;
}

}  // namespace pinwheel
