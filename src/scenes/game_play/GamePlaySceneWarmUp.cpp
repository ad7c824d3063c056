// The stage's first picture drawn ahead, while the stage loads.
//
// A graphics driver may build the code it runs for a shader only at its first
// draw with each combination of render states, texture and target format
// (Mesa's software renderer does: a stage's first pictures then cost several
// steady ones). Drawn once here, as play will draw it, that work falls in the
// loading's own time instead of making the stage start with a stutter. What
// the first steps bring into view, or a cross-fade begins, is drawn as well:
// every mesh of the city, small, in each way the city's passes draw. The
// picture goes into the back buffer, which is never shown before the first
// real picture clears it, at the whole picture's size and, where the scale
// may move, at a smaller one through the scaled target; the city's fades are
// put back as they were, so that play's pictures are the same to the byte.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <utility>
#include <vector>

#include "base/Exception.h"
#include "city_drawing/GridObjectBatches.h"
#include "game/GameMain.h"
#include "graphics/Direct3D9.h"
#include "graphics/Direct3D9Mesh.h"
#include "graphics/Direct3D9MeshInstances.h"
#include "scenes/game_play/GamePlayScene.h"
#include "world/GridObject.h"

namespace pinwheel {

namespace {

// The scale drawn at besides the one the stage starts at: any picture
// stretched from a smaller target uses the same states and formats.
constexpr float other_warm_up_scale = 0.5f;
// Longer than the drawing ever takes; past it the rest is left to the first picture.
constexpr auto longest_wait = std::chrono::seconds(2);

void check(HRESULT result, int line) {
    if (FAILED(result)) throw common::exception<long>("GamePlaySceneWarmUp", line, result);
}

// A piece drawn as a speck amid the picture: a few pixels, whatever its size.
D3DXMATRIX speck() {
    constexpr float size = 0.001f;
    D3DXMATRIX m;
    D3DXMatrixScaling(&m, size, size, size);
    m._43 = 0.5f;  // halfway into the depth range
    return m;
}

// Waits until the device has carried out what it was asked, rasterising
// included, which a driver may otherwise leave for the next present.
void wait_for_device(IDirect3DDevice9* device) {
    IDirect3DQuery9* query = nullptr;
    if (FAILED(device->CreateQuery(D3DQUERYTYPE_EVENT, &query))) return;  // then the first picture finishes it
    HRESULT result = query->Issue(D3DISSUE_END);
    const auto give_up = std::chrono::steady_clock::now() + longest_wait;
    while (SUCCEEDED(result) && (result = query->GetData(nullptr, 0, D3DGETDATA_FLUSH)) == S_FALSE &&
           std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    query->Release();
    if (FAILED(result)) std::fprintf(stderr, "pinwheel: waiting for the stage's first drawing failed (0x%08X)\n",
                                     static_cast<unsigned>(result));
}

}  // namespace

void GamePlayScene::warm_up_drawing() {
    std::vector<std::pair<GridObject*, GridObject::Fades>> fades;
    fades.reserve(get_grid_object_set().size());
    for (GridObject* object : get_grid_object_set()) fades.emplace_back(object, object->get_fades());
    // Each picture moves the fades a step and notes what it showed: put back
    // after each, and whatever happens while drawing.
    struct PutBack {
        GamePlayScene& scene;
        const std::vector<std::pair<GridObject*, GridObject::Fades>>& fades;
        const vector3 eye;
        const float blend;
        const int frame;
        void now() const {
            for (const auto& [object, kept] : fades) object->set_fades(kept);
            scene.warming_up_ = false;
            scene.drawn_eye_ = eye;
            scene.drawn_blend_ = blend;
            scene.drawn_frame_ = frame;
        }
        ~PutBack() { now(); }
    } put_back{*this, fades, drawn_eye_, drawn_blend_, drawn_frame_};

    const float start_scale = game_main_->get_render_scale();
    if (game_main_->is_render_scale_auto()) {
        render_current(start_scale < 1.0f ? 1.0f : other_warm_up_scale);
        put_back.now();
    }
    // The scale the stage starts at last, so that the scaled target kept is
    // its size; every mesh at the scale its first pictures are drawn at.
    warming_up_ = true;
    render_current(start_scale);
    wait_for_device(get_direct_3d()->get_device());
}

void GamePlayScene::draw_each_city_mesh() {
    std::vector<Direct3D9Mesh*> meshes;
    for (const GridObject* object : get_grid_object_set()) {
        for (int lod : {0, 1}) {
            Direct3D9Mesh* mesh = object->get_lod_mesh(lod);
            if (mesh && std::find(meshes.begin(), meshes.end(), mesh) == meshes.end()) meshes.push_back(mesh);
        }
    }
    if (meshes.empty()) return;
    Direct3D9MeshInstances specks(get_direct_3d());
    specks.add({speck(), D3DXVECTOR4(1, 1, 1, 1)});     // opaque
    specks.add({speck(), D3DXVECTOR4(1, 1, 1, 0.5f)});  // in a cross-fade
    specks.upload();
    auto draw_all = [&](UINT speck_index) {
        for (Direct3D9Mesh* mesh : meshes) {
            for (DWORD subset = 0; subset < mesh->get_material_count(); ++subset) {
                specks.draw(*mesh, subset, speck_index, 1);
            }
        }
    };
    IDirect3DDevice9* device = get_direct_3d()->get_device();
    ID3DXEffect* effect = get_direct_3d()->get_effect();
    // The opaque pass, as the city and as a cross-fade's old level behind its new one.
    begin_technique("technique_city", 0);
    draw_all(0);
    GridObjectBatches::set_old_level_bias(device, true);
    draw_all(0);
    GridObjectBatches::set_old_level_bias(device, false);
    // The blended pass, writing depth and not.
    check(effect->EndPass(), __LINE__);
    check(effect->BeginPass(2), __LINE__);
    draw_all(1);
    check(device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE), __LINE__);
    draw_all(1);
    check(device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE), __LINE__);
    end_technique();
}

}  // namespace pinwheel
