/*
 * Runs the stage editor as a scene, wrapping a StageEditor whose history version number keys three
 * lazy caches: the occupancy map, the problems list and a live GamePlayScene preview, each rebuilt
 * only when its stored version differs. Commands that move, turn or paste pieces apply the edit
 * first, rebuild the map, and undo the edit if a piece would no longer be placed. Each frame,
 * update hands control to a running test play, to the save-name prompt, or to editing, in that
 * order. A test play replaces the preview while it runs because both share the game's object sets,
 * and clearing it from the start marks the current content as cleared for saving.
 */
#include "scenes/editor/EditorScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/Exception.h"
#include "game/GameMain.h"
#include "graphics/Direct3D9.h"
#include "graphics/Direct3D9TextureManager.h"
#include "input/Input.h"
#include "play/ActiveObject.h"
#include "play/Camera.h"
#include "play/Goal.h"
#include "play/Player.h"
#include "scenes/editor/EditorTexts.h"
#include "scenes/game_play/GamePlayScene.h"
#include "stage_editing/StageChoices.h"
#include "stage_editing/StageLines.h"
#include "stage_editing/StageOpening.h"
#include "stage_editing/StageProblems.h"
#include "stage_editing/StageSaving.h"
#include "world/GridData.h"
#include "world/GridDataManager.h"
#include "world/GridObject.h"

