/*
 * Runs the game as one instance built on first use: the constructor loads the settings and save
 * stores, fits the window, makes the Direct3D, input and sound devices and the first scene, then
 * sets frame pacing and the render scale. Unpaced, each due update steps the scene and draws at
 * once; paced, a call takes one step when the pacer says one is due and otherwise draws a picture
 * blended between the last two states. A scene asks for the next one through next_scene_, acted on
 * after the step, and each switch writes the save data.
 */
#include "game/GameMain.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/Exception.h"
#include "base/FileWriteReport.h"
#include "base/GameFolders.h"
#include "base/Random.h"
#include "game/Scene.h"
#include "graphics/Direct3D9.h"
#include "graphics/Direct3D9Font.h"
#include "graphics/DisplaySizes.h"
#include "graphics/ScreenScale.h"
#include "input/DirectInput.h"
#include "input/Input.h"
#include "platform/mmsystem.h"
#include "play/ActiveObject.h"
#include "replay/Replay.h"
#include "settings/Config.h"
#include "settings/SettingDefaults.h"
#include "sound/SoundManager.h"
#include "window/App.h"
#include "world/GridDataManager.h"
#include "world/GridMeshLoader.h"
#include "world/GridObject.h"

namespace pinwheel {

namespace {

// The constructor and every scene switch call this, so it must be set before the first
// get_instance.
SceneMaker scene_maker = nullptr;
// Read only by the constructor, so setting these after the first get_instance changes nothing.
std::string first_scene = "title";
std::string first_stage_name;

// Three seconds of frames.
constexpr int pad_notice_duration = 200;
// "The game pad was pulled out." / ゲームパッドが外れました
constexpr const char* pad_notice =
    "The game pad was pulled out.  "
    "\x83\x51\x81\x5B\x83\x80\x83\x70\x83\x62\x83\x68\x82\xAA\x8A\x4F\x82\xEA\x82\xDC\x82\xB5\x82\xBD";

}  // namespace

void GameMain::set_scene_maker(SceneMaker maker) { scene_maker = maker; }

void GameMain::set_first_scene(const std::string& name, const std::string& stage_name) {
    first_scene = name;
    first_stage_name = stage_name;
}

// A function-local static: built on the first call and destroyed at program exit, which runs the
// destructor's saving of the settings.
GameMain* GameMain::get_instance() {
    static GameMain instance;
    return &instance;
}

GameMain::GameMain() {
    app_ = App::get_instance();
    main_timer_.start();
    // The seed comes from the millisecond clock, so it depends on when the game starts.
    seed_random(timeGetTime());

    // Both stores are loaded before anything reads a setting; every read_setting below goes
    // through config_.
    config_ = new game::Config;
    config_->load(settings_file_path().c_str());
    save_data_ = new game::Config;
    save_data_->load(save_file_path().c_str());

    const int height = read_setting(*config_, settings::height);
    const int width = read_setting(*config_, settings::width);
    // A size written by hand may be more than the display can show.
    const WindowSize size = within_display(WindowSize{width, height}, largest_window_size());
    // Only a side that was cut down is written back, so a size within the display leaves the store
    // as it was.
    if (size.width != width) config_->set<int>(settings::width.key, size.width);
    if (size.height != height) config_->set<int>(settings::height.key, size.height);
    app_->set_size(size.width, size.height);
    app_->set_full_screen(read_setting(*config_, settings::full_screen) != 0);

    std::string adapter_format = read_setting(*config_, settings::adapter_format);
    std::string depth_stencil_format = read_setting(*config_, settings::depth_stencil_format);
    int multi_sample_quality = read_setting(*config_, settings::multi_sample_quality);
    int multi_sample_type = read_setting(*config_, settings::multi_sample_type);
    // Made from App's size after set_size, so the device gets the fitted size, not the one in the
    // file.
    direct_3d_ = new Direct3D9(app_->window_, app_->width_, app_->height_, app_->full_screen_, adapter_format.c_str(),
                               depth_stencil_format.c_str(), multi_sample_type, multi_sample_quality);
    direct_3d_->load_effect("media/shader/pinwheel.fx");

    if (app_->full_screen_) Sleep(1000);

    direct_input_ = new DirectInput(app_->instance_, app_->window_);
    input_ = new Input;
    input_->set_direct_input(direct_input_);
    // Input takes its own settings from the same store GameMain reads.
    input_->load_config(config_);

    sound_manager_ = new SoundManager(app_->window_);
    if (read_setting(*config_, settings::mute) != 0) sound_manager_->set_mute(true);
    sound_manager_->set_volume(read_setting(*config_, settings::volume));

    // The mesh loader draws on the Direct3D device, so this must come after direct_3d_ exists.
    grid_data_manager_ = new GridDataManager(make_grid_mesh_loader(direct_3d_));
    // Moving objects play their sounds through the game's sound manager.
    ActiveObject::set_sound_manager(sound_manager_);
    // These sets own their objects: the destructor deletes every member before deleting the set.
    grid_object_set_ = new std::set<GridObject*>;
    active_object_set_ = new std::set<ActiveObject*>;

    stage_name_ = first_stage_name;
    // The first scene is made only after every device and store exists, and gets the stage name
    // given to set_first_scene.
    scene_ = scene_maker(this, first_scene);
    scene_->name_ = first_scene;
    scene_->stage_name_ = stage_name_;
    app_->set_clip_cursor(scene_->is_clip_cursor());
    tell_input_about_scene();

    display_fps_ = read_setting(*config_, settings::display_fps) != 0;
    apply_frame_pacing();
    // Must run before apply_render_scale, which takes the controller's scale when the setting is
    // Auto.
    start_from_learned_render_scale();
    apply_render_scale();
    render_scale_controller_.stage_starts();
}

GameMain::~GameMain() {
    // Cleared before the sound manager is deleted below.
    ActiveObject::set_sound_manager(nullptr);
    // The mute, full-screen and learned Auto scale go into the store before it is saved; nothing
    // set after save_settings reaches the file.
    config_->set<int>(settings::mute.key, sound_manager_ && sound_manager_->is_mute() ? 1 : 0);
    config_->set<int>(settings::full_screen.key, app_->full_screen_ ? 1 : 0);
    keep_learned_render_scale();
    save_settings();

    // The scene is deleted before the devices and stores.
    delete scene_;
    delete direct_3d_;
    delete input_;
    delete direct_input_;
    delete sound_manager_;
    delete grid_data_manager_;
    for (GridObject* grid_object : *grid_object_set_) delete grid_object;
    delete grid_object_set_;
    for (ActiveObject* active_object : *active_object_set_) delete active_object;
    delete active_object_set_;
    delete config_;
    delete save_data_;
    delete replay_;
}

namespace {
// The pacer's clock and the measure of how long a picture took both come from this one counter.
std::int64_t performance_counter() {
    LARGE_INTEGER count{};
    QueryPerformanceCounter(&count);
    return count.QuadPart;
}
}  // namespace

// paced_ is set by apply_frame_pacing, which may be called again while the game runs.
bool GameMain::update() { return paced_ ? update_paced() : update_with_picture(); }

bool GameMain::update_with_picture() {
    // Set on every call, overriding the 20 that start chose, so a step and its picture come at
    // most once every 15 ms.
    main_timer_.interval_ = 15;
    if (!main_timer_.tick()) return false;
    // Taken before the step, so Auto measures the step and the picture together against the 15 ms
    // budget.
    const std::int64_t started = performance_counter();
    step_scene();
    draw_scene(started);
    // Copied before switch_scene, which deletes the scene that holds the name.
    std::string next_scene = scene_->next_scene_;
    if (!next_scene.empty()) switch_scene(next_scene);
    return true;
}

bool GameMain::update_paced() {
    const std::int64_t now = performance_counter();
    if (pacer_.update_due(now)) {
        // One step a call, so that messages (and the harness) come between steps.
        main_timer_.current_time_ = timeGetTime();
        step_scene();
        // A new scene draws nothing until this is set, since a blended picture needs a stepped
        // state.
        scene_stepped_ = true;
        pacer_.count_update(now);
        std::string next_scene = scene_->next_scene_;
        if (!next_scene.empty()) switch_scene(next_scene);
        return true;
    }
    // Steps come first: a picture is drawn only when no step is due, so a loop that falls behind
    // catches up on steps before it draws.
    if (!scene_stepped_ || !pacer_.draw_due(now)) return false;
    // For example, now 6000 after the last step's moment on the pacer's grid gives 6000 / 15000 =
    // 0.4.
    draw_blend_ = pacer_.blend(now);
    draw_scene(now);
    // Back to 1, so the blend applies only while this picture is drawn.
    draw_blend_ = 1.0f;
    pacer_.count_draw(now);
    // The FPS display reads fps_, so on this path the pacer's count of pictures stands in for the
    // timer's count.
    main_timer_.fps_ = pacer_.draws_per_second();
    return true;
}

POINT GameMain::pointer_to_draw() {
    drawn_pointer_ = paced_ && app_->active_ ? input_->pointer_now()
                                             : POINT{input_->mouse_client_x_, input_->mouse_client_y_};
    return drawn_pointer_;
}

void GameMain::step_scene() {
    // The devices are polled only while the window is active.
    if (app_->active_) {
        direct_input_->update();
        input_->update();
    } else {
        input_->age();
    }

    sound_manager_->update();

    // The pad's B goes back as Escape does, but never leaves the game or a stage being played.
    const bool pad_back = Input::is_pressed(input_->cancel_) && scene_->name_ != "title" && scene_->name_ != "game_play";
    // A scene that takes Escape keeps both Escape and B to itself; otherwise the title closes the
    // application and other scenes are sent back a level.
    if ((Input::is_pressed(input_->escape_) || pad_back) && !scene_->takes_escape()) {
        if (scene_->name_ == "title") {
            app_->close();
        } else {
            // From a stage, played or watched, back to the stage select.
            const bool in_stage = scene_->name_ == "game_play" || scene_->name_ == "replay";
            scene_->next_scene_ = in_stage ? "stage_select" : "title";
        }
    }

    scene_->update();
    // The notice of a pad pulled out stays a number of steps, however many pictures they take.
    if (input_->pad_pulled_out()) {
        // Counted in steps, not pictures: 200 steps of 15 ms are the three seconds, at any drawing
        // pace.
        pad_notice_frames_ = pad_notice_duration;
    } else if (pad_notice_frames_ > 0) {
        --pad_notice_frames_;
    }
}

void GameMain::draw_scene(std::int64_t started) {
    // A scene that draws nothing skips the overlays, Present and the Auto measurement.
    if (!scene_->render()) return;
    if (display_fps_) draw_frame_rate();
    if (pad_notice_frames_ > 0) draw_pad_notice();
    HRESULT result = direct_3d_->get_device()->Present(nullptr, nullptr, nullptr, nullptr);
    // A lost device is reset and the frame goes on; any other failed Present throws with its
    // HRESULT.
    if (result == D3DERR_DEVICELOST) {
        direct_3d_->reset(false);
    } else if (FAILED(result)) {
        throw common::exception<long>("GameMain", 271, result);
    }
    // Auto follows the pictures the scale is for: those of a stage.
    if (auto_render_scale_ && scene_->draws_scaled_picture()) {
        const bool waits = direct_3d_->waits_for_vertical_blank();
        // The time from started to just after Present, judged against picture_budget; when
        // add_frame returns true the controller's scale is taken.
        if (render_scale_controller_.add_frame(performance_counter() - started, picture_budget(), waits)) {
            render_scale_ = render_scale_controller_.scale();
        }
    }
}

std::int64_t GameMain::picture_budget() const {
    // Unpaced: 15000, the pacer's step; paced with a cap: its interval, e.g. 144 a second gives
    // 6944; with vertical sync alone: one refresh, 60 Hz assumed when the display gives none, so
    // 16666.
    if (!paced_) return FramePacer::update_interval;
    if (pacer_.draw_interval() > 0) return pacer_.draw_interval();
    return 1000000 / (refresh_rate_ > 0 ? refresh_rate_ : 60);
}

void GameMain::apply_render_scale() {
    const int percent = read_setting(*config_, settings::render_scale, settings::render_scales);
    // 0 means Auto; any other value is a percent, e.g. 75 gives 0.75.
    auto_render_scale_ = percent == 0;
    render_scale_ = auto_render_scale_ ? render_scale_controller_.scale() : static_cast<float>(percent) / 100.0f;
}

void GameMain::start_from_learned_render_scale() {
    const std::string text = read_setting(*config_, settings::auto_render_scale);
    const auto learned = LearnedRenderScale::read(text);
    if (!learned) {
        // A damaged value is said and starts as a first run does, at the whole picture.
        if (text != settings::auto_render_scale.fallback) {
            std::fprintf(stderr, "pinwheel: the setting %s \"%s\" does not read; the render scale starts at 100 %%\n",
                         settings::auto_render_scale.key, text.c_str());
            config_->set<std::string>(settings::auto_render_scale.key, settings::auto_render_scale.fallback);
        }
        return;
    }
    // A scale learnt at another window size is ignored, and the controller keeps its own start.
    if (learned->learnt_at(get_width(), get_height())) render_scale_controller_.start_at(learned->percent);
}

void GameMain::keep_learned_render_scale() {
    // Only a scale Auto has judged this run speaks for this machine.
    if (!auto_render_scale_ || !render_scale_controller_.has_judged()) return;
    const LearnedRenderScale learned{render_scale_controller_.percent(), get_width(), get_height()};
    config_->set<std::string>(settings::auto_render_scale.key, learned.text());
}

void GameMain::apply_frame_pacing() {
    direct_3d_->set_vertical_sync(read_setting(*config_, settings::vertical_sync) != 0);
    const int cap = read_setting(*config_, settings::frame_rate_cap, settings::frame_rate_caps);
    // The cap "the display's rate" needs a display that says its rate.
    refresh_rate_ = direct_3d_->get_refresh_rate();
    // Cap 1 stands for the display's rate and other values are pictures a second; e.g. 1 on a 60
    // Hz display gives 60 and an interval of 16666, while 0, or 1 with a display that gives no
    // rate, draws whenever no step is due.
    const int pictures_a_second = cap == 1 ? refresh_rate_ : cap;
    const bool was_paced = paced_;
    // Paced when presenting waits for the vertical blank or any cap applies; the pacer restarts
    // only on the change from unpaced, so a change while paced keeps its step grid.
    paced_ = direct_3d_->waits_for_vertical_blank() || pictures_a_second > 0;
    pacer_.set_draw_interval(pictures_a_second > 0 ? 1000000 / pictures_a_second : 0);
    if (paced_ && !was_paced) pacer_.start(performance_counter());
}

void GameMain::draw_frame_rate() {
    // Small print in a corner the scene leaves empty, readable on any picture.
    const float scale = screen_scale(get_width(), get_height());
    Direct3D9Font* font = direct_3d_->get_font(scaled_pixels(14.0f, scale));
    std::string text = "FPS : " + std::to_string(main_timer_.fps_);
    // In a stage, the scale its 3-D picture is drawn at.
    if (scene_->draws_scaled_picture()) text += " " + std::to_string(std::lround(render_scale_ * 100.0f)) + "%";
    const Scene::Corner corner = scene_->empty_corner();
    const int margin = scaled_pixels(4.0f, scale);
    // Placed in the scene's empty corner: on the right, the text's width is taken off so that it
    // ends at the margin.
    const int x = corner.right ? corner.box.right - margin - font->get_text_width(text.c_str())
                               : corner.box.left + margin;
    const int y = corner.bottom ? corner.box.bottom - margin - font->get_height() : corner.box.top + margin;
    const int shadow = scaled_pixels(1.0f, scale);
    // A black copy one scaled pixel down and right, then white over it.
    font->draw_text(x + shadow, y + shadow, text.c_str(), 0xFF000000);
    font->draw_text(x, y, text.c_str(), 0xFFFFFFFF);
}

void GameMain::switch_scene(const std::string& next_scene) {
    // The stage name is carried from the old scene to the new, since a scene may set it before
    // leaving, as request_replay does.
    stage_name_ = scene_->stage_name_;
    previous_scene_name_ = scene_->name_;
    scene_->close();
    delete scene_;
    // scene_ stays null while the next scene is made, so get_scene_name returns "" during the
    // switch.
    scene_ = nullptr;
    scene_ = scene_maker(this, next_scene);
    scene_->name_ = next_scene;
    scene_->stage_name_ = stage_name_;
    // The new scene draws nothing until its first step.
    scene_stepped_ = false;
    render_scale_controller_.stage_starts();
    app_->set_clip_cursor(scene_->is_clip_cursor());
    tell_input_about_scene();
    save_store(*save_data_, save_file_path());
}

void GameMain::tell_input_about_scene() {
    input_->set_scan_all_keys(scene_->reads_all_keys());
    input_->set_pad_shoulders_turn_wheel(scene_->reads_wheel());
}

void GameMain::draw_pad_notice() {
    // At the foot of the window, light on a dark rim so that it reads on any picture.
    Direct3D9Font* font = direct_3d_->get_font(std::max(14, app_->height_ / 28));
    const int x = 8;
    // The font grows with the window, height / 28 and at least 14, so 1080 rows give 38; the line
    // sits 8 pixels above the bottom.
    const int y = app_->height_ - font->get_height() - 8;
    // Four one-pixel offsets in black make the rim; the white text drawn last covers their middle.
    for (const POINT rim : {POINT{-1, 0}, POINT{1, 0}, POINT{0, -1}, POINT{0, 1}}) {
        font->draw_text(x + rim.x, y + rim.y, pad_notice, 0xFF000000);
    }
    font->draw_text(x, y, pad_notice, 0xFFFFFFFF);
}

void GameMain::save_store(const game::Config& store, const std::string& path) {
    std::string failure;
    bool written = store.save(path.c_str(), &failure);
    report_file_write(path, written, failure);
}

void GameMain::on_function_key(int n) {
    // Only F5 does anything; other function keys are ignored.
    if (n != 5) return;
    set_full_screen(!app_->full_screen_);
    // Like a change on the options screen, the choice is in the file at once.
    save_settings();
}

void GameMain::set_full_screen(bool full_screen) {
    app_->set_full_screen(full_screen);
    // The device follows App's state after set_full_screen, not the argument.
    direct_3d_->set_full_screen(app_->full_screen_);
    config_->set<int>(settings::full_screen.key, app_->full_screen_ ? 1 : 0);
    if (full_screen) return;
    // A size chosen while in full screen: the window it returns to takes it on.
    RECT client{};
    GetClientRect(app_->window_, &client);
    // Only a client area that differs from the kept size is resized.
    if (client.right - client.left != app_->width_ || client.bottom - client.top != app_->height_) {
        app_->set_size(app_->width_, app_->height_);
    }
}

void GameMain::set_window_size(int width, int height) {
    if (app_->full_screen_) {
        // The full-screen window keeps covering the display; the windowed
        // one gets the size when full screen ends.
        app_->width_ = width;
        app_->height_ = height;
    } else {
        app_->set_size(width, height);
    }
    // The back buffer takes the new size whether or not the window can yet.
    direct_3d_->set_back_buffer_size(width, height);
    config_->set<int>(settings::width.key, width);
    config_->set<int>(settings::height.key, height);
}

void GameMain::set_multi_sample_type(int multi_sample_type) {
    config_->set<int>(settings::multi_sample_type.key, multi_sample_type);
    // The quality is read back from the store, which this setter leaves alone.
    direct_3d_->set_multi_sample(multi_sample_type, read_setting(*config_, settings::multi_sample_quality));
}

void GameMain::save_settings() { save_store(*config_, settings_file_path()); }

// Each wheel message counts one notch either way, whatever its size.
void GameMain::on_mouse_wheel(int delta) { input_->mouse_wheel_ += delta > 0 ? 1 : -1; }

int GameMain::get_width() const { return app_->width_; }
int GameMain::get_height() const { return app_->height_; }

std::string GameMain::get_scene_name() const { return scene_ ? scene_->name_ : std::string(); }

}  // namespace pinwheel
