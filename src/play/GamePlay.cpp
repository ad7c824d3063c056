/*
 * Plays one stage: it owns the player, goal, camera and stage map, plus either a replay recorder
 * (when playing) or a replay playback (when watching). step() runs one frame in a fixed order: it
 * feeds or records the input, applies the controls, moves everything, resolves item contacts,
 * checks for the goal, runs the goal or death sequence, places the camera and the listener, then
 * checks that a replay is still on its recorded track. frame_, goal_frame_ and is_goal_ tie the
 * clock, the saved result and the replay check together. Devices reach it only through the virtual
 * hooks.
 */
#include "play/GamePlay.h"

#include <algorithm>

#include "base/GameFolders.h"
#include "base/Random.h"
#include "graphics/approach.h"
#include "input/Input.h"
#include "play/Balloon.h"
#include "play/Camera.h"
#include "play/Goal.h"
#include "play/Medal.h"
#include "play/Player.h"
#include "play/Poison.h"
#include "play/Rocket.h"
#include "play/Umbrella.h"
#include "replay/Replay.h"
#include "replay/ReplayInput.h"
#include "replay/ReplayNotices.h"
#include "replay/RunTime.h"
#include "settings/Config.h"
#include "settings/SettingDefaults.h"
#include "sound/Sound.h"
#include "stages/StageListing.h"
#include "world/Stage.h"

