/*
 * Replays an autoplay script against a stage with the game's stage rules but no window, sound or
 * models, and reports how the run ended. The whole script is parsed before the stage is built.
 * Key, click, move and wheel commands only change the held buttons, a pending mouse offset or the
 * wheel total. Each frames command then runs that many updates, and each update feeds that state
 * into Input before stepping the stage. The silent jingle is ticked once per update, so its clock
 * follows the frames and the goal sequence can finish when the outro variant plays on past the
 * goal.
 */
#include "RoutePlayer.h"

#include <set>
#include <stdexcept>

#include "Script.h"
#include "input/Input.h"
#include "platform/win32.h"
#include "play/ActiveObject.h"
#include "play/GamePlay.h"
#include "play/Player.h"
#include "play/StandaloneGamePlay.h"
#include "settings/Config.h"
#include "sound/Sound.h"
#include "world/GridDataManager.h"
#include "world/GridObject.h"

namespace stage_routes {
namespace {

constexpr int window_width = 640;
constexpr int window_height = 480;

// Seconds the silent jingle counts for each frame: after 100 ticks, get_current_time gives 1.5.
constexpr float frame_seconds = 0.015f;

// The finishing jingle, silent: it keeps time by the frames played since it started.
struct SilentJingle : game::Sound {
    // Starting ignores its argument and rewinds the count to zero, so time restarts at 0 on every
    // play.
    bool play(bool) override {
        frames = 0;
        playing = true;
        return true;
    }
    bool is_playing() const override { return playing; }
    bool stop() override {
        playing = false;
        return true;
    }
    float get_current_time() const override { return frames * frame_seconds; }
    // Called once after each game update by the route player; it counts only while playing, so a
    // stopped jingle's time stays where it stopped.
    void tick() {
        if (playing) ++frames;
    }

    bool playing = false;
    int frames = 0;
};

// The stage rules with the devices left out: nothing is drawn or heard.
class SilentGamePlay : public pinwheel::GamePlay {
public:
    using GamePlay::GamePlay;

    // Public so the route player can tick it after each step; get_sound hands out no other sound.
    SilentJingle fin_;

protected:
    // No model is loaded: every model request yields null.
    Direct3D9Mesh* load_model(const std::string&, const std::string&) override { return nullptr; }
    void delete_sky_box() override {}
    void create_sky_box(const std::string&, const std::string&) override {}
    void load_music(const std::string&, const std::string&) override {}
    // Only the name "fin" has a sound; any other name gets null.
    game::Sound* get_sound(const char* name) override { return std::string(name) == "fin" ? &fin_ : nullptr; }
    void stop_all_sounds() override {}
    void set_listener(const vector3&, const vector3&, const vector3&, const vector3&) override {}
};

// The keys and buttons a route presses, with the game's default mapping:
// W, S, A, D walk and side-step, the left button acts, the right walks.
struct HeldButtons {
    bool up = false, down = false, left = false, right = false, a = false, b = false;

