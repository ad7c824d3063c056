/*
 * Plays a parsed script into the running game one step at a time, before each frame. before_frame
 * works in a fixed order: it ends the frame being measured, releases one-frame presses, counts
 * down skipped frames, closes a finished measurement, and checks a pending "until" wait; only then
 * does run_commands carry out lines until one lets frames pass. Lines act through the platform's
 * autoplay input calls, or by setting scene fields and settings as the game's own screens do.
 * waiting_until_ and measuring_ point into commands_, which is never changed after construction.
 * Any failure records "line N: why" and finishes, which closes the window and stops every later
 * step.
 */
#include "Driver.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <fstream>
#include <sstream>
#include <system_error>

#include "base/Random.h"
#include "game/GameMain.h"
#include "game/ReplayRequest.h"
#include "game/Scene.h"
#include "input/Input.h"
#include "ghost/GhostRace.h"
#include "platform/process.h"
#include "play/Camera.h"
#include "play/GamePlay.h"
#include "play/Player.h"
#include "replay/Replay.h"
#include "scenes/editor/EditorScene.h"
#include "scenes/game_play/GamePlayScene.h"
#include "scenes/stage_select/StageSelectScene.h"
#include "scenes/story/StoryTextScene.h"
#include "scenes/title/TitleScene.h"
#include "settings/Config.h"
#include "settings/SettingDefaults.h"

