/*
 * Joins GamePlay's stage rules to the game's Direct3D device, sound manager and input, and draws
 * the stage. Both constructors build a GamePlayContext from GameMain and call set_up. set_up loads
 * the scene's meshes and sounds, builds the stage from a description, a stage file or at random,
 * adds a default sky box, makes the lens surfaces when needed, reads the best time and starts the
 * ghost race. update keeps the state from before each step so that pictures can blend between
 * steps, then steps the rules, the ghost and the lens. The window-sized lens surfaces are released
 * and made again through LensTarget when the device is lost and reset. The protected overrides
 * pass GamePlay's requests on to the mesh manager, the sound manager and the input.
 */
#include "scenes/game_play/GamePlayScene.h"

#include <algorithm>
#include <cstdio>

#include "base/Exception.h"
#include "city_drawing/GridObjectBatches.h"
#include "game/GameMain.h"
#include "ghost/GhostRace.h"
#include "graphics/Direct3D9.h"
#include "graphics/Direct3D9Mesh.h"
#include "graphics/Direct3D9MeshInstances.h"
#include "graphics/Direct3D9Rectangle.h"
#include "graphics/Direct3D9SkyBox.h"
#include "graphics/Direct3D9TextureManager.h"
#include "input/Input.h"
#include "play/ActiveObject.h"
#include "play/Goal.h"
#include "play/Player.h"
#include "replay/RunTime.h"
#include "scenes/game_play/ScaledPictureTarget.h"
#include "settings/Config.h"
#include "settings/SettingDefaults.h"
#include "sound/SoundManager.h"
#include "world/GridDataManager.h"
#include "world/GridObject.h"
#include "world/Stage.h"