    // Maps a Windows virtual-key code to its flag; an unmapped key is ignored, so a script can
    // press it without effect.
    void set(int virtual_key, bool held) {
        switch (virtual_key) {
        case 'W': up = held; break;
        case 'S': down = held; break;
        case 'A': left = held; break;
        case 'D': right = held; break;
        case VK_LBUTTON: a = held; break;
        case VK_RBUTTON: b = held; break;
        default: break;  // other keys do nothing in game play
        }
    }
    // One frame of the input's button histories.
    void feed(Input& input) const {
        // Shifts the history left and puts this frame's state in bit 0: a button up, then held for
        // two frames, reads ...011, and after 32 frames the oldest state has gone.
        auto age = [](std::uint32_t& history, bool held) { history = (history << 1) | (held ? 1u : 0u); };
        age(input.up_, up);
        age(input.down_, down);
        age(input.left_, left);
        age(input.right_, right);
        age(input.a_, a);
        age(input.b_, b);
    }
};

// Plays the route; with `to_outro`, goes on after the goal until the scene
// asks for the outro.
RouteResult play(const std::string& stage_path, const std::string& script, const std::string& stage_name,
                 game::Config& save_data, bool to_outro) {
    const std::vector<autoplay::Command> commands = autoplay::parse_script(script);

    pinwheel::StandaloneGamePlay services;
    Input& input = services.input;
    // The context carries the save data and stage name; its size matches the constants the mouse
    // scaling below divides by.
    pinwheel::GamePlayContext context = services.context(save_data, stage_name);
    context.width = window_width;
    context.height = window_height;

    RouteResult result;
    {
        // Declared after services, whose context it uses, so it is destroyed first; the inner
        // block ends its life before the result is returned.
        SilentGamePlay play(context);
        // An empty path lets the play choose the file as the stage select would, from the stage
        // name and the page kept in the save data.
        play.load_stage_file(stage_path.empty() ? play.get_stage_file_path() : stage_path);
        play.restart_all();
        std::string next_scene;

        HeldButtons held;
        // The virtual-key code of the clicked button, or 0 when no click is waiting.
        int release_after_frame = 0;  // a click's button, let go after one frame
        // Movement gathered from move commands since the last frame; two moves before one frame
        // add up and act as one.
        int pending_dx = 0, pending_dy = 0;
        auto run_frame = [&]() {
            held.feed(input);
            // Pixels become the input's units: the offset is divided by the window size less one
            // and doubled, so "move 20 0" gives 20 / 639 × 2 ≈ 0.0626. Both offsets are cleared
            // after use, so a move lasts one frame.
            input.mouse_dx_ = static_cast<float>(pending_dx) / (window_width - 1) * 2.0f;
            input.mouse_dy_ = static_cast<float>(pending_dy) / (window_height - 1) * 2.0f;
            pending_dx = pending_dy = 0;
            // The buttons are fed before the step so that this frame's presses are seen in it.
            play.step(next_scene);
            play.fin_.tick();
            ++result.frames;
            // Death is sticky: once seen on any frame, it stays in the result even if the goal is
            // reached later.
            if (play.player_->is_dead()) result.died = true;
            // A click's button is released after the frame that saw it pressed, so a click lasts
            // exactly one frame.
            if (release_after_frame) {
                held.set(release_after_frame, false);
                release_after_frame = 0;
            }
            return play.is_goal_;
        };

        for (const autoplay::Command& command : commands) {
            // Once the goal is reached, no later command runs, not even one that would throw.
            if (result.reached_goal) break;
            using Kind = autoplay::Command::Kind;
            switch (command.kind) {
            case Kind::frames:
                // Stops mid-count at the goal, so result.frames is the frame on which the goal was
                // touched, and the medal is read at that moment.
                for (int i = 0; i < command.a && !result.reached_goal; ++i) {
                    if (run_frame()) {
                        result.reached_goal = true;
                        result.has_medal = play.player_->has_medal_;
                    }
                }
                break;
            case Kind::key:
                held.set(command.virtual_key, command.down);
                break;
            case Kind::click:
                held.set(command.virtual_key, true);
                release_after_frame = command.virtual_key;
                break;
            case Kind::move:
                pending_dx += command.a;
                pending_dy += command.b;
                break;
            case Kind::wheel:
                input.mouse_wheel_ += command.a;
                break;
            default:
                // Any other command kind ends the route with its script line in the message.
                throw std::runtime_error("line " + std::to_string(command.line) + ": not a game-play input");
            }
        }
        // The jingle plays out; the goal sequence then writes the record.
        for (int i = 0; to_outro && result.reached_goal && next_scene.empty() && i < 1000; ++i) {
            play.step(next_scene);
            play.fin_.tick();
        }
    }
    return result;
}

}  // namespace

RouteResult play_route(const std::string& stage_path, const std::string& script) {
    // A fresh save for each call, so no record or page carries over between routes.
    game::Config save_data;
    return play(stage_path, script, "", save_data, false);
}

RouteResult play_route_to_outro(const std::string& stage_name, const std::string& script, game::Config& save_data) {
    // No path is given: the file follows from stage_name and the save data's page, and the
    // caller's save data receives the record.
    return play("", script, stage_name, save_data, true);
}

}  // namespace stage_routes