namespace pinwheel {

namespace {

// How long a message stays on screen, in frames of 15 ms.
constexpr int message_time = 400;

// The colours C goes round.
constexpr std::array<float, 3> piece_colours[] = {
    {1.0f, 1.0f, 1.0f}, {1.0f, 0.6f, 0.6f}, {0.6f, 1.0f, 0.6f}, {0.6f, 0.7f, 1.0f},
    {1.0f, 0.9f, 0.5f}, {0.8f, 0.6f, 1.0f}, {0.5f, 0.5f, 0.5f},
};

// The light F8 goes round: white, warm, cool, evening, night.
constexpr std::array<float, 3> ambient_lights[] = {
    {1.0f, 1.0f, 1.0f}, {1.0f, 0.97f, 0.92f}, {0.85f, 0.9f, 1.0f}, {1.0f, 0.8f, 0.6f}, {0.55f, 0.6f, 0.75f},
};

}  // namespace

// The tool palette is built from the piece names before the stage is opened, so the tools exist
// before any frame reads tool_.
EditorScene::EditorScene(GameMain* game_main, const std::string& stage_name) : Scene(game_main) {
    tools_ = editor_tools(piece_names());
    open(stage_name);
}

EditorScene::~EditorScene() = default;

// Replaces the whole editor with the opened stage; a failure message is shown, but editing goes on
// with whatever stage came back. Without a start line the camera keeps its pose, and cut() still
// runs.
void EditorScene::open(const std::string& stage_name) {
    OpenedStage opened = open_stage_for_editing(stage_name);
    editor_ = StageEditor(std::move(opened.stage));
    edited_name_ = opened.name;
    if (!opened.failure.empty()) say(opened.failure);
    // The camera behind and above the start, looking the way the player does.
    if (const auto start = editor_.last_line_of(StageLineKind::start)) {
        std::array<float, 3> place{};
        place_of(editor_.stage().lines[*start], place);
        camera_.position_ = vector3(place[0], place[1] + 12.0f, place[2] - 18.0f);
        camera_.pitch_ = 30.0f;
    }
    camera_.cut();
}

// Releases the pictures, then closes whichever of the test play and the preview exist.
void EditorScene::close() {
    pictures_.reset();
    if (trial_) trial_->close();
    if (view_) view_->close();
}

template <class Command>
bool EditorScene::guarded(Command command) {
    try {
        command();
        return true;
    } catch (const common::exception<std::string>& failure) {
        say_failure(failure.value_);
    } catch (const common::exception<long>& failure) {
        say_failure("failure " + std::to_string(failure.value_) + " in " + failure.file_);
    }
    return false;
}

// Every call, even with an empty message, restarts the 400-frame countdown (about 6 s at 15 ms a
// frame); only non-empty messages are also printed to stderr.
void EditorScene::say(const Message& message) {
    message_ = message;
    message_frames_ = message_time;
    if (!message.empty()) std::fprintf(stderr, "pinwheel: editor: %s\n", message.english.c_str());
}

// The same text serves as both the English and the second-language line.
void EditorScene::say_failure(const std::string& english) { say(Message{english, english}); }

// --- The commands ----------------------------------------------------------

void EditorScene::place_piece(const std::string& name, int x, int z, int turn) {
    // The map is brought up to date first so both checks below see the current stage.
    refresh_occupancy();
    guarded([&] {
        // Thrown inside guarded so it is reported like any other failure; a refused placement
        // below returns normally instead.
        if (!occupancy_.find_piece(name)) throw common::exception<std::string>("EditorScene", 0, "no piece \"" + name + "\"");
        if (!occupancy_.would_place(name, x, z, turn)) {
            say({"The game would not place " + name + " there: it overlaps or leaves the field.",
                 "\x82\xBB\x82\xB1\x82\xC9\x82\xCD\x92\x75\x82\xAF\x82\xDC\x82\xB9\x82\xF1"});  // そこには置けません
            return;
        }
        // Read before the edit changes the version: only a map that was current can take the new
        // line alone, otherwise the next refresh_occupancy rebuilds it whole.
        const bool current = occupancy_version_ == editor_.history().version();
        editor_.place_piece(name, x, 0, z, turn);
        // A piece put last is stamped on its own: the map need not be made again.
        if (current) {
            occupancy_.add_last_line(editor_.stage());
            occupancy_version_ = editor_.history().version();
        }
    });
}

void EditorScene::place_item(StageItem item, float x, float y, float z, float heading) {
    editor_.place_item(item, x, y, z, heading);
}

void EditorScene::set_start(float x, float y, float z, float pitch) { editor_.set_start(x, y, z, pitch); }

void EditorScene::set_goal(float x, float y, float z) { editor_.set_goal(x, y, z); }

// Returns the line standing in cell (x, z), or nothing.
std::optional<std::size_t> EditorScene::line_at(int x, int z) {
    // Items, the start and the goal first: they stand on pieces.
    const auto& lines = editor_.stage().lines;
    // Searched from the back, so among several items, starts or goals in one cell the one added
    // last is found.
    for (std::size_t i = lines.size(); i-- > 0;) {
        const StageLine& line = lines[i];
        if (line.kind != StageLineKind::item && line.kind != StageLineKind::start && line.kind != StageLineKind::goal)
            continue;
        std::array<float, 3> place{};
        place_of(line, place);
        // Positions are truncated to whole cells; e.g. an item at (3.5, 7.5) is found at cell (3,
        // 7).
        if (static_cast<int>(place[0]) == x && static_cast<int>(place[2]) == z) return i;
    }
    refresh_occupancy();
    // Only when no item, start or goal stands there is the occupancy map asked for a piece.
    return occupancy_.piece_at(editor_.stage(), x, z);
}

bool EditorScene::pick_up_at(int x, int z) {
    const auto index = line_at(x, z);
    // Returns false and changes nothing when the cell is empty.
    if (!index) return false;
    editor_.pick_up(*index);
    return true;
}

// Moves the line found at cell (x, z) by the cell difference to (to_x, to_z); returns false when
// nothing is there or a moved piece would not fit.
bool EditorScene::move_at(int x, int z, int to_x, int to_z) {
    const auto index = line_at(x, z);
    if (!index) return false;
    const StageLine& line = editor_.stage().lines[*index];
    std::array<float, 3> place{};
    place_of(line, place);
    if (line.kind != StageLineKind::piece) {
        // Within its cell it keeps where it stood.
        editor_.move(*index, place[0] + static_cast<float>(to_x - x), place[1], place[2] + static_cast<float>(to_z - z));
        return true;
    }
    // A piece is moved by its corner, as far as the cell it was taken by.
    refresh_occupancy();
    // The number of pieces the map could not place before the move; a larger count afterwards
    // means the move pushed a piece out.
    const int skipped = occupancy_.skipped_count();
    editor_.move(*index, place[0] + static_cast<float>(to_x - x), place[1], place[2] + static_cast<float>(to_z - z));
    // The move changed the version, so this rebuilds the map with the piece in its new place.
    refresh_occupancy();
    if (occupancy_.skipped_count() > skipped || !occupancy_.is_placed(*index)) {
        // The editor's own undo is used, so moving_ is kept; the map goes stale and is rebuilt on
        // its next refresh.
        editor_.undo();
        say({"The piece would overlap there: not moved.",
             "\x82\xBB\x82\xB1\x82\xC9\x82\xCD\x93\xAE\x82\xA9\x82\xB9\x82\xDC\x82\xB9\x82\xF1"});  // そこには動かせません
        return false;
    }
    return true;
}

// turn is an absolute angle, not a step. Every kind of line is turned, but only pieces are checked
// for overlap afterwards and taken back when they no longer fit.
bool EditorScene::turn_at(int x, int z, int turn) {
    const auto index = line_at(x, z);
    if (!index) return false;
    refresh_occupancy();
    const int skipped = occupancy_.skipped_count();
    editor_.turn(*index, static_cast<float>(turn));
    if (editor_.stage().lines[*index].kind == StageLineKind::piece) {
        refresh_occupancy();
        if (occupancy_.skipped_count() > skipped || !occupancy_.is_placed(*index)) {
            editor_.undo();
            say({"The piece would overlap turned so: not turned.",
                 "\x82\xBB\x82\xA4\x82\xCD\x89\xF1\x82\xB9\x82\xDC\x82\xB9\x82\xF1"});  // そうは回せません
            return false;
        }
    }
    return true;
}

// Only pieces take a colour; items, starts and goals leave the stage unchanged and give false.
bool EditorScene::recolour_at(int x, int z, const std::array<float, 3>& colour) {
    const auto index = line_at(x, z);
    if (!index || editor_.stage().lines[*index].kind != StageLineKind::piece) return false;
    editor_.recolour(*index, colour);
    return true;
}

void EditorScene::set_sky(const std::string& name, const std::string& extension) { editor_.set_sky(name, extension); }
void EditorScene::set_music(const std::string& name) { editor_.set_music(name); }
void EditorScene::set_ambient(float r, float g, float b) { editor_.set_ambient(r, g, b); }
void EditorScene::set_lens(const std::string& name) { editor_.set_lens(name); }

void EditorScene::undo() {
    // A pending move is dropped because undoing can change which line an index refers to.
    moving_.reset();
    // Undoing a placement takes its piece off the map alone; anything else
    // has the map made again in the next frame.
    const bool current = occupancy_version_ == editor_.history().version();
    // Both facts are read before editor_.undo() changes the version; if taking the line off the
    // map fails, the map is left stale and rebuilt in full later.
    const bool last_line = editor_.history().undo_removes_last_line();
    if (editor_.undo()) {
        if (current && last_line && occupancy_.take_back_last_line()) {
            occupancy_version_ = editor_.history().version();
        }
        return;
    }
    say({"Nothing to undo.", "\x96\xDF\x82\xB7\x82\xE0\x82\xCC\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1"});  // 戻すものがありません
}

void EditorScene::redo() {
    // As in undo: the move is dropped, and a redone placement is stamped onto a current map alone.
    moving_.reset();
    const bool current = occupancy_version_ == editor_.history().version();
    const bool last_line = editor_.history().redo_adds_last_line();
    if (editor_.redo()) {
        if (current && last_line) {
            occupancy_.add_last_line(editor_.stage());
            occupancy_version_ = editor_.history().version();
        }
        return;
    }
    say({"Nothing to redo.", "\x82\xE2\x82\xE8\x92\xBC\x82\xB7\x82\xE0\x82\xCC\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1"});  // やり直すものがありません
}

// A second press clears both corners. The far corner is set only by select, so after B alone the
// cursor is the other corner.
void EditorScene::mark_corner() {
    if (corner_) {
        corner_.reset();
        far_corner_.reset();
        return;
    }
    // With no cell under the cursor nothing is marked.
    if (cursor_) corner_ = std::array<int, 2>{cursor_->x, cursor_->z};
}

void EditorScene::select(int x1, int z1, int x2, int z2) {
    corner_ = std::array<int, 2>{x1, z1};
    far_corner_ = std::array<int, 2>{x2, z2};
}

// Gives the marked rectangle, the cursor taking the far corner's place while only one corner is
// marked; nothing when no corner is marked or the cursor is off the field.
std::optional<CellRectangle> EditorScene::selection() {
    if (!corner_) return std::nullopt;
    if (far_corner_) return CellRectangle((*corner_)[0], (*corner_)[1], (*far_corner_)[0], (*far_corner_)[1]);
    if (!cursor_) return std::nullopt;
    return CellRectangle((*corner_)[0], (*corner_)[1], cursor_->x, cursor_->z);
}

bool EditorScene::copy_selection() {
    const std::optional<CellRectangle> chosen = selection();
    // With no selection an empty clipboard stands in, which falls into the nothing-to-copy
    // message.
    StageClipboard copied = chosen ? copy_of(editor_.stage(), *chosen) : StageClipboard{};
    if (copied.empty()) {
        say({"Nothing to copy: mark a corner (B) and take the cursor over pieces.",
             "\x83\x52\x83\x73\x81\x5B\x82\xB7\x82\xE9\x82\xE0\x82\xCC\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1"});  // コピーするものがありません
        return false;
    }
    say({std::to_string(copied.lines.size()) + " copied: Ctrl+V pastes at the cursor.",
         std::to_string(copied.lines.size()) + "\x8C\xC2\x83\x52\x83\x73\x81\x5B\x82\xB5\x82\xDC\x82\xB5\x82\xBD"});  // 個コピーしました
    // On success the old clipboard is replaced, the selection cleared, and pasting mode entered so
    // the A button pastes at the cursor.
    clipboard_ = std::move(copied);
    corner_.reset();
    far_corner_.reset();
    pasting_ = true;
    return true;
}

// Checks each copied piece alone against the current map, shifted by the distance from the
// clipboard's corner to (x, z); items are not checked.
bool EditorScene::paste_would_place(int x, int z) {
    refresh_occupancy();
    for (const StageLine& line : clipboard_.lines) {
        if (line.kind != StageLineKind::piece) continue;
        std::array<float, 3> place{};
        place_of(line, place);
        // E.g. a piece copied at x 7 with the clipboard corner at 5, pasted at x 10, is tried at
        // 12.
        const int to_x = static_cast<int>(place[0]) + x - clipboard_.x, to_z = static_cast<int>(place[2]) + z - clipboard_.z;
        // The copied turn is used only when the line gave more than four values; otherwise it is
        // tried unturned.
        if (!occupancy_.would_place(line.name, to_x, to_z, line.given > 4 ? line.turn : 0)) return false;
    }
    return true;
}

// Pastes the clipboard with its corner at cell (x, z); returns false and leaves the stage as it
// was when the clipboard is empty or any piece would not fit.
bool EditorScene::paste_at(int x, int z) {
    if (clipboard_.empty()) {
        say({"Nothing copied to paste.", "\x83\x52\x83\x73\x81\x5B\x82\xB5\x82\xBD\x82\xE0\x82\xCC\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1"});  // コピーしたものがありません
        return false;
    }
    const Message refused{"The paste would overlap or leave the field: not pasted.", "\x82\xBB\x82\xB1\x82\xC9\x82\xCD\x93\x5C\x82\xE8\x95\x74\x82\xAF\x82\xE7\x82\xEA\x82\xDC\x82\xB9\x82\xF1"};  // そこには貼り付けられません
    if (!paste_would_place(x, z)) {
        say(refused);
        return false;
    }
    refresh_occupancy();
    // paste_would_place only checks pieces against what is already there, so the real paste is
    // rebuilt and counted again below.
    const int skipped = occupancy_.skipped_count();
    const std::vector<std::size_t> pasted = editor_.paste(clipboard_.lines, static_cast<float>(x - clipboard_.x), 0.0f,
                                                          static_cast<float>(z - clipboard_.z));
    // Pieces copied over one another would overlap each other too: the whole paste goes.
    refresh_occupancy();
    // Indices of pasted items, starts and goals pass; only pasted pieces must be on the map.
    const bool all_placed = std::all_of(pasted.begin(), pasted.end(), [&](std::size_t index) {
        return editor_.stage().lines[index].kind != StageLineKind::piece || occupancy_.is_placed(index);
    });
    if (occupancy_.skipped_count() > skipped || !all_placed) {
        // One undo call takes the paste back. pasting_ stays set after a paste, so the same
        // clipboard can be pasted again.
        editor_.undo();
        say(refused);
        return false;
    }
    return true;
}

// True only while the content is the one a test from the start reached the goal with; any content
// edit since makes it false.
bool EditorScene::is_cleared() const {
    return cleared_content_ && *cleared_content_ == editor_.history().content_version();
}

// The findings are recomputed only when the history version has changed since the last call.
const std::vector<stage_check::Finding>& EditorScene::problems() {
    if (problems_version_ != editor_.history().version()) {
        problems_ = stage_problems(editor_.stage(), pieces_);
        problems_version_ = editor_.history().version();
    }
    return problems_;
}

void EditorScene::start_test(bool from_cursor) {
    // Only one test play at a time; a second request while one runs does nothing.
    if (trial_) return;
    StageDescription played = editor_.stage();
    if (from_cursor) {
        if (!cursor_) {
            say({"No cell under the cursor to start from.",
                 "\x83\x4A\x81\x5B\x83\x5C\x83\x8B\x82\xAA\x83\x74\x83\x42\x81\x5B\x83\x8B\x83\x68\x82\xC9\x82\xA0\x82\xE8"
                 "\x82\xDC\x82\xB9\x82\xF1"});  // カーソルがフィールドにありません
            return;
        }
        // The start moved for this play only; the stage keeps its own.
        played.lines.push_back(start_line(cursor_->x + 0.5f, static_cast<float>(cursor_->height), cursor_->z + 0.5f,
                                          camera_.pitch_));
    }
    // One stage at a time shares the game's caches: the view goes while the play runs.
    view_.reset();
    // An impossible version, so refresh_view builds the preview again once the test ends.
    view_version_ = ~0ul;
    // A test from the cursor can never mark the stage as cleared.
    trial_from_start_ = !from_cursor;
    const bool made = guarded([&] { trial_ = std::make_unique<GamePlayScene>(game_main_, played, true); });
    // A failed build leaves no trial_, and the objects it made are deleted.
    if (!made) discard_half_built_stage();
    sprite_texture_ = nullptr;
}

// Does nothing unless a test play is running.
void EditorScene::end_test() {
    if (!trial_) return;
    // The camera comes back where the player stood, looking where it looked.
    const Camera& seen = *trial_->camera_;
    // The trial camera's rotation y becomes the yaw and x the pitch, clamped by place_camera.
    place_camera(seen.position_, seen.rotation_.y, seen.rotation_.x);
    // Read before close() and reset() destroy the trial scene.
    const bool cleared = trial_->is_goal_ && trial_from_start_;
    trial_->close();
    trial_.reset();
    sprite_texture_ = nullptr;
    if (cleared) {
        say({"Cleared from the start: the stage may be saved (F4).",
             "\x83\x58\x83\x5E\x81\x5B\x83\x67\x82\xA9\x82\xE7\x83\x4E\x83\x8A\x83\x41\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81"
             "\x42\x95\xDB\x91\xB6\x82\xC5\x82\xAB\x82\xDC\x82\xB7"});  // スタートからクリアしました。保存できます
    }
}

// An empty name saves under the current name. save_own_stage is given the problem count and the
// cleared flag and reports whether it saved.
bool EditorScene::save(const std::string& name) {
    const std::string chosen = name.empty() ? edited_name_ : name;
    const SaveOutcome outcome =
        save_own_stage(chosen, editor_.stage(), static_cast<int>(problems().size()), is_cleared());
    say(outcome.message);
    // After a save the new name is kept, the history marked saved, and leaving_asked_ reset so a
    // later Escape with changes warns again.
    if (outcome.saved) {
        pending_preview_ = outcome.preview;
        edited_name_ = chosen;
        editor_.history().mark_saved();
        leaving_asked_ = false;
    }
    return outcome.saved;
}

// The last start line's pitch, or 0 when there is no start or the line gave no more than three
// values.
float EditorScene::start_pitch() const {
    const auto start = editor_.last_line_of(StageLineKind::start);
    if (!start) return 0.0f;
    const StageLine& line = editor_.stage().lines[*start];
    return line.given > 3 ? line.pitch : 0.0f;
}

void EditorScene::place_camera(const vector3& position, float yaw, float pitch) {
    camera_.position_ = position;
    camera_.yaw_ = yaw;
    // Clamped to ±89 degrees so the camera never looks straight up or down.
    camera_.pitch_ = std::clamp(pitch, -89.0f, 89.0f);
    camera_.cut();
}

// An unknown name leaves the chosen tool as it was and gives false.
bool EditorScene::choose_tool(const std::string& name) {
    const int index = find_tool(tools_, name);
    if (index < 0) return false;
    tool_ = index;
    return true;
}

// Builds a one-line status; newlines in the message become spaces so the line never breaks, and
// the camera is rounded to whole numbers.
std::string EditorScene::describe() {
    std::string message = message_.english;
    std::replace(message.begin(), message.end(), '\n', ' ');
    return "editor " + edited_name_ + " lines " + std::to_string(editor_.stage().lines.size()) + " problems " +
           std::to_string(problems().size()) + " cleared " + (is_cleared() ? "1" : "0") + " testing " +
           (trial_ ? "1" : "0") + (message.empty() ? "" : " message " + message) + " camera " +
           std::to_string(std::lround(camera_.position_.x)) + " " + std::to_string(std::lround(camera_.position_.y)) +
           " " + std::to_string(std::lround(camera_.position_.z)) + " " + std::to_string(std::lround(camera_.yaw_));
}

// --- Each frame ------------------------------------------------------------

void EditorScene::refresh_occupancy() {
    // The version is stored before building, so a build that throws is not tried again every
    // frame; the map then holds whatever build made before failing.
    if (occupancy_version_ == editor_.history().version()) return;
    occupancy_version_ = editor_.history().version();
    guarded([&] { occupancy_.build(editor_.stage()); });
}

// Deletes every object left in the game's grid and active sets and empties them and the grid data
// manager.
void EditorScene::discard_half_built_stage() {
    // A stage that failed to build (a missing piece, model, sky or music)
    // leaves what it had made in the game's sets; the next one starts clean.
    for (GridObject* object : get_grid_object_set()) delete object;
    get_grid_object_set().clear();
    for (ActiveObject* object : get_active_object_set()) delete object;
    get_active_object_set().clear();
    get_grid_data_manager()->clear();
}

// Nothing is built while a test plays, or when the preview already shows this version; as in
// refresh_occupancy the version is stored first so a failing build is not retried each frame.
void EditorScene::refresh_view() {
    if (trial_ || view_version_ == editor_.history().version()) return;
    view_version_ = editor_.history().version();
    if (!view_) {
        // The first call makes the preview scene; later calls rebuild the stage inside it.
        if (!guarded([&] { view_ = std::make_unique<GamePlayScene>(game_main_, editor_.stage(), false); })) {
            discard_half_built_stage();
        }
    } else {
        guarded([&] { view_->rebuild_stage(editor_.stage()); });
    }
}

void EditorScene::update() {
    // The message countdown runs in every mode, and reaching zero clears the message.
    ++steps_;
    camera_.keep_pose_before_step();
    if (message_frames_ > 0 && --message_frames_ == 0) message_ = {};
    Input* input = get_input();
    if (trial_) {
        if (Input::is_pressed(input->escape_)) {
            end_test();
            return;
        }
        trial_->update();
        // Checked every frame, so reaching the goal counts even if the play then goes on.
        if (trial_->is_goal_ && trial_from_start_) cleared_content_ = editor_.history().content_version();
        // Any scene change the play asks for ends the test instead of leaving the editor.
        if (!trial_->next_scene_.empty()) end_test();
        return;
    }
    if (naming_) {
        update_naming();
        return;
    }
    update_editing();
}

// Escape cancels without saving; Enter saves under the typed name.
void EditorScene::update_naming() {
    Input* input = get_input();
    if (Input::is_pressed(input->escape_)) {
        naming_ = false;
        return;
    }
    if (input->is_key_pressed(VK_RETURN)) {
        naming_ = false;
        save(typed_name_);
        return;
    }
    if (input->is_key_pressed(VK_BACK) && !typed_name_.empty()) typed_name_.pop_back();
    // One key is taken per frame from the first pressed key.
    const int key = input->first_pressed_key();
    const bool shift = input->is_key_held(VK_SHIFT);
    if (typed_name_.size() < 40) {
        // Key codes for letters are upper case, so without Shift they are lowered; e.g. 'A' (65)
        // becomes 'a'. Names stop growing at 40 characters.
        if (key >= 'A' && key <= 'Z') typed_name_ += static_cast<char>(shift ? key : key - 'A' + 'a');
        else if (key >= '0' && key <= '9') typed_name_ += static_cast<char>(key);
        else if (key == VK_OEM_MINUS) typed_name_ += shift ? '_' : '-';
    }
}

// The mouse turns and tilts the camera, and each direction key counts ±1.
void EditorScene::read_camera_keys() {
    const Input* input = get_input();
    FreeCameraInput move;
    move.turn = input->mouse_dx_;
    move.tilt = input->mouse_dy_;
    move.forward = (Input::is_held(input->up_) ? 1.0f : 0.0f) - (Input::is_held(input->down_) ? 1.0f : 0.0f);
    move.side = (Input::is_held(input->right_) ? 1.0f : 0.0f) - (Input::is_held(input->left_) ? 1.0f : 0.0f);
    // The pad's shoulders choose from the palette, as they choose items in
    // play; its triggers go down and up, and its left stick pressed is Shift.
    const bool up = (Input::is_held(input->r_) && !input->pad_holds_r()) ||
                    input->is_pad_button_held(GAMEPAD_BUTTON_RIGHT_TRIGGER);
    const bool down = (Input::is_held(input->l_) && !input->pad_holds_l()) ||
                      input->is_pad_button_held(GAMEPAD_BUTTON_LEFT_TRIGGER);
    move.rise = (up ? 1.0f : 0.0f) - (down ? 1.0f : 0.0f);
    move.fast = input->is_key_held(VK_SHIFT) || input->is_pad_button_held(GAMEPAD_BUTTON_LEFT_STICK);
    camera_.update(move);
}

// Casts a ray 600 units along the camera's front and finds the first cell it meets, using heights
// from the occupancy map, so the map must be refreshed first.
void EditorScene::update_cursor() {
    const vector3 front = camera_.front();
    const float eye[3] = {camera_.position_.x, camera_.position_.y, camera_.position_.z};
    const float direction[3] = {front.x, front.y, front.z};
    cursor_ = cursor_cell(eye, direction, 600.0f, [this](int x, int z) { return occupancy_.height_at(x, z); });
}

// Does nothing off the field. While a line is being moved, this use drops it on the cursor cell
// instead of using the tool.
void EditorScene::use_tool_at_cursor() {
    if (!cursor_) return;
    const int x = cursor_->x, z = cursor_->z;
    const float height = static_cast<float>(cursor_->height);
    if (moving_) {
        std::array<float, 3> from{};
        // The stored index is checked against the line count, since the stage may have shrunk
        // since the line was picked.
        if (*moving_ < editor_.stage().lines.size() && place_of(editor_.stage().lines[*moving_], from)) {
            move_at(static_cast<int>(from[0]), static_cast<int>(from[2]), x, z);
        }
        moving_.reset();
        return;
    }
    const EditorTool& tool = tools_[tool_];
    switch (tool.kind) {
    case EditorTool::Kind::piece: place_piece(tool.name, x, z, cursor_turn_); break;
    // The start is put at the cell's centre with a pitch of 10.
    case EditorTool::Kind::start: set_start(x + 0.5f, height, z + 0.5f, 10.0f); break;
    case EditorTool::Kind::goal: set_goal(x + 0.5f, height, z + 0.5f); break;
    case EditorTool::Kind::item:
        place_item(tool.item, x + 0.5f, height, z + 0.5f, static_cast<float>(cursor_turn_));
        break;
    }
}

void EditorScene::update_editing() {
    Input* input = get_input();
    // Escape first cancels a move, paste or selection; with unsaved changes it warns once; only
    // then does it leave for stage selection.
    if (Input::is_pressed(input->escape_)) {
        if (moving_ || pasting_ || corner_) {
            moving_.reset();
            pasting_ = false;
            corner_.reset();
            far_corner_.reset();
        } else if (editor_.history().is_changed() && !leaving_asked_) {
            leaving_asked_ = true;
            say(to_message(editor_text::unsaved));
        } else {
            next_scene_ = "stage_select";
        }
        return;
    }
    if (input->is_key_pressed(VK_F1)) help_shown_ = !help_shown_;

    read_camera_keys();
    const int wheel = input->take_mouse_wheel();
    const int count = static_cast<int>(tools_.size());
    if (wheel != 0 && count > 0) {
        // The double modulo keeps the index in range for negative values; e.g. tool 0, wheel 1,
        // five tools gives (-1 % 5 + 5) % 5 = 4.
        tool_ = ((tool_ - wheel) % count + count) % count;
        pasting_ = false;  // a tool chosen places again
    }

    // The map is refreshed before the cursor is found so the cursor sees this frame's heights.
    refresh_occupancy();
    update_cursor();

    // Each R press turns new pieces and items a further 90 degrees, wrapping at 360.
    if (input->is_key_pressed('R')) cursor_turn_ = (cursor_turn_ + 90) % 360;
    if (Input::is_pressed(input->a_)) {
        if (pasting_ && cursor_) paste_at(cursor_->x, cursor_->z);
        else use_tool_at_cursor();
    }
    if (cursor_) {
        const int x = cursor_->x, z = cursor_->z;
        if (Input::is_pressed(input->b_)) pick_up_at(x, z);
        // The first G picks up the line under the cursor for moving; the second drops it where the
        // cursor is.
        if (input->is_key_pressed('G')) {
            if (moving_) use_tool_at_cursor();
            else moving_ = line_at(x, z);
        }
        const bool control = input->is_key_held(VK_CONTROL);
        if (input->is_key_pressed('B')) mark_corner();
        if (control && input->is_key_pressed('C')) copy_selection();
        if (control && input->is_key_pressed('V')) paste_at(x, z);
        if (!control && input->is_key_pressed('C')) {
            // The colour index advances on each press even when the cell holds no piece to
            // recolour.
            colour_index_ = (colour_index_ + 1) % static_cast<int>(std::size(piece_colours));
            recolour_at(x, z, piece_colours[colour_index_]);
        }
        if (input->is_key_pressed('T')) {
            if (const auto index = line_at(x, z)) {
                const StageLine& line = editor_.stage().lines[*index];
                // Pieces are turned by their turn value, other lines by their heading, each a
                // further 90 degrees.
                const int turned = line.kind == StageLineKind::piece ? (line.turn + 90) % 360
                                                                     : (static_cast<int>(line.heading) + 90) % 360;
                turn_at(x, z, turned);
            }
        }
    }
    if (input->is_key_pressed('Z')) undo();
    if (input->is_key_pressed('Y')) redo();
    if (input->is_key_pressed(VK_F2)) start_test(false);
    if (input->is_key_pressed(VK_F3)) start_test(true);
    // F4 opens the name prompt with the current name already typed.
    if (input->is_key_pressed(VK_F4)) {
        naming_ = true;
        typed_name_ = edited_name_;
    }
    if (input->is_key_pressed(VK_F6)) {
        const std::vector<std::string> skies = sky_choices();
        sky_index_ = (sky_index_ + 1) % static_cast<int>(skies.size());
        const std::string& sky = skies[sky_index_];
        const std::size_t blank = sky.find(' ');
        // An entry is a name, then after the first space an optional extension; with no space the
        // extension is empty.
        set_sky(sky.substr(0, blank), blank == std::string::npos ? "" : sky.substr(blank + 1));
    }
    if (input->is_key_pressed(VK_F7)) {
        const std::vector<std::string> music = music_names();
        // The index grows without wrapping and is reduced modulo the number of tracks each time it
        // is used.
        if (!music.empty()) set_music(music[music_index_++ % music.size()]);
    }
    if (input->is_key_pressed(VK_F8)) {
        ambient_index_ = (ambient_index_ + 1) % static_cast<int>(std::size(ambient_lights));
        const auto& light = ambient_lights[ambient_index_];
        set_ambient(light[0], light[1], light[2]);
    }
    if (input->is_key_pressed(VK_F9)) {
        const std::vector<std::string> lenses = lens_names();
        lens_index_ = (lens_index_ + 1) % static_cast<int>(lenses.size());
        set_lens(lenses[lens_index_]);
    }
}

// The rectangle covers the whole window, from (0, 0) to its width and height.
Scene::Corner EditorScene::empty_corner() const {
    return Corner{RECT{0, 0, get_width(), get_height()}, true, true};
}

}  // namespace pinwheel
