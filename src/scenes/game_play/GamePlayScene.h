#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "city_drawing/GridObjectChunks.h"
#include "game/Scene.h"
#include "platform/d3dx9.h"
#include "play/GamePlay.h"
#include "play/PictureBetweenSteps.h"

class Direct3D9Mesh;
class Direct3D9MeshInstances;
class Direct3D9Rectangle;
class Direct3D9SkyBox;
class ViewFrustum;

namespace pinwheel {

class GhostRace;
class GridObjectBatches;
class LensTarget;
class ScaledPictureTarget;

// The scene in which one stage is played: the stage rules of GamePlay with
// the game's devices behind them, and the drawing of the stage. Given a
// replay, it plays that run instead of the user's input (the "replay" scene).
class GamePlayScene : public Scene, public GamePlay {
public:
    explicit GamePlayScene(GameMain* game_main, const Replay* replay = nullptr);
    // A stage held in memory: the editor's view of it (`trial` false: never
    // stepped, drawn from the editor's camera) or its test-play.
    GamePlayScene(GameMain* game_main, const StageDescription& stage, bool trial);
    ~GamePlayScene() override;

    // Builds the stage again from a changed description, keeping the
    // devices, models and sounds: the editor's view after each change.
    void rebuild_stage(const StageDescription& stage);
    // The view and projection of the last frame drawn, for what is drawn over it.
    const D3DXMATRIX& view_matrix() const { return view_; }
    const D3DXMATRIX& projection_matrix() const { return projection_; }
    // The editor's view: no lens and no fade, whatever the stage says.
    bool editing_view_ = false;
    // Rectangles of the window that whoever draws over the view covers with
    // something opaque (the editor's panels): the 3-D picture is not drawn there.
    std::vector<RECT> covered_areas_;

    void update() override;
    bool render() override;
    bool is_clip_cursor() const override { return true; }
    bool draws_scaled_picture() const override { return true; }
    // The upper right corner: the run's clock is at the upper left, the
    // medal and the items at the foot.
    Corner empty_corner() const override { return Corner{RECT{0, 0, get_width(), get_height()}, true, false}; }
    bool reads_wheel() const override { return true; }
    // Puts the effect's colours back to white, white and zero; may throw, so
    // GameMain calls it at the switch, just before deleting the scene.
    void close() override;

    void render_shadow(ActiveObject* object, const D3DXMATRIX& view_projection);
    // The race against the stage's kept best run; null when there is none.
    const GhostRace* ghost_race() const { return ghost_race_.get(); }
    // The eye of the last picture drawn, and where it lay between the state
    // before the step it followed (0) and after it (1).
    const vector3& drawn_eye() const { return drawn_eye_; }
    float drawn_blend() const { return drawn_blend_; }
    // The step (frame_) after which the last picture was drawn.
    int drawn_frame() const { return drawn_frame_; }

    Direct3D9Mesh* goal_mesh_ = nullptr;
    Direct3D9Mesh* shadow_mesh_ = nullptr;
    Direct3D9Mesh* ground_mesh_ = nullptr;
    Direct3D9Mesh* scope_mesh_ = nullptr;
    Direct3D9Mesh* balloon_mesh_ = nullptr;
    Direct3D9Mesh* rocket_mesh_ = nullptr;
    Direct3D9Mesh* umbrella_mesh_ = nullptr;
    Direct3D9Mesh* aim_mesh_ = nullptr;
    Direct3D9Mesh* ghost_mesh_ = nullptr;  // loaded only when there is a ghost
    Direct3D9SkyBox* sky_box_ = nullptr;
    Direct3D9Rectangle* lens_rectangle_ = nullptr;
    IDirect3DTexture9* lens_texture_ = nullptr;
    IDirect3DSurface9* lens_surface_ = nullptr;
    IDirect3DSurface9* lens_depth_surface_ = nullptr;
    IDirect3DTexture9* item_texture_ = nullptr;
    float grid_object_visible_length_ = 500.0f;
    float grid_object_lod_0_length_ = 100.0f;

    // The lens pass's share of the picture; kept across scenes.
    static float lens_ratio_;
    // Draws the city one piece at a time, sky and ground first, and every
    // shadow and item on its own, as the reference the batched drawing is
    // compared with (the autoplay harness's "city-drawing pieces").
    static bool draw_city_piece_by_piece_;

protected:
    Direct3D9Mesh* load_model(const std::string& name, const std::string& file) override;
    void delete_sky_box() override;
    void create_sky_box(const std::string& name, const std::string& extension) override;
    void load_music(const std::string& name, const std::string& file) override;
    game::Sound* get_sound(const char* name) override;
    void stop_all_sounds() override;
    void set_listener(const vector3& position, const vector3& velocity, const vector3& front,
                      const vector3& up) override;
    void shake_pad(PadShake shake) override;

private:
    friend class LensTarget;

