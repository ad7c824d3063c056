#pragma once

// The stage editor: the stage drawn as in play from a free camera, a cursor
// that snaps to cells and shows what would be placed (red where the game
// would not place it), a palette of pieces and items, the problems found
// live, test-play, and saving into the player's own stage folder.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Message.h"
#include "platform/d3dx9.h"
#include "game/Scene.h"
#include "scenes/editor/EditorTools.h"
#include "scenes/editor/FreeCamera.h"
#include "scenes/editor/PalettePictures.h"
#include "stage_check/StageCheck.h"
#include "stage_editing/CursorRay.h"
#include "stage_editing/StageEditor.h"
#include "stage_editing/StageOccupancy.h"
#include "stage_editing/StageSelection.h"
#include "world/GridDataManager.h"

struct IDirect3DTexture9;

namespace pinwheel {

class GamePlayScene;

class EditorScene : public Scene {
public:
    // Opens stage `stage_name` (the player's own, or an installed one as a
    // copy), or a new stage when the name is empty or names no stage.
    EditorScene(GameMain* game_main, const std::string& stage_name);
    ~EditorScene() override;

    void update() override;
    bool render() override;
    bool is_clip_cursor() const override { return true; }
    // Escape leaves a test-play for the editor, and the editor for the stage select.
    bool takes_escape() const override { return true; }
    bool reads_all_keys() const override { return true; }
    // The wheel chooses from the palette (and the items in test-play); a
    // pad's shoulder buttons turn it as in play.
    bool reads_wheel() const override { return true; }
    void close() override;
    Corner empty_corner() const override;

    // The editor's commands, as its keys give them (the harness lines too).
    // Each is one step of the undo history; a refused one says why.
    void place_piece(const std::string& name, int x, int z, int turn);
    void place_item(StageItem item, float x, float y, float z, float heading);
    void set_start(float x, float y, float z, float pitch);
    void set_goal(float x, float y, float z);
    // The piece (or item) standing on cell (x, z): picked up, moved with its
    // corner to (to_x, to_z), turned.
    bool pick_up_at(int x, int z);
    bool move_at(int x, int z, int to_x, int to_z);
    bool turn_at(int x, int z, int turn);
    bool recolour_at(int x, int z, const std::array<float, 3>& colour);
    void set_sky(const std::string& name, const std::string& extension);
    void set_music(const std::string& name);
    void set_ambient(float r, float g, float b);
    void set_lens(const std::string& name);
    void undo();
    void redo();
    // The group: a rectangle of cells from a marked corner to the cursor (or
    // to a given corner), copied, and pasted with its corner at a cell; a
    // paste that would overlap is refused and said.
    void mark_corner();
    void select(int x1, int z1, int x2, int z2);
    bool copy_selection();
    bool paste_at(int x, int z);
    // Test-play from the start, or from the cursor (which proves nothing for saving).
    void start_test(bool from_cursor);
    void end_test();
    // Saves under `name` ("" keeps the stage's name).
    bool save(const std::string& name = "");
    void place_camera(const vector3& position, float yaw, float pitch);
    // The palette's tool by name; false when there is none.
    bool choose_tool(const std::string& name);
    void set_cursor_turn(int turn) { cursor_turn_ = turn; }
    void show_help(bool shown) { help_shown_ = shown; }

    bool is_testing() const { return trial_ != nullptr; }
    bool is_cleared() const;
    const std::string& edited_name() const { return edited_name_; }
    const StageDescription& stage() const { return editor_.stage(); }
    const std::vector<stage_check::Finding>& problems();
    const Message& message() const { return message_; }
    // One line for the harness's report: the stage, its lines and problems,
    // whether it is cleared, and the last message.
    std::string describe();
    // The stage being test-played, or null.
    GamePlayScene* trial() const { return trial_.get(); }
    // For the harness: the steps taken, the camera after the last one, and
    // of the last picture drawn the step it followed, the camera's pose in
    // it and where it lay between the state before that step (0) and after it (1).
    int steps() const { return steps_; }
    const FreeCamera& camera() const { return camera_; }
    int drawn_step() const { return drawn_step_; }
    const FreeCameraPose& drawn_pose() const { return drawn_pose_; }
    float drawn_blend() const { return drawn_blend_; }

private:
    void open(const std::string& stage_name);
    void update_editing();
    void update_naming();
    void read_camera_keys();
    void refresh_view();
    void discard_half_built_stage();
    void refresh_occupancy();
    void update_cursor();
    void use_tool_at_cursor();
    void say(const Message& message);
    void say_failure(const std::string& english);
    // The line standing on cell (x, z): a piece on it, else an item, start
    // or goal in it.
    std::optional<std::size_t> line_at(int x, int z);
    // Runs a command that may throw the game's errors for a missing file,
    // so that a bad name is said instead of ending the game.
    template <class Command>
    bool guarded(Command command);

