#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "base/Message.h"
#include "game/FramePacer.h"
#include "game/FrameTimer.h"
#include "render_scale/LearnedRenderScale.h"
#include "render_scale/RenderScaleController.h"
#include "window/App.h"

class App;
class Direct3D9;
class DirectInput;
class Input;

namespace game {
class Config;
}

namespace pinwheel {

class Scene;
class SoundManager;
class GridDataManager;
class GridObject;
class ActiveObject;
struct Replay;

class GameMain;

// Makes the scene of a name: the game's table of scenes, which stands above
// the scenes and is handed to GameMain before it is first used.
using SceneMaker = Scene* (*)(GameMain* game_main, const std::string& name);

// The spine of the program: owns every device and manager, runs one frame
// whenever one is due, and switches scenes by name at the end of a frame.
class GameMain : public WindowClient {
public:
    // The table the first scene and every later one are made from; set
    // before the first get_instance().
    static void set_scene_maker(SceneMaker maker);
    // The scene the game starts in ("title" unless set), and the stage it is
    // given; set before the first get_instance().
    static void set_first_scene(const std::string& name, const std::string& stage_name);
    static GameMain* get_instance();
    ~GameMain() override;

    GameMain(const GameMain&) = delete;
    GameMain& operator=(const GameMain&) = delete;

    // Runs one frame if one is due; false when none was.
    bool update() override;
    void on_function_key(int n) override;
    void on_mouse_wheel(int delta) override;

    // The display settings, changed at once: the window and the device's
    // presentation through the reset F5 uses. Each is also kept in the settings store.
    void set_full_screen(bool full_screen);
    void set_window_size(int width, int height);
    void set_multi_sample_type(int multi_sample_type);
    // Vertical sync and the frame-rate cap, from the settings store: whether
    // pictures follow the display, and how often they are drawn.
    void apply_frame_pacing();
    // The render-scale choice, from the settings store: a fixed scale, or Auto.
    void apply_render_scale();
    // How large the 3-D picture is drawn, per side, against the window (0.5 … 1).
    float get_render_scale() const { return render_scale_; }
    // Whether the scale is Auto's, which may move during a stage.
    bool is_render_scale_auto() const { return auto_render_scale_; }
    // Writes the settings store to the settings file now (it is also written at exit).
    void save_settings();
    // Where a picture draws the pointer: while pictures follow the display,
    // where the mouse is as the picture is drawn (so that it moves evenly at
    // the display's pace; clicks and hovering still go by the step's
    // reading); otherwise, and while another application has the focus,
    // where the last step read it. Kept in drawn_pointer_ for the harness.
    POINT pointer_to_draw();

    int get_width() const;
    int get_height() const;
    // The current scene's name ("" during a switch), for the autoplay harness.
    std::string get_scene_name() const;

    App* app_ = nullptr;
    Direct3D9* direct_3d_ = nullptr;
    DirectInput* direct_input_ = nullptr;
    Input* input_ = nullptr;
    SoundManager* sound_manager_ = nullptr;
    GridDataManager* grid_data_manager_ = nullptr;
    std::set<GridObject*>* grid_object_set_ = nullptr;
    std::set<ActiveObject*>* active_object_set_ = nullptr;
    game::Config* config_ = nullptr;
    game::Config* save_data_ = nullptr;
    FrameTimer main_timer_;
    Scene* scene_ = nullptr;
    std::string stage_name_;
    bool display_fps_ = false;
    // Pictures drawn at the display's pace between the rules' steps (vertical
    // sync or a frame-rate cap); otherwise each step draws one picture, the
    // game's old pace.
    bool paced_ = false;
    FramePacer pacer_;
    // Where the picture being drawn lies between the last two states (Scene::get_draw_blend).
    float draw_blend_ = 1.0f;
    // Where the last picture that drew the pointer drew it.
    POINT drawn_pointer_{};
    // The render scale in use, and the Auto choice's controller (when Auto).
    float render_scale_ = 1.0f;
    int refresh_rate_ = 0;  // the display's, in Hz; 0 when it does not say
    bool auto_render_scale_ = true;
    RenderScaleController render_scale_controller_;
    // The current scene has taken its first step (none is drawn before it has).
    bool scene_stepped_ = false;
    // The run the "replay" scene plays (owned; taken by that scene), checked
    // against its stage by whoever asked for it.
    Replay* replay_ = nullptr;
    // A line the next stage select shows once, such as why a replay stopped.
    Message notice_;
    // The name of the scene before the current one ("" at the start), so a
    // screen can return to where it was reached from.
    std::string previous_scene_name_;
    // Frames the pad's notice has still to show.
    int pad_notice_frames_ = 0;

private:
    GameMain();
    void switch_scene(const std::string& next_scene);
    // The old pace: a step and its picture every 15 ms at the most.
    bool update_with_picture();
    // The display's pace: a step when one is due, else a picture when one is.
    bool update_paced();
    // Input, sound, Escape and the scene's step.
    void step_scene();
    // The scene's picture, the frame rate and presenting; `started` is when
    // the frame's work began, for the Auto render scale.
    void draw_scene(std::int64_t started);
    // Auto starts where the last run settled at this window size, and the
    // scale settled on is kept for the next run.
    void start_from_learned_render_scale();
    void keep_learned_render_scale();
    // The time a picture may take: the display's interval, or the game's own 15 ms.
    std::int64_t picture_budget() const;
    void draw_frame_rate();
    // Tells Input what the current scene reads.
    void tell_input_about_scene();
    // The line that says a pad was pulled out, for a few seconds after.
    void draw_pad_notice();
    // Writes the settings or the save data; a failure is said, and the game goes on.
    void save_store(const game::Config& store, const std::string& path);
};

}  // namespace pinwheel
