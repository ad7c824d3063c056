#pragma once

#include <set>
#include <string>

#include "base/Message.h"
#include "graphics/vector3.h"

class Direct3D9Mesh;
class Input;

namespace game {
class Config;
class Sound;
}  // namespace game

namespace pinwheel {

class ActiveObject;
class Camera;
class Goal;
class GridDataManager;
class GridObject;
class Player;
class ReplayPlayback;
class ReplayRecorder;
class Stage;
struct Replay;
struct StageDescription;
struct StageLine;

// What a stage is played with: the game's shared stores and sets, borrowed.
struct GamePlayContext {
    Input* input = nullptr;
    game::Config* config = nullptr;
    game::Config* save_data = nullptr;
    GridDataManager* grid_data_manager = nullptr;
    std::set<GridObject*>* grid_object_set = nullptr;
    std::set<ActiveObject*>* active_object_set = nullptr;
    std::string stage_name;
    int width = 640;
    int height = 480;
    // A kept run to play again: its input replaces the devices', its stage
    // and seed the chosen ones, and nothing is saved. Null for play. Read
    // only while the play is made (the play keeps its own copy), so the
    // caller may let it go at once.
    const Replay* replay = nullptr;
    // A stage held in memory to play instead of the chosen stage's file (the
    // editor's test-play), read only while the play is made.
    const StageDescription* stage = nullptr;
    // A test-play: the same rules and timing, but a clear keeps no record,
    // best time or run, and the end of the goal's jingle asks for no outro.
    bool trial = false;
};

// The rules of one stage without its pictures: the player, the goal, the
// camera and the stage map; the stage (from its description) and the random
// city that fill them; and the per-frame step. Devices are reached through the hooks at the
// bottom, which the game-play scene fills with the real ones.
class GamePlay {
public:
    // Creates the player (with the input and the "player.gravity" setting),
    // the goal, the camera ("camera.fov", the window's aspect) and an empty
    // stage map.
    explicit GamePlay(const GamePlayContext& context);
    virtual ~GamePlay();

    GamePlay(const GamePlay&) = delete;
    GamePlay& operator=(const GamePlay&) = delete;

    // Reads a stage file and builds the stage from it; throws when it cannot
    // be opened. A replay being recorded keeps the file's digest.
    void load_stage_file(const std::string& path);
    // Builds the stage a description says, line by line in its order: a later
    // line overrides an earlier one, and a piece that cannot be placed is
    // passed over. Throws the errors of a missing piece, model, sky or music.
    void build_stage(const StageDescription& stage);
    // Builds the random city played when no stage was chosen.
    void generate_random_stage();
    // The stage file of the chosen stage: from the extension folders when the
    // stage select is past its third page (or the replay's stage was there),
    // else from "media/stage/".
    std::string get_stage_file_path();
    // "stage" or "stage_ext": the main stages or the extension stages.
    std::string get_stage_folder();
    // Every object back to its start: the player, the goal, then the set.
    void restart_all();

    // One simulation step; writes the scene to switch to into `next_scene`.
    void step(std::string& next_scene);
    // The save-data key of this stage's progress record.
    std::string get_progress_key();

    // The run's time in frames: the updates since the opening fade-in,
    // retries included, up to the one that touched the goal.
    int get_run_time() const;
    bool is_trial() const { return context_.trial; }
    // This run beat the stage's best time (never for the random city or a replay).
    bool is_new_best() const { return is_new_best_; }
    bool is_watching_replay() const { return playback_ != nullptr; }
    // Why a replay stopped before its end (it no longer follows its run), or "".
    const Message& get_replay_notice() const { return replay_notice_; }

    // What shakes the game pad.
    enum class PadShake { hard_landing, poison };

    Player* player_ = nullptr;
    Goal* goal_ = nullptr;
    Camera* camera_ = nullptr;
    Stage* stage_ = nullptr;
    float brightness_ = 1.0f;
    bool is_goal_ = false;
    float ambient_color_[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    int lens_type_ = 0;
    int frame_ = 0;       // updates run so far
    int goal_frame_ = 0;  // the update that touched the goal; 0 before
    vector3 goal_position_;  // where the player touched it

protected:
    // A model from the mesh cache, loaded from `file` on first use (not owned).
    virtual Direct3D9Mesh* load_model(const std::string& name, const std::string& file) = 0;
    // Deletes the current sky box, if any.
    virtual void delete_sky_box() = 0;
    virtual void create_sky_box(const std::string& name, const std::string& extension) = 0;
    virtual void load_music(const std::string& name, const std::string& file) = 0;
    // The loaded sound of that name, or null.
    virtual game::Sound* get_sound(const char* name) = 0;
    virtual void stop_all_sounds() = 0;
    // Moves the 3-D listener and commits the deferred settings.
    virtual void set_listener(const vector3& position, const vector3& velocity, const vector3& front,
                              const vector3& up) = 0;
    // Shakes the game pad, for a stage played (not watched); nothing by default.
    virtual void shake_pad(PadShake) {}

    GamePlayContext context_;
    ReplayRecorder* recorder_ = nullptr;  // while playing
    ReplayPlayback* playback_ = nullptr;  // while watching a replay

private:
    // A piece line: its piece placed on free cells, with its colour or the
    // palette's next shade.
    void build_piece(const StageLine& line, int& palette_index);
    void build_item(const StageLine& line);
    void apply_controls();
    void turn_and_move();
    void apply_contacts();
    void reach_goal();
    void run_goal_sequence(std::string& next_scene);
    void run_death_sequence();
    void place_camera();
    // Saves the result of a clear: the progress record, a better time and its replay.
    void keep_result();
    void keep_run();
    // Ends a replay that no longer follows its run.
    void follow_replay(std::string& next_scene);

    bool is_new_best_ = false;
    bool run_kept_ = false;
    bool replay_stopped_ = false;
    Message replay_notice_;
};

}  // namespace pinwheel