namespace autoplay {

namespace {

pinwheel::GameMain* game() { return pinwheel::GameMain::get_instance(); }

// Null unless the current scene is the editor.
pinwheel::EditorScene* editor() { return dynamic_cast<pinwheel::EditorScene*>(game()->scene_); }

// The stage being played or watched, if that is the current scene, or
// test-played in the editor.
const pinwheel::GamePlay* game_play() {
    // In the editor the answer is always its trial, and the scene itself is never cast.
    if (pinwheel::EditorScene* editing = editor()) return editing->trial();
    return dynamic_cast<const pinwheel::GamePlay*>(game()->scene_);
}

// A missing word gives `otherwise`; std::stof throws on a word that is not a number.
float number(const std::vector<std::string>& words, size_t i, float otherwise = 0.0f) {
    return i < words.size() ? std::stof(words[i]) : otherwise;
}
// The value passes through a float, so "3.7" gives 3 and whole numbers above 2^24 may round.
int whole(const std::vector<std::string>& words, size_t i, int otherwise = 0) {
    return static_cast<int>(number(words, i, static_cast<float>(otherwise)));
}

// A float as it is, to the bit, so that a test may compare runs exactly.
std::string exact(float value) {
    char text[32];
    // Nine significant digits are enough to bring any float back to the same bits.
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// The title's and the story's moving parts after the last frame, and of the
// last picture the frame it followed, the parts as it showed them and its blend.
std::string front_end_motion() {
    const pinwheel::Scene* scene = game()->scene_;
    if (const auto* title = dynamic_cast<const pinwheel::TitleScene*>(scene)) {
        const auto parts = [](const pinwheel::TitleIntro& intro) {
            return " zoom " + exact(intro.zoom_) + " flash " + exact(intro.flash_);
        };
        return " frame " + std::to_string(title->frames_) + parts(title->intro_) + " picture " +
               std::to_string(title->drawn_frame_) + parts(title->drawn_intro_) + " blend " +
               exact(title->drawn_blend_);
    }
    if (const auto* story = dynamic_cast<const pinwheel::StoryTextScene*>(scene)) {
        const auto parts = [](const pinwheel::StoryScroll& scroll) {
            return " text-y " + exact(scroll.text_y_) + " background " + exact(scroll.background_scale_);
        };
        return " frame " + std::to_string(story->frames_) + parts(story->scroll_) + " picture " +
               std::to_string(story->drawn_frame_) + parts(story->drawn_scroll_) + " blend " +
               exact(story->drawn_blend_);
    }
    // Empty for any other scene, so write_report can append the result without checking.
    return "";
}

// The editor's camera after its last step, and of the last picture the step
// it followed, the camera's pose in it and its blend; exact to the bit.
std::string editor_motion(const pinwheel::EditorScene& editing) {
    const auto pose = [](const pinwheel::FreeCameraPose& p) {
        return exact(p.position.x) + " " + exact(p.position.y) + " " + exact(p.position.z) + " " + exact(p.yaw) +
               " " + exact(p.pitch);
    };
    return " step " + std::to_string(editing.steps()) + " view " + pose(editing.camera().pose()) + " picture " +
           std::to_string(editing.drawn_step()) + " " + pose(editing.drawn_pose()) + " blend " +
           exact(editing.drawn_blend());
}

std::optional<pinwheel::StageItem> item_named(const std::string& name) {
    using pinwheel::StageItem;
    // Item names are the stage file's item keys. A name that matches none gives nullopt, and
    // run_edit then fails the script.
    for (StageItem item : {StageItem::enemy, StageItem::balloon, StageItem::rocket, StageItem::umbrella,
                           StageItem::medal, StageItem::poison}) {
        if (name == pinwheel::stage_line_key(pinwheel::StageLineKind::item, item)) return item;
    }
    return std::nullopt;
}

// The scale the next 3-D picture is drawn at, in percent a side.
int scale_percent() { return static_cast<int>(std::lround(game()->get_render_scale() * 100.0f)); }

}  // namespace

void Driver::before_frame() {
    if (finished_) return;
    // The frame that just ended is timed first, so skipped frames and the last measured frame are
    // counted too.
    if (measurement_) measurement_->frame_ended(scale_percent());
    // A click or pad press made before the previous frame is released here, so it stays down for
    // exactly one frame.
    if (button_to_release_) {
        platform::autoplay::set_key(button_to_release_, false);
        button_to_release_ = 0;
    }
    if (pad_to_release_) {
        platform::autoplay::set_pad_button(pad_to_release_, pad_button_to_release_, false);
        pad_to_release_ = 0;
    }
    // While frames are being skipped, no wait is checked and no line runs.
    if (frames_to_skip_ > 0) {
        --frames_to_skip_;
        return;
    }
    // "measure 100" sets 99 frames to skip. frame_ended runs before each of those 99 steps and
    // again here, so 100 frames are timed before the report.
    if (measuring_) {
        end_measurement();
        if (finished_) return;
    }
    // The until line's own frame counts as 1. With a limit of 3, the wait is checked before the
    // following frames 2, 3 and 4, and it fails at the fourth check.
    if (waiting_until_) {
        if (!has_come(*waiting_until_)) {
            if (frames_waited_ >= waiting_until_->a) {
                fail(*waiting_until_, describe_wait(*waiting_until_) + " not reached within " +
                                          std::to_string(waiting_until_->a) + " frames (now in \"" +
                                          game()->get_scene_name() + "\")");
                return;
            }
            ++frames_waited_;
            return;
        }
        // Once the wait is over, the next lines run in this same step.
        waiting_until_ = nullptr;
    }
    run_commands();
}

void Driver::run_commands() {
    // Lines that let no frame pass run together in one step. Reaching the end of the script
    // finishes the run normally, with no failure.
    while (next_ < commands_.size()) {
        const Command& command = commands_[next_++];
        switch (command.kind) {
            case Command::Kind::frames:
                // "frames 0" lets no frame pass, so the next line runs at once.
                if (command.a == 0) break;
                // For example, "frames 5" runs here before frame 1 and skips frames 2 to 5, so the
                // next line runs before frame 6.
                frames_to_skip_ = command.a - 1;  // this frame is the first of them
                return;
            case Command::Kind::measure:
                measuring_ = &command;
                // The clocks start now, at the scale the coming frame draws at.
                measurement_ = std::make_unique<Measurement>(scale_percent());
                frames_to_skip_ = command.a - 1;
                return;
            case Command::Kind::key:
                platform::autoplay::set_key(command.virtual_key, command.down);
                break;
            case Command::Kind::click:
                // Returning lets this frame see the key down; before_frame releases it next time.
                platform::autoplay::set_key(command.virtual_key, true);
                button_to_release_ = command.virtual_key;
                return;
            case Command::Kind::move:
                platform::autoplay::move_mouse(command.a, command.b);
                break;
            case Command::Kind::cursor:
                if (command.c > 0) {
                    // The glide takes c frames, given in microseconds, in 64 bits so that long
                    // glides do not overflow.
                    platform::autoplay::glide_cursor(command.a, command.b,
                                                     std::int64_t{command.c} * platform::autoplay::frame_interval_ms * 1000);
                } else {
                    platform::autoplay::set_cursor(command.a, command.b);
                }
                break;
            case Command::Kind::wheel:
                platform::autoplay::post_wheel(command.a);
                break;
            case Command::Kind::focus:
                platform::autoplay::set_focus(command.down);
                break;
            case Command::Kind::shot:
                // False means take_shot has already failed the script, so nothing more runs.
                if (!take_shot(command)) return;
                break;
            case Command::Kind::expect_scene: {
                std::string scene = game()->get_scene_name();
                if (scene != command.text) {
                    fail(command, "expected scene \"" + command.text + "\", found \"" + scene + "\"");
                    return;
                }
                break;
            }
            case Command::Kind::expect_file: {
                // Read as it is on disk now, not as the game will leave it at exit.
                std::ifstream file(command.file, std::ios::binary);
                std::ostringstream content;
                content << file.rdbuf();
                // A file that cannot be opened fails as if the text were missing.
                if (!file || content.str().find(command.text) == std::string::npos) {
                    fail(command, "\"" + command.text + "\" not in \"" + command.file + "\"");
                    return;
                }
                break;
            }
            case Command::Kind::until_scene:
            case Command::Kind::until_goal:
                // A condition that holds already costs no frame; a limit of 0 fails at once rather
                // than waiting.
                if (has_come(command)) break;
                if (command.a == 0) {
                    fail(command, describe_wait(command) + " not reached within 0 frames");
                    return;
                }
                waiting_until_ = &command;
                // Counts this frame as the first one waited.
                frames_waited_ = 1;
                return;
            case Command::Kind::play: {
                // As if the stage select had chosen the stage: the switch
                // happens at the end of this frame.
                pinwheel::Scene* scene = game()->scene_;
                scene->stage_name_ = command.text;
                scene->next_scene_ = "game_play";
                break;
            }
            case Command::Kind::city_drawing:
                // A static switch, so it holds for every stage played after it.
                pinwheel::GamePlayScene::draw_city_piece_by_piece_ = command.down;
                break;
            case Command::Kind::ghost:
                // The options screen's switch: read when the next stage starts.
                game()->config_->set<int>(settings::ghost.key, command.down ? 1 : 0);
                break;
            case Command::Kind::display:
                break;  // set before the game started
            case Command::Kind::vsync:
                // The Display tab's switch, in effect at once.
                game()->config_->set<int>(settings::vertical_sync.key, command.down ? 1 : 0);
                // Settings are written before pacing is applied, because applying reads the
                // config.
                game()->apply_frame_pacing();
                break;
            case Command::Kind::frame_rate_cap:
                game()->config_->set<int>(settings::frame_rate_cap.key, command.a);
                game()->apply_frame_pacing();
                break;
            case Command::Kind::render_scale:
                game()->config_->set<int>(settings::render_scale.key, command.a);
                // The new scale shows in scale_percent, which the measurement records for the next
                // frame.
                game()->apply_render_scale();
                break;
            case Command::Kind::work_time:
                platform::autoplay::set_real_work_time(command.down);
                break;
            case Command::Kind::replay: {
                // As if the stage select's play button had been pressed; a
                // replay that cannot be shown opens the stage select with why.
                pinwheel::Scene& scene = *game()->scene_;
                const pinwheel::Message notice =
                    pinwheel::request_replay(game(), scene, in_starting_folder(command.text));
                if (!notice.empty()) {
                    game()->notice_ = notice;
                    scene.next_scene_ = "stage_select";
                }
                break;
            }
            case Command::Kind::editor: {
                // As if the stage select's "New stage" or "Edit" had been chosen.
                pinwheel::Scene* scene = game()->scene_;
                scene->stage_name_ = command.text;
                scene->next_scene_ = "editor";
                break;
            }
            case Command::Kind::edit:
                // On false the script has already failed and finished, as with report,
                // report_pointer and pad below.
                if (!run_edit(command)) return;
                break;
            case Command::Kind::seed:
                pinwheel::seed_random(static_cast<unsigned>(command.a));
                break;
            case Command::Kind::report:
                if (!write_report(command)) return;
                break;
            case Command::Kind::report_pointer:
                if (!write_pointer_report(command)) return;
                break;
            case Command::Kind::pad:
                if (!drive_pad(command)) return;
                // A press, like a click, lets its frame pass.
                if (command.pad_action == Command::PadAction::press) return;
                break;
            case Command::Kind::quit:
                // Lines after quit never run.
                finish();
                return;
        }
    }
    finish();
}

void Driver::end_measurement() {
    // The report divides by the frame count the script asked for, and is flushed so it appears in
    // order with other output.
    std::printf("%s\n", measurement_->report(measuring_->a).c_str());
    std::fflush(stdout);
    if (!measuring_->file.empty() && !measurement_->write_frames(measuring_->file)) {
        const Command& command = *measuring_;
        // The command is a reference into commands_, so it stays valid after the measurement state
        // is cleared; fail then finishes the run.
        measuring_ = nullptr;
        measurement_.reset();
        fail(command, "cannot write \"" + command.file + "\"");
        return;
    }
    measuring_ = nullptr;
    measurement_.reset();
}

bool Driver::has_come(const Command& command) const {
    // The goal counts only while a stage or an editor trial is running.
    if (command.kind == Command::Kind::until_goal) return game_play() && game_play()->is_goal_;
    return game()->get_scene_name() == command.text;
}

std::string Driver::describe_wait(const Command& command) const {
    if (command.kind == Command::Kind::until_goal) return "the goal";
    return "scene \"" + command.text + "\"";
}

bool Driver::write_report(const Command& command) {
    // One line of what a test may compare between runs: the scene, and in a
    // stage the frame, the run's time and where the player touched the goal
    // (or stands, before the goal) and, while it is in the stage, where the
    // ghost stands; on the stage select its notice.
    std::string line = "scene " + game()->get_scene_name();
    if (const pinwheel::GamePlay* play = game_play()) {
        // After the goal the recorded touching point is reported, so later frames do not move it.
        const vector3& p = play->goal_frame_ ? play->goal_position_ : play->player_->position_;
        line += " frame " + std::to_string(play->frame_) + " goal " + std::to_string(play->goal_frame_) + " time " +
                std::to_string(play->get_run_time()) + " position " + pinwheel::position_text(p);
        const auto* scene = dynamic_cast<const pinwheel::GamePlayScene*>(play);
        // Only a played stage has a ghost race; an editor trial reports no ghost and no picture
        // fields.
        const pinwheel::GhostRace* race = scene ? scene->ghost_race() : nullptr;
        if (race && race->is_shown(play->frame_)) line += " ghost " + pinwheel::position_text(race->run().position());
        // The rules' eye, and of the last picture drawn the step it followed,
        // its eye and its blend.
        if (scene) {
            char blend[32];
            std::snprintf(blend, sizeof blend, "%.4f", scene->drawn_blend());
            line += " eye " + pinwheel::position_text(play->camera_->position_) + " picture " +
                    std::to_string(scene->drawn_frame()) + " " + pinwheel::position_text(scene->drawn_eye()) +
                    " blend " + blend + " scale " + std::to_string(std::lround(game()->get_render_scale() * 100.0f));
        }
    }
    if (pinwheel::EditorScene* editing = editor()) {
        line += " " + editing->describe();
        if (!editing->is_testing()) line += editor_motion(*editing);
    }
    line += front_end_motion();
    if (const auto* select = dynamic_cast<const pinwheel::StageSelectScene*>(game()->scene_)) {
        std::string notice = select->notice_.english;
        for (char& c : notice) {
            // Newlines become spaces so that the report stays one line.
            if (c == '\n') c = ' ';
        }
        if (!notice.empty()) line += " notice " + notice;
    }
    // Each report appends a line. A file that cannot be opened shows up as a failed write.
    std::ofstream file(in_starting_folder(command.text), std::ios::app);
    if (!(file << line << "\n")) {
        fail(command, "cannot write \"" + command.text + "\"");
        return false;
    }
    return true;
}

bool Driver::write_pointer_report(const Command& command) {
    // Where the last step read the pointer, and where the last picture drew it.
    const Input* input = game()->input_;
    // The step's pointer comes from the input state and the picture's pointer from the game, and
    // the two can differ.
    const POINT drawn = game()->drawn_pointer_;
    std::ofstream file(in_starting_folder(command.text), std::ios::app);
    if (!(file << "pointer " << input->mouse_client_x_ << " " << input->mouse_client_y_ << " picture " << drawn.x << " "
               << drawn.y << "\n")) {
        fail(command, "cannot write \"" + command.text + "\"");
        return false;
    }
    return true;
}

bool Driver::run_edit(const Command& command) {
    pinwheel::EditorScene* editing = editor();
    if (!editing) {
        fail(command, "not in the editor (in \"" + game()->get_scene_name() + "\")");
        return false;
    }
    const std::string& what = command.text;
    const std::vector<std::string>& w = command.words;
    // A word that names no action leaves this true, so it passes doing nothing.
    bool done = true;  // false: the command found nothing to act on
    if (what == "place") {
        editing->place_piece(w[0], whole(w, 1), whole(w, 2), whole(w, 3));
    } else if (what == "item") {
        const std::optional<pinwheel::StageItem> item = item_named(w[0]);
        if (!item) {
            fail(command, "no item \"" + w[0] + "\"");
            return false;
        }
        editing->place_item(*item, number(w, 1), number(w, 2), number(w, 3), number(w, 4));
    } else if (what == "start") {
        editing->set_start(number(w, 0), number(w, 1), number(w, 2), number(w, 3));
    } else if (what == "goal") {
        editing->set_goal(number(w, 0), number(w, 1), number(w, 2));
    } else if (what == "pick") {
        // Actions that answer with a bool fail the script when they find nothing at the given
        // place.
        done = editing->pick_up_at(whole(w, 0), whole(w, 1));
    } else if (what == "move") {
        done = editing->move_at(whole(w, 0), whole(w, 1), whole(w, 2), whole(w, 3));
    } else if (what == "turn") {
        done = editing->turn_at(whole(w, 0), whole(w, 1), whole(w, 2));
    } else if (what == "colour") {
        done = editing->recolour_at(whole(w, 0), whole(w, 1), {number(w, 2), number(w, 3), number(w, 4)});
    } else if (what == "sky") {
        editing->set_sky(w[0], w.size() > 1 ? w[1] : "");
    } else if (what == "music") {
        editing->set_music(w[0]);
    } else if (what == "ambient") {
        editing->set_ambient(number(w, 0), number(w, 1), number(w, 2));
    } else if (what == "lens") {
        editing->set_lens(w[0] == "none" ? "" : w[0]);
    } else if (what == "undo" || what == "redo") {
        // Repeats once unless a count is given, so "undo 3" undoes three times.
        for (int i = 0; i < whole(w, 0, 1); ++i) what == "undo" ? editing->undo() : editing->redo();
    } else if (what == "test") {
        editing->start_test(!w.empty() && w[0] == "cursor");
        // Succeeds only if the trial actually started.
        done = editing->is_testing();
    } else if (what == "save") {
        editing->save(w.empty() ? "" : w[0]);
    } else if (what == "camera") {
        editing->place_camera(vector3(number(w, 0), number(w, 1), number(w, 2)), number(w, 3), number(w, 4));
    } else if (what == "tool") {
        done = editing->choose_tool(w[0]);
        // An optional second word sets the cursor's turn after the tool is chosen.
        if (w.size() > 1) editing->set_cursor_turn(whole(w, 1));
    } else if (what == "select") {
        editing->select(whole(w, 0), whole(w, 1), whole(w, 2), whole(w, 3));
    } else if (what == "copy") {
        done = editing->copy_selection();
    } else if (what == "paste") {
        done = editing->paste_at(whole(w, 0), whole(w, 1));
    } else if (what == "help") {
        editing->show_help(w[0] == "on");
    }
    if (!done) {
        // The editor's own message says why nothing was done.
        fail(command, "edit " + what + ": nothing to act on (" + editing->message().english + ")");
        return false;
    }
    return true;
}

bool Driver::drive_pad(const Command& command) {
    namespace harness = platform::autoplay;
    std::string why;
    if (command.pad_action == Command::PadAction::attach) {
        // Any kind other than "joystick" or "playstation" attaches a standard pad.
        const harness::VirtualPadKind kind = command.pad_kind == "joystick"      ? harness::VirtualPadKind::joystick
                                             : command.pad_kind == "playstation" ? harness::VirtualPadKind::playstation
                                                                                 : harness::VirtualPadKind::standard;
        int number = 0;
        why = harness::attach_pad(kind, command.rumble, number);
    } else {
        // Pad 0 in the script means the pad plugged in last, and fails when there is none.
        const int pad = command.pad ? command.pad : harness::last_pad();
        if (!pad) {
            why = "no virtual pad is plugged in";
        } else if (command.pad_action == Command::PadAction::detach) {
            why = harness::detach_pad(pad);
        } else if (command.pad_action == Command::PadAction::axis) {
            why = harness::set_pad_axis(pad, command.name, command.a);
        } else {
            // A press always pushes the button down, and it is released before the next frame; a
            // plain button line follows its own down flag.
            const bool down = command.pad_action == Command::PadAction::press || command.down;
            why = harness::set_pad_button(pad, command.name, down);
            if (why.empty() && command.pad_action == Command::PadAction::press) {
                pad_to_release_ = pad;
                pad_button_to_release_ = command.name;
            }
        }
    }
    if (why.empty()) return true;
    fail(command, why);
    return false;
}

Driver::Driver(std::vector<Command> commands) : commands_(std::move(commands)) {
    // Shots read presented pictures, which the device then keeps; without
    // them nothing is kept, so that measured frames cost what the game's do.
    const bool takes_shots = std::any_of(commands_.begin(), commands_.end(),
                                         [](const Command& command) { return command.kind == Command::Kind::shot; });
    // Turns keeping on or off once for the whole run, before any frame.
    platform::keep_presented_pictures(takes_shots);
}

std::string Driver::in_starting_folder(const std::string& file) const {
    // std::filesystem's "/" lets an absolute file name replace the folder.
    return (std::filesystem::path(platform::starting_folder()) / file).string();
}

bool Driver::take_shot(const Command& command) {
    platform::Picture picture;
    // Fails when no picture has been presented yet to read back.
    if (!platform::read_back_buffer(picture)) {
        fail(command, "no presented picture to save in \"" + command.text + "\"");
        return false;
    }
    // Written as RGBA, 4 bytes a pixel with rows of width × 4 bytes, into a file found from the
    // starting folder.
    if (!stbi_write_png(in_starting_folder(command.text).c_str(), picture.width, picture.height, 4, picture.rgba.data(),
                        picture.width * 4)) {
        fail(command, "cannot write \"" + command.text + "\"");
        return false;
    }
    return true;
}

void Driver::fail(const Command& command, const std::string& why) {
    // The script's line number leads the reason, and main reads it through failure().
    failure_ = "line " + std::to_string(command.line) + ": " + why;
    finish();
}

void Driver::finish() {
    finished_ = true;
    // finished_ makes every later before_frame return at once.
    platform::autoplay::close_window();
}

}  // namespace autoplay
