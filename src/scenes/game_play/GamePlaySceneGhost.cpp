// The race against the stage's kept best run: which run is raced, and its
// ghost drawn see-through in the stage.

#include <algorithm>

#include "base/GameFolders.h"
#include "city_drawing/ViewFrustum.h"
#include "city_drawing/WorldTransforms.h"
#include "ghost/GhostRace.h"
#include "graphics/Direct3D9.h"
#include "graphics/Direct3D9Mesh.h"
#include "play/Camera.h"
#include "replay/ReplayInput.h"
#include "scenes/game_play/GamePlayScene.h"
#include "scenes/shared/SpriteDrawing.h"
#include "settings/Config.h"
#include "settings/SettingDefaults.h"

namespace pinwheel {

namespace {

constexpr const char* module = "GamePlayScene";

// A pale blue, about half see-through: the city, the goal and the items
// show through it. In the screen door this is the share of its pixels drawn.
constexpr float ghost_opacity = 0.55f;
const D3DXVECTOR4 ghost_glow(0.1f, 0.2f, 0.35f, 0.0f);
// Near the eye the ghost fades out, so that running with it (or through
// it) never covers the view: gone within the first distance, whole beyond
// the second.
constexpr float fade_near = 1.0f;
constexpr float fade_far = 4.0f;
// Where the eye is measured to: the middle of the figure.
constexpr float ghost_middle = 0.8f;

}  // namespace

void GamePlayScene::start_ghost_race() {
    if (is_watching_replay() || read_setting(*context_.config, settings::ghost) == 0) return;

    GhostRequest request;
    request.stage_name = context_.stage_name;
    if (request.stage_name.empty()) {
        request.path = random_city_replay_path();
        request.seed = recorder_->replay().seed;
    } else {
        request.stage_folder = get_stage_folder();
        request.path = replay_file_path(get_progress_key());
    }
    ghost_race_ = GhostRace::open(request);
    if (!ghost_race_) return;
    ghost_mesh_ = get_direct_3d()->get_mesh_manager()->load("ghost", "media/model/ghost.x");
    // An effect file from before the screen door still draws the ghost, blended.
    ID3DXEffect* effect = get_direct_3d()->get_effect();
    UINT passes = 0;
    D3DXHANDLE technique = effect->GetTechniqueByName("technique_ghost");
    if (technique && SUCCEEDED(effect->SetTechnique(technique)) && SUCCEEDED(effect->Begin(&passes, 0))) effect->End();
    effect->SetTechnique(effect->GetTechniqueByName("technique_0"));
    ghost_technique_ = passes >= 1;
}

void GamePlayScene::draw_ghost(const ViewFrustum& frustum) {
    if (!ghost_race_ || !ghost_race_->is_shown(frame_)) return;
    IDirect3DDevice9* device = get_direct_3d()->get_device();
    ID3DXEffect* effect = get_direct_3d()->get_effect();
    const GhostRun& ghost = ghost_race_->run();
    vector3 p = ghost.position();
    float direction = ghost.direction();
    // Between two steps the ghost stands between where they left it.
    if (draw_blend_ < 1.0f && ghost_shown_before_step_ &&
        (p - ghost_position_before_step_).length() < PictureBetweenSteps::longest_move) {
        p = blend_vector(ghost_position_before_step_, p, draw_blend_);
        direction = blend_angle(ghost_direction_before_step_, direction, draw_blend_);
    }
    const float distance = (p + vector3(0.0f, ghost_middle, 0.0f) - camera_->position_).length();
    const float opacity = ghost_opacity * std::clamp((distance - fade_near) / (fade_far - fade_near), 0.0f, 1.0f);
    if (opacity <= 0.0f) return;
    const D3DXMATRIX world = rotation_y(direction) * translation(p.x, p.y + model_lift, p.z);
    // Behind the eye or beside the view: nothing to draw.
    if (!frustum.intersects(ghost_mesh_->get_bounds().transformed(world))) return;
    const D3DXVECTOR4 ghost_tint(0.45f, 0.8f, 1.0f, opacity);

    // Over the opaque city without writing depth, so that nothing drawn
    // after it is hidden by it. The screen door draws some of its pixels
    // whole and leaves the others: no blending, and what the city hides is
    // rejected before it is shaded.
    if (ghost_technique_) begin_technique("technique_ghost", 0);
    check(device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE), module, __LINE__);
    check(effect->SetVector("object_color", &ghost_tint), module, __LINE__);
    check(effect->SetVector("add_color", &ghost_glow), module, __LINE__);
    draw(ghost_mesh_, world, __LINE__, __LINE__);
    const D3DXVECTOR4 white(1, 1, 1, 1);
    const D3DXVECTOR4 zero(0, 0, 0, 0);
    check(effect->SetVector("object_color", &white), module, __LINE__);
    check(effect->SetVector("add_color", &zero), module, __LINE__);
    check(device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE), module, __LINE__);
    if (ghost_technique_) end_technique();
}

}  // namespace pinwheel