    // The lens render target and its depth surface, in the default pool:
    // released when the device is lost and made again when it is reset.
    void set_up(const StageDescription* stage);
    void create_lens_surfaces();
    void release_lens_surfaces();

    void draw(Direct3D9Mesh* mesh, const D3DXMATRIX& world, int matrix_line, int commit_line);
    void cover_areas(float scale);
    void draw_sky();
    void draw_ground();
    void draw_grid_objects();
    // The city in few draws, the sky and the ground where it leaves them room.
    void draw_city_batched(const ViewFrustum& frustum);
    void draw_shadows();
    // The shadows of the items and the enemies in one draw (they all have the same colours).
    void draw_object_shadows_batched(const ViewFrustum& frustum);
    // Enemies and items outside the frustum, when there is one, are not drawn.
    void draw_held_items(const ViewFrustum* frustum);
    // Whether the effect offers technique_city; said once on standard error when not.
    bool has_city_technique();
    // technique_0's pass 0 stays open for the 3-D scene; around the
    // instanced drawing (and the ghost) the effect leaves it for another
    // technique's `pass` and comes back.
    void begin_technique(const char* technique, UINT pass);
    void end_technique();
    // The lens over the picture drawn into `picture` (the lens target or the scaled one).
    void draw_lens_pass(IDirect3DTexture9* picture);
    // The lens's share moves once a step, toward whole while falling to death.
    void step_lens_ratio();
    // Whether this frame's picture goes through the lens pass.
    bool draws_lens() const { return !editing_view_ && lens_type_ != 0 && lens_texture_ && lens_depth_surface_; }
    // The steps the city's fades are to take for this picture (once a step, not once a picture).
    int take_fade_steps() {
        // A view that is drawn but never stepped (the editor's) fades once a picture.
        if (!stepped_) return 1;
        const int steps = steps_since_drawn_;
        steps_since_drawn_ = 0;
        return steps;
    }
    // The scene drawn with everything where the rules have it now, its 3-D
    // picture at `scale` of the window a side.
    bool render_current(float scale);
    // Draws the stage's first picture ahead, while it loads, at each scale
    // kind it may be drawn at, and leaves no trace of it (see the .cpp).
    void warm_up_drawing();
    // While warming up: every mesh of the city drawn small once in each way
    // the city's passes may draw it, so that none is drawn so the first time in play.
    void draw_each_city_mesh();
    void draw_overlays();
    void draw_item_icons();
    // The run's clock (with "REPLAY" over it while a replay plays), and the
    // time of a clear.
    void draw_run_labels();
    // At the goal: the best time the clear is measured against.
    void draw_best_comparison(LONG top);
    // How far ahead of the ghost or behind it the player passed its last gate.
    void draw_ghost_split();
    // The race against the stage's kept best run, when the "ghost" setting
    // is on and one is kept (never while watching a replay).
    void start_ghost_race();
    // The ghost, see-through, over the city and under everything else: in
    // technique_ghost's screen door where the effect has it, else blended.
    void draw_ghost(const ViewFrustum& frustum);
    bool blink_allows() const;
    // Where the city is drawn around: the player, or the editor's camera.
    const vector3& drawing_centre() const;

    LensTarget* lens_target_ = nullptr;
    std::unique_ptr<ScaledPictureTarget> scaled_target_;
    // Pictures between two steps: the state before the last step, and what
    // the picture moved the ghost and the lens from.
    PictureBetweenSteps between_steps_;
    float draw_blend_ = 1.0f;
    float lens_ratio_before_step_ = 0.0f;
    vector3 ghost_position_before_step_;
    float ghost_direction_before_step_ = 0.0f;
    bool ghost_shown_before_step_ = false;
    // Steps since the last picture: the city's fades move once a step.
    int steps_since_drawn_ = 0;
    bool stepped_ = false;
    vector3 drawn_eye_;
    float drawn_blend_ = 1.0f;
    int drawn_frame_ = 0;
    std::unique_ptr<GhostRace> ghost_race_;
    // The stage's best time as the stage started: what a clear is measured against.
    std::optional<int> best_before_;
    std::unique_ptr<GridObjectChunks> city_chunks_;  // made at the first frame drawn batched
    std::unique_ptr<GridObjectBatches> city_batches_;
    std::unique_ptr<Direct3D9MeshInstances> shadow_instances_;
    bool warming_up_ = false;  // drawing the first picture ahead, while the stage loads
    std::vector<VisiblePiece> visible_pieces_;
    enum { unknown, present, missing } city_technique_ = unknown;
    // Whether the effect offers technique_ghost, asked as the race starts.
    bool ghost_technique_ = false;
    D3DXMATRIX view_;
    D3DXMATRIX projection_;
    // The last model matrix the frame computed, which the lens pass reuses.
    D3DXMATRIX last_world_view_projection_;
};

}  // namespace pinwheel