    void draw_cursor();
    // The selection's rectangle, and the paste's outline at the cursor.
    void draw_selection(const D3DXMATRIX& view_projection, float thin);
    void draw_box(const D3DXMATRIX& view_projection, float x0, float z0, float x1, float z1, float bottom, float top,
                  D3DCOLOR colour, float thin);
    std::optional<CellRectangle> selection();
    // The cells a paste at (x, z) would cover, and whether every piece of it would be placed.
    CellBox paste_footprint(int x, int z);
    bool paste_would_place(int x, int z);
    // The band and the cards with the palette's pictures, drawn without
    // blending; then what lies over them or beside them blended: the cards'
    // shadows and the tool in hand lit.
    // The status band, the palette's card and the problems' card, in that order.
    std::vector<RECT> opaque_areas();
    void draw_opaque_panels();
    void draw_panel_marks();
    void draw_shadow_of(const RECT& card);
    // The palette's card, and the height of each of its rows (its font's).
    RECT palette_box();
    // The palette's rows in view: the first, and how many.
    std::pair<int, int> palette_rows();
    // The model file of a tool's picture ("" for none: the start).
    std::string picture_model(const EditorTool& tool);
    RECT problems_box();
    int palette_pitch() const;
    void draw_texts();
    void draw_help();
    void draw_naming();
    void draw_line(float x0, float y0, float x1, float y1, D3DCOLOR colour, float width);
    // Draws the stage from its start, 512 × 512 as the stage select shows
    // it, and writes the picture; a failure is said.
    void write_preview(const std::string& path);
    // The pitch the stage's start line gives the view (0 without one).
    float start_pitch() const;

    StageEditor editor_;
    std::string edited_name_;
    std::unique_ptr<GamePlayScene> view_;
    std::unique_ptr<GamePlayScene> trial_;
    bool trial_from_start_ = false;
    std::optional<unsigned long> cleared_content_;
    unsigned long view_version_ = ~0ul;

    GridDataManager pieces_;  // without models: the occupancy's and the checker's view
    StageOccupancy occupancy_{pieces_};
    unsigned long occupancy_version_ = ~0ul;
    std::vector<stage_check::Finding> problems_;
    unsigned long problems_version_ = ~0ul;

    FreeCamera camera_;
    int steps_ = 0;
    int drawn_step_ = 0;
    FreeCameraPose drawn_pose_;
    float drawn_blend_ = 1.0f;
    std::optional<CursorCell> cursor_;
    int cursor_turn_ = 0;
    std::vector<EditorTool> tools_;
    int tool_ = 0;
    std::optional<std::size_t> moving_;  // the line being moved (G), if any
    std::optional<std::array<int, 2>> corner_;      // the selection's marked corner (B)
    std::optional<std::array<int, 2>> far_corner_;  // its other corner, when not the cursor
    StageClipboard clipboard_;
    bool pasting_ = false;  // the paste's outline follows the cursor
    int colour_index_ = 0;
    int sky_index_ = 0, music_index_ = 0, ambient_index_ = 0, lens_index_ = 0;

    Message message_;
    int message_frames_ = 0;
    bool help_shown_ = false;  // the status band says F1 shows it
    bool leaving_asked_ = false;
    bool naming_ = false;
    std::string typed_name_;
    std::string pending_preview_;  // the preview to draw with the next frame
    IDirect3DTexture9* sprite_texture_ = nullptr;
    std::unique_ptr<PalettePictures> pictures_;
};

}  // namespace pinwheel