namespace pinwheel {

namespace {

// The stage select shows the extension stages from this page on.
constexpr int last_main_page = 2;
// Seconds of the finishing jingle at which the door sounds and the stage ends.
constexpr float door_time = 6.0f;
// When the jingle reaches this time, the scene changes to the outro, the editor or the stage
// select.
constexpr float outro_time = 9.0f;

// A NaN value returns low.
float clamp_to(float value, float low, float high) {
    if (!(value > low)) return low;
    if (!(value < high)) return high;
    return value;
}

}  // namespace

GamePlay::GamePlay(const GamePlayContext& context) : context_(context) {
    // Exactly one of playback_ and recorder_ is created. The rest of the class tells watching from
    // playing by which one is non-null.
    if (context_.replay) {
        // The replay's stage, built from the same seed, played from its input.
        playback_ = new ReplayPlayback(*context_.replay);
        context_.input = playback_->input();
        context_.stage_name = context_.replay->stage_name;
        // Seeding happens before anything else is built, so every random draw the stage makes
        // matches the recorded run.
        seed_random(context_.replay->seed);
    } else {
        recorder_ = new ReplayRecorder(random_state());
    }
    player_ = new Player;
    player_->set_input(context_.input);
    if (playback_) {
        player_->gravity_ = context_.replay->gravity;
    } else if (context_.config) {
        player_->gravity_ = read_setting(*context_.config, settings::gravity);
    }
    // The gravity is stored in the replay so that playback can restore it.
    if (recorder_) recorder_->replay().gravity = player_->gravity_;
    context_.replay = nullptr;  // the caller's, which need not outlive this
    goal_ = new Goal;
    camera_ = new Camera;
    if (context_.config) camera_->default_fov_ = read_setting(*context_.config, settings::field_of_view);
    // The stage starts with the player's field of view, not the camera's own.
    camera_->fov_ = camera_->fov_target_ = camera_->default_fov_;
    camera_->aspect_ = static_cast<float>(context_.width) / static_cast<float>(context_.height);
    stage_ = new Stage;
    player_->set_stage(stage_);
}

// Only these six objects are owned here. The objects in the context's sets are not deleted.
GamePlay::~GamePlay() {
    delete recorder_;
    delete playback_;
    delete stage_;
    delete camera_;
    delete goal_;
    delete player_;
}

std::string GamePlay::get_stage_folder() {
    if (playback_) return playback_->replay().stage_folder;
    // The page comes from save data and defaults to 0, so a missing value means the main stages.
    int page = context_.save_data->get<int>("stage-select.page", 0);
    return page > last_main_page ? "stage_ext" : "stage";
}

std::string GamePlay::get_stage_file_path() { return stage_file_in(get_stage_folder(), context_.stage_name); }

// For example, folder "stage" and a stage named "city1" give "stage.city1".
std::string GamePlay::get_progress_key() { return get_stage_folder() + "." + context_.stage_name; }

// Counts the frames after the fade-in up to the goal touch (or up to now), clamped at 0 during the
// fade. A goal at frame 500 with a 60-frame fade gives 440.
int GamePlay::get_run_time() const { return std::max(0, (goal_frame_ ? goal_frame_ : frame_) - fade_in_frames()); }

void GamePlay::restart_all() {
    player_->restart();
    goal_->restart();
    for (ActiveObject* object : *context_.active_object_set) object->restart();
}

void GamePlay::step(std::string& next_scene) {
    // Once a replay has stopped, further steps do nothing, so the scene change is the only thing
    // left to happen.
    if (replay_stopped_) return;
    // The run is what the updates up to the goal read.
    if (!is_goal_) {
        // When the replay has no more input, follow_replay decides whether the run ended where it
        // was recorded.
        if (playback_ && !playback_->feed()) {
            follow_replay(next_scene);
            return;
        }
        // The input is recorded before this frame uses it, so playback feeds exactly what this
        // frame reads.
        if (recorder_) recorder_->record(*context_.input);
    }
    // The counter rises after the input is taken, so the first step is frame 1.
    ++frame_;

    if (!player_->is_dead() && !is_goal_) apply_controls();
    // Movement and other objects keep updating during the death sequence. Only the controls stop.
    if (!is_goal_) turn_and_move();
    // The flag is consumed here every time, but the pad shakes only when a run is being recorded.
    if (player_->landed_hard_) {
        player_->landed_hard_ = false;
        if (recorder_) shake_pad(PadShake::hard_landing);
    }
    apply_contacts();
    reach_goal();
    if (is_goal_) {
        run_goal_sequence(next_scene);
    } else if (player_->is_dead()) {
        run_death_sequence();
    } else {
        brightness_ = approach(brightness_, player_->is_falling_to_death() ? 0.2f : 0.0f, brightness_settle_step);
    }
    place_camera();
    // The listener follows the camera that was just placed, so it hears from this frame's eye.
    set_listener(camera_->position_, player_->velocity_, camera_->front_, camera_->up_);

    // Each frame's position is recorded up to the goal, for playback's on-track check.
    if (!is_goal_ && recorder_) recorder_->after_update(frame_, player_->position_);
    // A replay is checked on every frame before the goal and once on the goal frame, against the
    // recorded goal.
    if (playback_ && (!is_goal_ || goal_frame_ == frame_)) follow_replay(next_scene);
}

void GamePlay::apply_controls() {
    Input& input = *context_.input;
    Player& player = *player_;

    bool moved = false;
    // Holding either b_ or up_ walks forward.
    if (Input::is_held(input.b_) || Input::is_held(input.up_)) {
        player.walk(+1.0f);
        moved = true;
    }
    if (Input::is_held(input.down_)) {
        player.walk(-1.0f);
        moved = true;
    }
    if (Input::is_held(input.left_)) {
        player.side_step(-1.0f);
        moved = true;
    }
    // stop_walking runs only when none of the direction inputs is held.
    if (Input::is_held(input.right_)) {
        player.side_step(+1.0f);
    } else if (!moved) {
        player.stop_walking();
    }

    // The wheel is taken every frame, so turns made while the controls are off are not saved up.
    int wheel = input.take_mouse_wheel();
    if (player.action_mode_ == Player::scope) {
        // In scope mode the wheel halves or doubles the target: 60 becomes 30. place_camera later
        // clamps the zoom to 1 to 50.
        if (wheel > 0) camera_->set_fov_target(camera_->fov_ * 0.5f);
        if (wheel < 0) camera_->set_fov_target(camera_->fov_ * 2.0f);
    } else {
        if (wheel > 0) player.select_next_item();
        if (wheel < 0) player.select_previous_item();
    }

    if (!Input::is_pressed(input.a_)) return;
    // -1 is no item selected, so a press jumps. The umbrella slot opens or closes it and also
    // jumps.
    switch (player.selected_item_) {
    case -1:
        player.jump();
        break;
    case 0:
        player.use_rocket(camera_->front_);
        break;
    case 1:
        player.toggle_umbrella();
        player.jump();
        break;
    case 2:
        player.toggle_scope();
        // Leaving the scope resets the zoom.
        if (player.action_mode_ != Player::scope) camera_->fov_ = camera_->fov_target_ = camera_->default_fov_;
        break;
    default:
        break;
    }
}

void GamePlay::turn_and_move() {
    Input& input = *context_.input;
    // The player's heading drives the camera's yaw target, while mouse height adds to a pitch
    // target clamped to ±90.
    player_->turn(input.mouse_dx_ * Input::degrees_per_motion);
    camera_->rotation_target_.y = player_->direction_;
    camera_->rotation_target_.x =
        clamp_to(camera_->rotation_target_.x + input.mouse_dy_ * Input::degrees_per_motion, -90.0f, 90.0f);
    // The player updates before the other objects, so enemies aim at its position for this frame.
    player_->update();
    for (ActiveObject* object : *context_.active_object_set) {
        if (!object->is_dead()) object->update();
    }
}

void GamePlay::apply_contacts() {
    Player& player = *player_;
    for (ActiveObject* object : *context_.active_object_set) {
        // An enemy matches none of the item casts, so touching it lands in the final else and
        // kills the player without removing the enemy. Poison removes itself as well.
        if (object->is_dead() || !object->is_hit(player)) continue;
        if (dynamic_cast<Balloon*>(object)) {
            player.get_balloon();
            object->kill();
        } else if (dynamic_cast<Rocket*>(object)) {
            player.get_rocket();
            object->kill();
        } else if (dynamic_cast<Umbrella*>(object)) {
            player.get_umbrella();
            object->kill();
        } else if (dynamic_cast<Medal*>(object)) {
            player.get_medal();
            object->kill();
        } else if (dynamic_cast<Poison*>(object)) {
            player.kill();
            object->kill();
            if (recorder_) shake_pad(PadShake::poison);
        } else {
            player.kill();
        }
    }
}

void GamePlay::reach_goal() {
    // Only the first touch counts. Later frames return here because is_goal_ is already set.
    if (is_goal_ || !player_->is_hit(*goal_)) return;
    // The clock stops where the player touched the goal, before the glide
    // (which keeps time with the jingle) moves it.
    goal_frame_ = frame_;
    goal_position_ = player_->position_;
    // Watching a replay (no recorder) or test-playing records and saves nothing.
    if (recorder_ && !context_.trial) {
        recorder_->reach_goal(goal_frame_, goal_position_, get_run_time());
        if (!context_.stage_name.empty()) {
            const std::optional<int> best = read_best_time(*context_.save_data, get_progress_key());
            // Equal to the best is not a new best: both a missing record and a strictly lower time
            // are.
            is_new_best_ = !best || get_run_time() < *best;
        }
        // The clear is the player's from the touch: leaving during the jingle keeps it.
        keep_result();
    }
    // The glide uses a tenth of the gravity and an upward push of 0.5.
    player_->gravity_ *= 0.1f;
    player_->velocity_ = vector3(0.0f, 0.5f, 0.0f);
    is_goal_ = true;
    stop_all_sounds();
    if (game::Sound* fin = get_sound("fin")) fin->play(false);
}

void GamePlay::run_goal_sequence(std::string& next_scene) {
    game::Sound* fin = get_sound("fin");
    // Without a "fin" sound, t stays 0, so the glide point stays 4 units short and neither the
    // door nor the outro is reached.
    float t = fin ? fin->get_current_time() : 0.0f;

    // The player glides toward a point that starts 4 units before the goal
    // and reaches its centre as the jingle ends.
    vector3 target = goal_->position_;
    // At t = 2 the target is 3 units before the goal, and at t = 8 it is at the goal's centre.
    target.z -= 4.0f - t * 0.5f;
    // Each frame covers 5% of the gap to the moving target.
    player_->position_ = player_->position_ * 0.95f + target * 0.05f;
    player_->set_direction(0.0f);
    camera_->rotation_target_ = vector3(0.0f, player_->direction_, 0.0f);
    brightness_ = approach(brightness_, 1.0f, 0.002f);

    if (t >= door_time) {
        game::Sound* door = get_sound("door");
        // The door is started only when it is not already playing.
        if (door && !door->is_playing()) door->play(false);
    }
    if (t >= outro_time) {
        if (playback_ || context_.trial) {
            // A replay ends here and changes nothing; a test-play goes back
            // to the editor, which asked for it.
            next_scene = context_.trial ? "editor" : "stage_select";
            return;
        }
        // A medal caught on the glide into the goal still counts.
        keep_result();
        next_scene = "stage_outro";
    }
}

void GamePlay::keep_result() {
    std::string key = get_progress_key();
    // Progress is 0 for none, 1 for a clear and 2 for a clear with the medal. The maximum keeps a
    // medal clear when a later clear has none.
    int best = context_.save_data->get<int>(key.c_str(), 0);
    int result = player_->has_medal_ ? 2 : 1;
    context_.save_data->set<int>(key.c_str(), std::max(best, result));
    keep_run();
}

void GamePlay::keep_run() {
    // keep_result runs both at the touch and after the jingle, but the replay and best time are
    // saved once per play.
    if (run_kept_) return;
    run_kept_ = true;
    // Only reached through keep_result, whose callers exclude watching, so recorder_ exists here.
    Replay& replay = recorder_->replay();
    replay.stage_name = context_.stage_name;
    if (context_.stage_name.empty()) {
        // Every random city is new: its last clear is kept, not a best.
        save_replay_file(random_city_replay_path(), replay);
        return;
    }
    // A slower or equal run updates the progress record only. Its replay and time are not kept.
    if (!is_new_best_) return;
    const std::string key = get_progress_key();
    replay.stage_folder = get_stage_folder();
    context_.save_data->set<int>(best_time_key(key).c_str(), get_run_time());
    save_replay_file(replay_file_path(key), replay);
}

void GamePlay::follow_replay(std::string& next_scene) {
    const Replay& replay = playback_->replay();
    bool on_track;
    if (is_goal_) {
        on_track = playback_->is_recorded_goal(goal_frame_, goal_position_, get_run_time());
    } else {
        // Also off track once the recorded goal frame is reached without touching the goal.
        on_track = frame_ < replay.goal_frame && playback_->is_on_track(frame_, player_->position_);
    }
    if (on_track) return;
    replay_notice_ = off_run_notice(context_.stage_name, format_run_time(get_run_time()));
    replay_stopped_ = true;
    next_scene = "stage_select";
}

void GamePlay::run_death_sequence() {
    camera_->rotation_target_.z = 90.0f;
    brightness_ = approach(brightness_, -0.4f, 0.01f);
    // A retry needs the roll to have fully reached 90 and a fresh press of a_.
    if (camera_->rotation_.z != camera_->rotation_target_.z || !Input::is_pressed(context_.input->a_)) return;

    // The retry: the view stands up again and everything but the goal and the
    // stage map starts over.
    camera_->rotation_ = vector3();
    camera_->rotation_target_ = vector3();
    camera_->rotation_speed_ = 0.1f;
    // restart_player leaves frame_ running, so retries count toward the run time. The goal and
    // stage map stay as they are.
    player_->restart_player();
    for (ActiveObject* object : *context_.active_object_set) object->restart();
    camera_->fov_ = camera_->fov_target_ = camera_->default_fov_;
    brightness_ = 1.0f;
}

void GamePlay::place_camera() {
    Camera& camera = *camera_;
    // The flag is consumed, so each bump tips the view once and it then eases back as the controls
    // set the pitch.
    if (player_->hit_wall_) {
        // Bumping into a wall tips the view down.
        player_->hit_wall_ = false;
        camera.rotation_target_.x = 60.0f;
    }
    camera.position_ = player_->position_ + vector3(0.0f, player_->eye_height_, 0.0f);
    camera.update();
    // While scoped, this overrides the camera's own 2 to 100 range with 1 to 50.
    if (player_->action_mode_ == Player::scope) camera.set_fov(clamp_to(camera.fov_, 1.0f, 50.0f));
    if (!is_goal_ && player_->action_mode_ == Player::rocket) {
        // The rocket shakes the eye, not the point looked at.
        camera.position_.x += random_number() / 32767.0f * 0.02f - 0.01f;
        camera.position_.y += random_number() / 32767.0f * 0.02f - 0.01f;
        camera.position_.z += random_number() / 32767.0f * 0.02f - 0.01f;
    }
}

}  // namespace pinwheel
