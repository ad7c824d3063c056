// The stage's first picture drawn ahead, while the stage loads.
//
// A graphics driver may build the code it runs for a shader only at its first
// draw with each combination of render states and target format (Mesa's
// software renderer does: a stage's first pictures then cost several steady
// ones). Drawn once here, as play will draw it, that work falls in the
// loading's own time instead of making the stage start with a stutter. The
// picture goes into the back buffer, which is never shown before the first
// real picture clears it, at the whole picture's size and, where the scale
// may move, at a smaller one through the scaled target; the city's fades are
// put back as they were, so that play's pictures are the same to the byte.

#include <chrono>
#include <cstdio>
#include <thread>
#include <utility>
#include <vector>

#include "game/GameMain.h"
#include "graphics/Direct3D9.h"
#include "scenes/game_play/GamePlayScene.h"
#include "world/GridObject.h"

namespace pinwheel {

namespace {

// The scale drawn at besides the one the stage starts at: any picture
// stretched from a smaller target uses the same states and formats.
constexpr float other_warm_up_scale = 0.5f;
// Longer than the drawing ever takes; past it the rest is left to the first picture.
constexpr auto longest_wait = std::chrono::seconds(2);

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
    // The scale the stage starts at last, so that the scaled target kept is its size.
    render_current(start_scale);
    wait_for_device(get_direct_3d()->get_device());
}

}  // namespace pinwheel