namespace pinwheel {

namespace {

// The sounds of a stage besides the positional "enemy", in load order.
constexpr const char* stage_sounds[] = {
    "click",        "walk",         "run",         "clamber",     "collision-wall", "jump", "super-jump",
    "land",         "short-breath", "dead",        "balloon-get", "balloon-burst",  "rocket-get",
    "rocket",       "rocket-burst", "umbrella-get", "medal-get",  "fin",            "door",
};

// Copies GameMain's shared devices and sets into the context; a null replay means the run follows
// the user's input.
GamePlayContext context_of(GameMain* game_main, const Replay* replay, bool trial = false) {
    GamePlayContext context;
    context.trial = trial;
    context.replay = replay;
    context.input = game_main->input_;
    context.config = game_main->config_;
    context.save_data = game_main->save_data_;
    context.grid_data_manager = game_main->grid_data_manager_;
    context.grid_object_set = game_main->grid_object_set_;
    context.active_object_set = game_main->active_object_set_;
    context.stage_name = game_main->stage_name_;
    context.width = game_main->get_width();
    context.height = game_main->get_height();
    return context;
}

// A mesh the scene owns and deletes itself, unlike the ones held by the mesh manager; if loading
// throws, the mesh is deleted and the exception passed on.
Direct3D9Mesh* load_own_mesh(Direct3D9* direct_3d, const char* file) {
    auto* mesh = new Direct3D9Mesh(direct_3d);
    try {
        mesh->load(file);
    } catch (...) {
        delete mesh;
        throw;
    }
    return mesh;
}

}  // namespace

// Starts at 0 and is not reset by a new scene, so the lens's share carries over from one stage to
// the next.
float GamePlayScene::lens_ratio_ = 0.0f;

// Tells the scene when the device drops and regains its default-pool surfaces.
class LensTarget : public Direct3D9Resource {
public:
    // Forwards the device's loss and reset to the scene's lens surfaces; the scene owns it and
    // deletes it in its destructor.
    LensTarget(Direct3D9* direct_3d, GamePlayScene* scene) : Direct3D9Resource(direct_3d), scene_(scene) {}
    void on_lost_device() override { scene_->release_lens_surfaces(); }
    void on_reset_device() override { scene_->create_lens_surfaces(); }

private:
    GamePlayScene* scene_;
};

// With no description, set_up takes the stage from the context's stage file, or makes one at
// random when there is no stage name.
GamePlayScene::GamePlayScene(GameMain* game_main, const Replay* replay)
    : Scene(game_main), GamePlay(context_of(game_main, replay)) {
    set_up(nullptr);
}

GamePlayScene::GamePlayScene(GameMain* game_main, const StageDescription& stage, bool trial)
    : Scene(game_main), GamePlay(context_of(game_main, nullptr, trial)) {
    // Must be set before set_up, which reads it to decide on the lens and on the music.
    editing_view_ = !trial;
    set_up(&stage);
}

void GamePlayScene::set_up(const StageDescription* stage) {
    // The player, the goal, the camera and the empty stage map were made by
    // GamePlay; the rest follows in the order the set-up needs.
    game::Config* config = get_config();
    // Both distances are read once here; changing the settings later does not reach a scene
    // already made.
    grid_object_visible_length_ = read_setting(*config, settings::draw_distance);
    grid_object_lod_0_length_ = read_setting(*config, settings::detail_distance);

    Direct3D9* direct_3d = get_direct_3d();
    item_texture_ = direct_3d->get_texture_manager()->load("ui", "media/image/item.png");

    goal_mesh_ = load_own_mesh(direct_3d, "media/model/goal.x");
    shadow_mesh_ = load_own_mesh(direct_3d, "media/model/shadow.x");
    ground_mesh_ = load_own_mesh(direct_3d, "media/model/ground.x");
    scope_mesh_ = load_own_mesh(direct_3d, "media/model/scope.x");

    Direct3D9MeshManager* meshes = direct_3d->get_mesh_manager();
    // These stay owned by the mesh manager, which the destructor clears, so the scene never
    // deletes them.
    balloon_mesh_ = meshes->load("balloon", "media/model/balloon.x");
    umbrella_mesh_ = meshes->load("umbrella", "media/model/umbrella.x");
    rocket_mesh_ = meshes->load("rocket", "media/model/rocket.x");
    aim_mesh_ = meshes->load("aim", "media/model/aim.x");

    SoundManager* sounds = get_sound_manager();
    // The previous scene's sounds are dropped first, so only this stage's set is loaded, with
    // "enemy" as the one positional sound.
    sounds->stop_all_sounds();
    sounds->unload_all_sounds();
    sounds->load_3d_sound("enemy");
    for (const char* name : stage_sounds) sounds->load_sound(name);

    // A description wins over a stage name, and a stage name over a random stage.
    if (stage) {
        build_stage(*stage);
    } else if (!context_.stage_name.empty()) {
        load_stage_file(get_stage_file_path());
    } else {
        generate_random_stage();
    }

    // Only when building the stage made no sky box through create_sky_box.
    if (!sky_box_) sky_box_ = new Direct3D9SkyBox(direct_3d, "sky-box-3", "png");
    scaled_target_ = std::make_unique<ScaledPictureTarget>(direct_3d);

    // The lens needs both the stage's lens type and a view that is not the editor's; LensTarget
    // then keeps its surfaces in step with the device.
    if (lens_type_ != 0 && !editing_view_) {
        create_lens_surfaces();
        lens_target_ = new LensTarget(direct_3d, this);
        lens_rectangle_ = new Direct3D9Rectangle(direct_3d);
    }

    // Runs after the stage is built, so the player and goal start from the positions the stage
    // gave them.
    restart_all();
    // What a clear will be measured against, before the clear can change it.
    // A stage held in memory (the editor's) has no best time and no kept run to race.
    if (!is_watching_replay() && !context_.stage_name.empty() && !stage) {
        best_before_ = read_best_time(*context_.save_data, get_progress_key());
    }
    // start_ghost_race still decides whether a race runs; a stage held in memory never gets one.
    if (!stage) start_ghost_race();

    // The editor's view is quiet; its test-play has the stage's music.
    if (game::Sound* music = sounds->get_sound("bgm"); music && !editing_view_) music->play(true);

    D3DXVECTOR4 ambient(ambient_color_[0], ambient_color_[1], ambient_color_[2], ambient_color_[3]);
    direct_3d->get_effect()->SetVector("ambient_color", &ambient);  // a failure here is harmless

    // Last, so the warm-up picture sees the finished stage, sky, lens surfaces and ambient colour.
    warm_up_drawing();
}

// Keeps the models, sounds and lens objects, and replaces only the stage and what was built from
// it.
void GamePlayScene::rebuild_stage(const StageDescription& stage) {
    for (GridObject* object : get_grid_object_set()) delete object;
    get_grid_object_set().clear();
    for (ActiveObject* object : get_active_object_set()) delete object;
    get_active_object_set().clear();
    city_chunks_.reset();
    // The batches know the last frame's pieces by address, which the new
    // pieces may take over: a rebuilt city starts from no kept draws.
    city_batches_.reset();
    // Cleared with the pieces so that no entry outlives the deleted objects.
    visible_pieces_.clear();
    delete stage_;
    // The player is pointed at the new stage before build_stage fills it.
    stage_ = new Stage;
    player_->set_stage(stage_);
    player_->set_start_position(vector3());
    goal_->set_start_position(vector3());
    // The old stage's sky, ambient colour and lens type are reset to defaults, so a description
    // that does not set them does not inherit the previous ones.
    delete_sky_box();
    for (float& part : ambient_color_) part = 1.0f;
    // No lens surfaces are made here, so whatever lens type the new description sets stays undrawn
    // unless the surfaces already exist.
    lens_type_ = 0;

    build_stage(stage);
    if (!sky_box_) sky_box_ = new Direct3D9SkyBox(get_direct_3d(), "sky-box-3", "png");
    restart_all();
    D3DXVECTOR4 ambient(ambient_color_[0], ambient_color_[1], ambient_color_[2], ambient_color_[3]);
    get_direct_3d()->get_effect()->SetVector("ambient_color", &ambient);  // a failure here is harmless
}

// The meshes loaded with load_own_mesh are deleted here. The managers and sets shared with
// GameMain are emptied, so the next scene starts without this stage's models, textures, pieces or
// sounds.
GamePlayScene::~GamePlayScene() {
    delete goal_mesh_;
    delete shadow_mesh_;
    delete ground_mesh_;
    delete scope_mesh_;
    delete sky_box_;
    delete lens_rectangle_;
    // Deleted before the lens surfaces are released, so no later device reset remakes them.
    delete lens_target_;
    if (lens_surface_) lens_surface_->Release();
    release_lens_surfaces();

    for (GridObject* object : get_grid_object_set()) delete object;
    get_grid_object_set().clear();
    get_grid_data_manager()->clear();
    for (ActiveObject* object : get_active_object_set()) delete object;
    get_active_object_set().clear();
    get_direct_3d()->get_mesh_manager()->clear();
    get_direct_3d()->get_texture_manager()->clear();

    get_sound_manager()->stop_all_sounds();
    get_sound_manager()->unload_all_sounds();
    // The stage map, camera, goal and player go with GamePlay.
}

void GamePlayScene::close() {
    ID3DXEffect* effect = get_direct_3d()->get_effect();
    const D3DXVECTOR4 white(1, 1, 1, 1);
    const D3DXVECTOR4 zero(0, 0, 0, 0);
    // Turns each failed effect call into a common::exception<long> that carries the given number
    // and the HRESULT.
    auto check = [](HRESULT result, int line) {
        if (FAILED(result)) throw common::exception<long>("GamePlayScene", line, result);
    };
    check(effect->SetVector("ambient_color", &white), 235);
    check(effect->SetVector("object_color", &white), 236);
    check(effect->SetVector("add_color", &zero), 237);
    check(effect->CommitChanges(), 238);
}

// The order matters: the state before the step is saved first, the rules step, then the ghost and
// the lens follow the new state.
void GamePlayScene::update() {
    between_steps_.before_step(*this, get_active_object_set());
    lens_ratio_before_step_ = lens_ratio_;
    // The ghost's place and heading are only saved when it was shown before the step.
    ghost_shown_before_step_ = ghost_race_ && ghost_race_->is_shown(frame_);
    if (ghost_shown_before_step_) {
        ghost_position_before_step_ = ghost_race_->run().position();
        ghost_direction_before_step_ = ghost_race_->run().direction();
    }
    step(next_scene_);
    if (ghost_race_) ghost_race_->after_update(*this);
    if (draws_lens()) step_lens_ratio();
    // take_fade_steps takes these counted steps at the next picture; stepped_ tells it this view
    // is stepped, unlike the editor's.
    ++steps_since_drawn_;
    stepped_ = true;
    const Message& notice = get_replay_notice();
    // The notice is handed to GameMain only when GameMain has none pending; newlines become spaces
    // so the log gets one line.
    if (!notice.empty() && game_main_->notice_.empty()) {
        std::string line = notice.english;
        std::replace(line.begin(), line.end(), '\n', ' ');
        std::fprintf(stderr, "pinwheel: %s\n", line.c_str());
        game_main_->notice_ = notice;
    }
}

// Both surfaces are window-sized and in the default pool; a failure throws common::exception<long>
// with the HRESULT.
void GamePlayScene::create_lens_surfaces() {
    IDirect3DDevice9* device = get_direct_3d()->get_device();
    const D3DPRESENT_PARAMETERS& parameters = get_direct_3d()->get_present_parameters();
    UINT width = static_cast<UINT>(get_width());
    UINT height = static_cast<UINT>(get_height());
    HRESULT result = device->CreateTexture(width, height, 1, D3DUSAGE_RENDERTARGET, parameters.BackBufferFormat,
                                           D3DPOOL_DEFAULT, &lens_texture_, nullptr);
    if (FAILED(result)) throw common::exception<long>("GamePlayScene", 173, result);
    result = device->CreateDepthStencilSurface(width, height, parameters.AutoDepthStencilFormat, D3DMULTISAMPLE_NONE, 0,
                                               TRUE, &lens_depth_surface_, nullptr);
    if (FAILED(result)) throw common::exception<long>("GamePlayScene", 174, result);
}

void GamePlayScene::release_lens_surfaces() {
    if (lens_depth_surface_) lens_depth_surface_->Release();
    if (lens_texture_) lens_texture_->Release();
    // Nulled so that a second call, as from the destructor after a device loss, releases nothing
    // twice.
    lens_depth_surface_ = nullptr;
    lens_texture_ = nullptr;
}

// Owned by the mesh manager under `name`, and cleared with it when the scene goes.
Direct3D9Mesh* GamePlayScene::load_model(const std::string& name, const std::string& file) {
    return get_direct_3d()->get_mesh_manager()->load(name.c_str(), file.c_str());
}

void GamePlayScene::delete_sky_box() {
    // Nulled so that the default sky box check in set_up and rebuild_stage sees no sky.
    delete sky_box_;
    sky_box_ = nullptr;
}

void GamePlayScene::create_sky_box(const std::string& name, const std::string& extension) {
    sky_box_ = new Direct3D9SkyBox(get_direct_3d(), name.c_str(), extension.c_str());
}

void GamePlayScene::load_music(const std::string& name, const std::string& file) {
    get_sound_manager()->load_music(name.c_str(), file.c_str());
}

game::Sound* GamePlayScene::get_sound(const char* name) { return get_sound_manager()->get_sound(name); }

void GamePlayScene::stop_all_sounds() { get_sound_manager()->stop_all_sounds(); }

void GamePlayScene::set_listener(const vector3& position, const vector3& velocity, const vector3& front,
                                 const vector3& up) {
    SoundManager* sounds = get_sound_manager();
    sounds->set_listener_position(position);
    sounds->set_listener_velocity(velocity);
    sounds->set_listener_orientation(front, up);
    // The position, velocity and orientation take effect together when committed.
    sounds->commit_3d_settings();
}

void GamePlayScene::shake_pad(PadShake shake) {
    // A short thud for a hard landing, a long strong shake for poison.
    if (shake == PadShake::hard_landing) {
        get_input()->rumble(0x9000, 0x3000, 180);
    } else {
        get_input()->rumble(0xFFFF, 0xC000, 450);
    }
}

}  // namespace pinwheel
