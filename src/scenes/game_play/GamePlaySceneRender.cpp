// The drawing of a stage: sky, ground, city, goal, shadows, held items,
// enemies and items, the lens pass, the aim, the scope and the item icons.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "base/Exception.h"
#include "city_drawing/GridObjectBatches.h"
#include "city_drawing/GridObjectRange.h"
#include "city_drawing/ViewFrustum.h"
#include "city_drawing/WorldTransforms.h"
#include "graphics/Direct3D9.h"
#include "graphics/Direct3D9Mesh.h"
#include "graphics/Direct3D9MeshInstances.h"
#include "graphics/Direct3D9Rectangle.h"
#include "graphics/Direct3D9SkyBox.h"
#include "graphics/approach.h"
#include "graphics/matrix4x4.h"
#include "play/ActiveObject.h"
#include "play/Camera.h"
#include "play/Goal.h"
#include "play/Player.h"
#include "game/GameMain.h"
#include "scenes/game_play/GamePlayScene.h"
#include "scenes/game_play/ScaledPictureTarget.h"
#include "scenes/shared/SpriteDrawing.h"
#include "world/GridObject.h"
#include "world/Stage.h"

namespace pinwheel {

namespace {

constexpr D3DCOLOR scene_clear_color = 0xFFFFCCFF;
constexpr D3DCOLOR lens_clear_color = 0xFFCCCCFF;
constexpr float near_plane = 0.05f;
constexpr float far_plane = 4000.0f;
// Shadows lie a little above the floor.
constexpr float shadow_lift = 0.2f;
constexpr float lens_ratio_step = 0.02f;
constexpr float half_turn_radians = 1.57079633f;  // a quarter turn: the held rocket lies flat

const D3DXVECTOR4 white(1, 1, 1, 1);
const D3DXVECTOR4 zero(0, 0, 0, 0);

// Throws on any failed result, carrying the module name, the tag given by the caller and the
// result code. So no caller tests a result itself, and a failure ends the frame there. When render
// is blending between steps, its PutBack destructor still runs on that throw.
void check(HRESULT result, int line) {
    if (FAILED(result)) throw common::exception<long>("GamePlayScene", line, result);
}

// Takes radians, unlike rotation_z below, which converts from degrees.
D3DXMATRIX rotation_x_radians(float radians) {
    D3DXMATRIX m;
    D3DXMatrixRotationX(&m, radians);
    return m;
}
D3DXMATRIX rotation_z(float degrees) {
    D3DXMATRIX m;
    D3DXMatrixRotationZ(&m, degrees * degrees_to_radians);
    return m;
}
D3DXVECTOR3 to_d3d(const vector3& v) { return D3DXVECTOR3(v.x, v.y, v.z); }
// Reads four floats, so the caller must pass at least four: red, green, blue and opacity.
D3DXVECTOR4 to_d3d(const float color[4]) { return D3DXVECTOR4(color[0], color[1], color[2], color[3]); }

// The floor heights under an object, in the order its shadows are drawn.
std::array<float, 5> floor_heights(ActiveObject& object) {
    // One shadow may be drawn for each entry, at that cell's floor height: the centre cell first,
    // then left front, right front, left back and right back. That is at most five shadows per
    // object.
    return {
        static_cast<float>(object.get_center_cell().height),      static_cast<float>(object.get_cell_left_front().height),
        static_cast<float>(object.get_cell_right_front().height), static_cast<float>(object.get_cell_left_back().height),
        static_cast<float>(object.get_cell_right_back().height),
    };
}

}  // namespace

// Shared by every scene. When set, it forces the piece-by-piece path even where the effect has
// technique_city.
bool GamePlayScene::draw_city_piece_by_piece_ = false;

// The product is kept in last_world_view_projection_, which draw_lens_pass later sets again as its
// matrix. view_ and projection_ must already be set for this frame. The two tags tell a failed
// SetMatrix from a failed CommitChanges.
void GamePlayScene::draw(Direct3D9Mesh* mesh, const D3DXMATRIX& world, int matrix_line, int commit_line) {
    ID3DXEffect* effect = get_direct_3d()->get_effect();
    last_world_view_projection_ = world * view_ * projection_;
    check(effect->SetMatrix("WorldViewProjection", &last_world_view_projection_), matrix_line);
    check(effect->CommitChanges(), commit_line);
    mesh->render();
}

const vector3& GamePlayScene::drawing_centre() const {
    // In the editor the visibility ranges follow the camera; in play they follow the player,
    // wherever the camera is.
    return editing_view_ ? camera_->position_ : player_->position_;
}

// During an action warning the held item shows for 10 of every 20 time units. For example,
// get_time() % 20 == 13 hides it, and 4 shows it.
bool GamePlayScene::blink_allows() const { return !player_->action_warning_ || get_time() % 20 < 10; }

bool GamePlayScene::render() {
    draw_blend_ = get_draw_blend();
    const float scale = game_main_->get_render_scale();
    // Written as a negation so that a blend of 1 or more, and also a NaN, draws the current step
    // without moving anything in between.
    if (!(draw_blend_ < 1.0f)) return render_current(scale);
    // Between two steps: everything stands in between for the picture, and
    // goes back to where the rules have it whatever happens while drawing.
    struct PutBack {
        GamePlayScene& scene;
        // The destructor also runs when a check throws inside render_current, so the objects never
        // stay at their in-between positions.
        ~PutBack() { scene.between_steps_.restore(scene, scene.get_active_object_set()); }
    } put_back{*this};
    between_steps_.show(*this, get_active_object_set(), draw_blend_);
    return render_current(scale);
}

void GamePlayScene::step_lens_ratio() {
    // Moves the ratio toward 1 while the player is falling to death, and back toward 0 otherwise,
    // by at most one step a call. Going from 0 to 1 takes 50 calls.
    lens_ratio_ = approach(lens_ratio_, player_->is_falling_to_death() ? 1.0f : 0.0f, lens_ratio_step);
}

bool GamePlayScene::render_current(float scale) {
    // Records the eye, blend and frame this picture was made with.
    drawn_eye_ = camera_->position_;
    drawn_blend_ = draw_blend_;
    drawn_frame_ = frame_;
    Direct3D9* direct_3d = get_direct_3d();
    IDirect3DDevice9* device = direct_3d->get_device();
    ID3DXEffect* effect = direct_3d->get_effect();
    const Camera& camera = *camera_;

    // Asked before the effect begins the frame.
    const bool piece_by_piece = draw_city_piece_by_piece_ || !has_city_technique();
    check(device->BeginScene(), 811);

    IDirect3DSurface9* screen_target = nullptr;
    IDirect3DSurface9* screen_depth = nullptr;
    bool lens = draws_lens();
    // Below 100 % the 3-D picture is drawn smaller and stretched to the
    // window; what is drawn over it afterwards stays at the window's size.
    const bool scaled = scale < 1.0f && scaled_target_->prepare(get_width(), get_height(), scale);
    // Scaling wins over the lens. With both on, the 3-D picture goes to the scaled texture, and
    // the lens pass later reads that texture instead of lens_texture_.
    IDirect3DTexture9* picture = scaled ? scaled_target_->texture() : lens ? lens_texture_ : nullptr;
    if (picture) {
        // These Get calls add references to the surfaces; all three are released once the screen
        // target is back.
        check(device->GetRenderTarget(0, &screen_target), 818);
        check(device->GetDepthStencilSurface(&screen_depth), 819);
        check(picture->GetSurfaceLevel(0, &lens_surface_), 821);
        check(device->SetRenderTarget(0, lens_surface_), 823);
        check(device->SetDepthStencilSurface(scaled ? scaled_target_->depth() : lens_depth_surface_), 824);
    }

    // Pass 0 of technique_0 is the base pass that everything below draws in, unless
    // begin_technique switches away for a while.
    effect->SetTechnique(effect->GetTechniqueByName("technique_0"));
    // The editor's view is drawn with brightness 0, whatever brightness_ holds.
    check(effect->SetFloat("brightness", editing_view_ ? 0.0f : brightness_), 832);
    UINT passes = 0;
    check(effect->Begin(&passes, 0), 834);
    check(effect->BeginPass(0), 835);
    check(device->SetRenderState(D3DRS_ZENABLE, TRUE), 837);
    check(device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE), 838);
    // This clears whichever target is current: the offscreen surface when the picture is
    // redirected, otherwise the screen.
    check(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, scene_clear_color, 1.0f, 0), 851);
    // Must come after the clear, or the clear would overwrite the near depth. It gets the same
    // scale as the target.
    cover_areas(scaled ? scale : 1.0f);

    D3DXVECTOR3 eye = to_d3d(camera.position_);
    D3DXVECTOR3 at = to_d3d(camera.look_at_);
    D3DXVECTOR3 up = to_d3d(camera.up_);
    D3DXMatrixLookAtLH(&view_, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection_, camera.fov_ * degrees_to_radians, camera.aspect_, near_plane, far_plane);

    // Built from this frame's matrices. The batched city, the ghost, the batched shadows and the
    // held items are culled against it.
    const ViewFrustum frustum(view_ * projection_);
    if (piece_by_piece) {
        // The sky and the ground lie behind everything: no depth test, no writes.
        check(device->SetRenderState(D3DRS_ZENABLE, FALSE), 856);
        check(device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE), 857);
        draw_sky();
        draw_ground();
        check(device->SetRenderState(D3DRS_ZENABLE, TRUE), 891);
        check(device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE), 892);
        draw_grid_objects();
    } else {
        // This path draws the sky and the ground itself, between the city's passes.
        draw_city_batched(frustum);
    }
    // The city drawing leaves its own colour in object_color, so white is set again before the
    // ghost and the goal.
    check(effect->SetVector("object_color", &white), 971);
    draw_ghost(frustum);

    const vector3& goal = goal_->position_;
    // The goal is never culled.
    draw(goal_mesh_, translation(goal.x, goal.y + model_lift, goal.z), 1005, 1006);

    // Shadows write no depth, so overlapping shadows do not cut into each other, and the items
    // drawn after them are not hidden.
    check(device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE), 1011);
    if (piece_by_piece) {
        D3DXMATRIX view_projection = view_ * projection_;
        // Dead objects cast no shadow. The player's shadow is drawn last, with its warning colour.
        for (ActiveObject* object : get_active_object_set()) {
            if (!object->is_dead()) render_shadow(object, view_projection);
        }
        render_shadow(player_, view_projection);
    } else {
        draw_object_shadows_batched(frustum);
        // The player's shadow is not instanced or culled, because it needs its own add_color for
        // each floor height.
        render_shadow(player_, view_ * projection_);
    }
    check(device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE), 1028);

    // A null frustum turns culling off for the piece-by-piece path.
    draw_held_items(piece_by_piece ? nullptr : &frustum);

    check(device->SetRenderState(D3DRS_FOGENABLE, FALSE), 1129);
    // Only the pass ends here. The effect's Begin stays open for the lens pass and the overlays,
    // which use other passes of technique_0.
    check(effect->EndPass(), 1132);

    if (picture) {
        check(device->SetRenderTarget(0, screen_target), 1138);
        check(device->SetDepthStencilSurface(screen_depth), 1139);
        if (!lens) {
            const D3DTEXTUREFILTERTYPE filter = scaled_target_->stretch_filter(get_width(), get_height());
            // Copies the smaller picture onto the whole window, with the filter scaled_target_
            // chooses for this size.
            check(device->StretchRect(lens_surface_, nullptr, screen_target, nullptr, filter), __LINE__);
        }
        screen_target->Release();
        screen_depth->Release();
        lens_surface_->Release();
        // Nulled so that lens_surface_ never refers to a surface that has been released.
        lens_surface_ = nullptr;
        // The lens pass draws the offscreen picture onto the restored screen target.
        if (lens) draw_lens_pass(picture);
    }

    draw_overlays();
    // Closes the Begin opened at the start of the frame; the sprites below are drawn outside the
    // effect.
    check(effect->End(), 1226);
    // The editor's view has no run: no items in hand and no clock.
    if (!editing_view_) {
        draw_item_icons();
        draw_run_labels();
    }
    check(device->EndScene(), 1310);
    return true;
}

// What the caller covers afterwards takes the nearest depth, so that the
// depth test turns away every fragment of the city and the sky there.
void GamePlayScene::cover_areas(float scale) {
    // With nothing covered, the depth buffer keeps the depth of 1 it was cleared to.
    if (covered_areas_.empty()) return;
    // Each rectangle shrunk to the target's pixels that lie wholly inside it,
    // and one more, so that a stretched picture's filter never reaches in.
    const int inset = scale < 1.0f ? 1 : 0;
    std::vector<D3DRECT> rects;
    for (const RECT& area : covered_areas_) {
        // Example: left 10 and right 50 at scale 0.75 with inset 1 give ceil(7.5) + 1 = 9 and
        // floor(37.5) − 1 = 36.
        const D3DRECT rect{static_cast<LONG>(std::ceil(area.left * scale)) + inset,
                           static_cast<LONG>(std::ceil(area.top * scale)) + inset,
                           static_cast<LONG>(std::floor(area.right * scale)) - inset,
                           static_cast<LONG>(std::floor(area.bottom * scale)) - inset};
        // Areas too small to hold a whole pixel after shrinking are dropped.
        if (rect.x1 < rect.x2 && rect.y1 < rect.y2) rects.push_back(rect);
    }
    if (rects.empty()) return;
    // Only the depth of the listed rectangles is cleared, to 0.0; the colour is left alone.
    check(get_direct_3d()->get_device()->Clear(static_cast<DWORD>(rects.size()), rects.data(), D3DCLEAR_ZBUFFER, 0,
                                               0.0f, 0),
          __LINE__);
}

// The sky, without fog; fog is on again afterwards.
void GamePlayScene::draw_sky() {
    IDirect3DDevice9* device = get_direct_3d()->get_device();
    ID3DXEffect* effect = get_direct_3d()->get_effect();
    const vector3& eye = camera_->position_;
    check(device->SetRenderState(D3DRS_FOGENABLE, FALSE), 858);
    // The box is centred on the eye and scaled by world_scale, so the eye never comes near its
    // walls. Without a sky box, only the fog switch happens.
    if (sky_box_) {
        D3DXMATRIX world = scaling(world_scale, world_scale, world_scale) * translation(eye.x, eye.y, eye.z);
        last_world_view_projection_ = world * view_ * projection_;
        check(effect->SetMatrix("WorldViewProjection", &last_world_view_projection_), 868);
        check(effect->CommitChanges(), 869);
        sky_box_->render();
    }
    // Fog ends on whatever state it had before the call.
    check(device->SetRenderState(D3DRS_FOGENABLE, TRUE), 873);
}

void GamePlayScene::draw_ground() {
    if (ground_mesh_) {
        // Centred on the stage: half its width across and half its depth deep.
        draw(ground_mesh_, translation(stage_->get_width() * 0.5f, 0.0f, stage_->get_depth() * 0.5f), 886, 887);
    }
}

bool GamePlayScene::has_city_technique() {
    // Tested once and cached in city_technique_, so the check and its message happen at most once
    // while the cached value stays set.
    if (city_technique_ == unknown) {
        // An effect file written for piece-by-piece drawing alone still plays.
        ID3DXEffect* effect = get_direct_3d()->get_effect();
        D3DXHANDLE technique = effect->GetTechniqueByName("technique_city");
        UINT passes = 0;
        // If the technique is absent or Begin fails, passes stays 0 and the technique counts as
        // missing.
        if (technique && SUCCEEDED(effect->SetTechnique(technique)) && SUCCEEDED(effect->Begin(&passes, 0))) {
            effect->End();
        }
        effect->SetTechnique(effect->GetTechniqueByName("technique_0"));
        // Three passes are needed: opaque city, sky and ground, and blended city, as
        // draw_city_batched uses them.
        city_technique_ = passes >= 3 ? present : missing;
        if (city_technique_ == missing) {
            std::fprintf(stderr,
                         "pinwheel: the effect file has no technique technique_city of three passes; "
                         "the city is drawn piece by piece\n");
        }
    }
    return city_technique_ == present;
}

// Must be called while a pass is open, since it ends that pass and that technique first. Pair it
// with end_technique, which returns to pass 0 of technique_0.
void GamePlayScene::begin_technique(const char* technique, UINT pass) {
    ID3DXEffect* effect = get_direct_3d()->get_effect();
    check(effect->EndPass(), __LINE__);
    check(effect->End(), __LINE__);
    effect->SetTechnique(effect->GetTechniqueByName(technique));
    UINT passes = 0;
    check(effect->Begin(&passes, 0), __LINE__);
    check(effect->BeginPass(pass), __LINE__);
}

void GamePlayScene::end_technique() {
    ID3DXEffect* effect = get_direct_3d()->get_effect();
    check(effect->EndPass(), __LINE__);
    check(effect->End(), __LINE__);
    effect->SetTechnique(effect->GetTechniqueByName("technique_0"));
    UINT passes = 0;
    check(effect->Begin(&passes, 0), __LINE__);
    check(effect->BeginPass(0), __LINE__);
}

void GamePlayScene::draw_city_batched(const ViewFrustum& frustum) {
    IDirect3DDevice9* device = get_direct_3d()->get_device();
    ID3DXEffect* effect = get_direct_3d()->get_effect();
    // Both are built on first use; the chunks are built from the grid object set at that moment.
    if (!city_chunks_) city_chunks_ = std::make_unique<GridObjectChunks>(get_grid_object_set());
    if (!city_batches_) city_batches_ = std::make_unique<GridObjectBatches>(get_direct_3d());
    const vector3& eye = camera_->position_;
    const vector3& centre = drawing_centre();
    // Fills visible_pieces_ with what lies within range and inside the frustum, advancing fades by
    // the steps taken since the last picture.
    city_chunks_->update(centre.x, centre.z, grid_object_visible_length_, grid_object_lod_0_length_, frustum,
                         D3DXVECTOR3(eye.x, eye.y, eye.z), visible_pieces_, take_fade_steps());
    city_batches_->prepare(visible_pieces_, view_, projection_, frustum);

    // The opaque city first, nearest first, writing depth.
    begin_technique("technique_city", 0);
    check(device->SetRenderState(D3DRS_FOGENABLE, TRUE), __LINE__);
    city_batches_->draw_opaque();
    // The ground and the sky on the far plane: only where the city left room,
    // the ground over the sky as when both are drawn first.
    check(effect->EndPass(), __LINE__);
    // Pass 1 draws the sky and ground only where the city left the depth at the far plane.
    check(effect->BeginPass(1), __LINE__);
    check(device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE), 857);
    draw_sky();
    draw_ground();
    check(device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE), 892);
    // Then what is blended over all of it.
    check(effect->EndPass(), __LINE__);
    check(effect->BeginPass(2), __LINE__);
    city_batches_->draw_blended();
    end_technique();
    if (warming_up_) draw_each_city_mesh();
}

void GamePlayScene::draw_object_shadows_batched(const ViewFrustum& frustum) {
    // The instance list is rebuilt each frame.
    if (!shadow_instances_) shadow_instances_ = std::make_unique<Direct3D9MeshInstances>(get_direct_3d());
    Direct3D9MeshInstances& shadows = *shadow_instances_;
    shadows.clear();
    const D3DXMATRIX view_projection = view_ * projection_;
    for (ActiveObject* object : get_active_object_set()) {
        if (object->is_dead()) continue;
        const D3DXMATRIX turn = rotation_y(object->direction_);
        const vector3& position = object->position_;
        for (float height : floor_heights(*object)) {
            // No shadow on a floor above the object.
            if (position.y < height) continue;
            const D3DXMATRIX world = turn * translation(position.x, height + shadow_lift, position.z);
            if (!frustum.intersects(shadow_mesh_->get_bounds().transformed(world))) continue;
            // Each instance carries its full world-view-projection matrix and the colour white.
            shadows.add({world * view_projection, white});
        }
    }
    // With no visible shadows, the technique is not switched.
    if (shadows.size() == 0) return;
    shadows.upload();
    // Pass 2 of technique_city is the blended pass.
    begin_technique("technique_city", 2);
    // Each material subset of the shadow mesh is drawn across all instances.
    for (DWORD subset = 0; subset < shadow_mesh_->get_material_count(); ++subset) {
        shadows.draw(*shadow_mesh_, subset, 0, shadows.size());
    }
    end_technique();
}

void GamePlayScene::draw_grid_objects() {
    IDirect3DDevice9* device = get_direct_3d()->get_device();
    ID3DXEffect* effect = get_direct_3d()->get_effect();
    const float px = drawing_centre().x;
    const float pz = drawing_centre().z;
    const D3DXVECTOR3 eye(camera_->position_.x, camera_->position_.y, camera_->position_.z);

    // The set's order means nothing; the pieces are drawn farthest first, so
    // that a piece in a cross-fade is blended over what lies behind it.
    std::vector<std::pair<float, GridObject*>> drawn;
    const int fade_steps = take_fade_steps();
    for (GridObject* object : get_grid_object_set()) {
        const GridObjectRange range(px, pz, static_cast<float>(object->get_x()), static_cast<float>(object->get_z()));
        // Stepped once for each step taken since the last picture, so fades move at the pace of
        // the rules. With zero steps, nothing changes.
        for (int i = 0; i < fade_steps; ++i) object->update_visibility(range.within(grid_object_visible_length_));
        if (object->get_visibility() == 0.0f) continue;
        // Level 0 within the nearer range, level 1 beyond it.
        for (int i = 0; i < fade_steps; ++i) object->set_lod(range.within(grid_object_lod_0_length_) ? 0 : 1);
        const BoundingBox bounds = grid_object_model_bounds(*object).transformed(grid_object_world(*object));
        // A squared distance is enough to order by, with no square root.
        drawn.emplace_back(bounds.squared_distance(eye), object);
    }
    // Farthest first. The stable sort keeps the set's own order among pieces at equal distances.
    std::stable_sort(drawn.begin(), drawn.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

    for (const auto& [distance, object] : drawn) {
        last_world_view_projection_ = grid_object_world(*object) * view_ * projection_;
        check(effect->SetMatrix("WorldViewProjection", &last_world_view_projection_), 929);

        float* color = object->get_color();
        // No change of level: drawn opaque. This writes opacity 1 into the object's own colour.
        if (object->get_lod() == object->get_last_lod()) {
            color[3] = 1.0f;
            D3DXVECTOR4 object_color = to_d3d(color);
            check(effect->SetVector("object_color", &object_color), 963);
            check(effect->CommitChanges(), 964);
            object->render();
        } else {
            // The cross-fade: the old level whole, the new one over it.
            check(device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE), 944);
            color[3] = 1.0f;
            D3DXVECTOR4 object_color = to_d3d(color);
            check(effect->SetVector("object_color", &object_color), 947);
            check(effect->CommitChanges(), 948);
            object->render_last_lod();
            check(device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE), 952);
            color[3] = object->get_lod_blend();
            object_color = to_d3d(color);
            check(effect->SetVector("object_color", &object_color), 955);
            check(effect->CommitChanges(), 956);
            object->render();
        }
    }
}

void GamePlayScene::render_shadow(ActiveObject* object, const D3DXMATRIX& view_projection) {
    ID3DXEffect* effect = get_direct_3d()->get_effect();
    // Only the player's shadow takes a warning colour; other objects keep whatever add_color is
    // set.
    const bool is_player = object == player_;
    const D3DXMATRIX turn = rotation_y(object->direction_);
    const vector3& position = object->position_;
    for (float height : floor_heights(*object)) {
        if (position.y < height) continue;
        D3DXMATRIX world_view_projection = turn * translation(position.x, height + shadow_lift, position.z) * view_projection;
        check(effect->SetMatrix("WorldViewProjection", &world_view_projection), 1338);
        if (is_player) {
            // The player's shadow warns of the landing: red kills, yellow is a
            // long drop the umbrella makes survivable, blue is safe.
            if (player_->is_deadly_drop(height) || player_->is_dead()) {
                D3DXVECTOR4 red(0.5f, 0, 0, 1);
                check(effect->SetVector("add_color", &red), 1345);
            } else if (player_->is_long_drop(height)) {
                D3DXVECTOR4 yellow(0.5f, 0.5f, 0, 1);
                check(effect->SetVector("add_color", &yellow), 1350);
            } else {
                D3DXVECTOR4 blue(0, 0, 0.5f, 1);
                check(effect->SetVector("add_color", &blue), 1355);
            }
        }
        check(effect->CommitChanges(), 1359);
        shadow_mesh_->render();
    }
    if (is_player) {
        // After the player's shadow, add_color is set back to no extra colour.
        D3DXVECTOR4 none(0, 0, 0, 1);
        check(effect->SetVector("add_color", &none), 1367);
    }
}

void GamePlayScene::draw_held_items(const ViewFrustum* frustum) {
    ID3DXEffect* effect = get_direct_3d()->get_effect();
    const Player& player = *player_;
    const vector3& position = player.position_;

    if (player.action_mode_ == Player::balloon && blink_allows()) {
        // The balloon stands half a unit ahead and half a unit to the left of the player, and half
        // a unit higher.
        vector3 p = position + player.front_ * 0.5f - player.right_ * 0.5f;
        draw(balloon_mesh_, translation(p.x, p.y + 0.5f, p.z), 1039, 1040);
    }
    if (player.action_mode_ == Player::rocket && blink_allows()) {
        // Fixed to the camera: below the eye, spinning 100 degrees a second.
        D3DXMATRIX world = rotation_x_radians(half_turn_radians) *
                           rotation_z(static_cast<float>(get_time()) * 0.1f) * translation(0, -1, 0);
        // No view matrix, so the rocket stays fixed in eye space, one unit below the eye.
        last_world_view_projection_ = world * projection_;
        check(effect->SetMatrix("WorldViewProjection", &last_world_view_projection_), 1061);
        check(effect->CommitChanges(), 1062);
        rocket_mesh_->render();
    }
    for (ActiveObject* object : get_active_object_set()) {
        if (object->is_dead() || !object->get_model()) continue;
        const vector3& p = object->position_;
        const D3DXMATRIX world = rotation_y(object->direction_) * translation(p.x, p.y + model_lift, p.z);
        if (frustum && !frustum->intersects(object->get_model()->get_bounds().transformed(world))) {
            // Not in the picture: not drawn, but its matrix is still the last one computed.
            last_world_view_projection_ = world * view_ * projection_;
            continue;
        }
        draw(object->get_model(), world, 1101, 1104);
    }
    // Defaults set again before the umbrella.
    check(effect->SetVector("object_color", &white), 1109);
    check(effect->SetVector("add_color", &zero), 1110);
    if (player.action_mode_ == Player::umbrella && blink_allows()) {
        vector3 p = position + player.front_ * 0.2f - player.right_ * 0.1f;
        // Turned with the camera's yaw, so the umbrella keeps facing the same way on screen.
        draw(umbrella_mesh_, rotation_y(camera_->rotation_.y) * translation(p.x, p.y + 1.0f, p.z), 1122, 1123);
    }
}

void GamePlayScene::draw_lens_pass(IDirect3DTexture9* picture) {
    IDirect3DDevice9* device = get_direct_3d()->get_device();
    ID3DXEffect* effect = get_direct_3d()->get_effect();
    // The pass is chosen by lens_type_, within the Begin left open by render_current.
    check(effect->BeginPass(static_cast<UINT>(lens_type_)), 1145);
    check(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, lens_clear_color, 1.0f, 0), 1146);
    check(effect->SetMatrix("WorldViewProjection", &last_world_view_projection_), 1147);
    // Blended between the two steps. For example, 0.4 before, 0.44 now and a blend of 0.5 give
    // 0.42.
    const float ratio = draw_blend_ < 1.0f
                            ? lens_ratio_before_step_ + (lens_ratio_ - lens_ratio_before_step_) * draw_blend_
                            : lens_ratio_;
    check(effect->SetFloat("lens_ratio", ratio), 1171);
    check(effect->CommitChanges(), 1172);
    // The offscreen picture is bound to sampler 0 for the lens rectangle.
    check(device->SetTexture(0, picture), 1174);
    lens_rectangle_->ready();
    lens_rectangle_->render();
    check(effect->EndPass(), 1179);
}

void GamePlayScene::draw_overlays() {
    IDirect3DDevice9* device = get_direct_3d()->get_device();
    ID3DXEffect* effect = get_direct_3d()->get_effect();
    // Item 0 is the one whose aim is drawn.
    if (player_->selected_item_ == 0) {
        // The rocket's aim stands ahead of the eye, whatever the view.
        check(effect->BeginPass(3), 1185);
        // Without the view matrix, the aim sits 65 units straight ahead of the eye, scaled by 5.
        D3DXMATRIX world_projection = scaling(5, 5, 5) * translation(0, 0, 65) * projection_;
        check(effect->SetMatrix("WorldViewProjection", &world_projection), 1193);
        D3DXVECTOR4 aim_color(0, 1, 1, 0.5f);
        check(effect->SetVector("object_color", &aim_color), 1194);
        check(effect->CommitChanges(), 1195);
        aim_mesh_->render();
        check(effect->EndPass(), 1199);
        check(effect->SetVector("object_color", &white), 1201);
    }
    if (player_->action_mode_ == Player::scope) {
        // The scope model is in screen coordinates and keeps its shape on any window.
        check(effect->BeginPass(0), 1207);
        check(device->SetRenderState(D3DRS_ZENABLE, FALSE), 1209);
        check(device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE), 1210);
        // Divided by the aspect, so the scope stays round. For example, an aspect of 16/9 gives an
        // x scale of about 0.506. There is no projection: the matrix maps straight to clip space.
        D3DXMATRIX screen = scaling(0.9f / camera_->aspect_, 0.9f, 1) * translation(0, 0, 1);
        check(effect->SetMatrix("WorldViewProjection", &screen), 1216);
        check(effect->CommitChanges(), 1217);
        scope_mesh_->render();
        check(device->SetRenderState(D3DRS_ZENABLE, TRUE), 1220);
        check(device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE), 1221);
        check(effect->EndPass(), 1223);
    }
}

void GamePlayScene::draw_item_icons() {
    ID3DXSprite* sprite = get_direct_3d()->get_sprite();
    const float width = static_cast<float>(get_width());
    const float height = static_cast<float>(get_height());
    // center is the pivot inside the source rectangle, and position places that pivot on the
    // screen.
    auto icon = [&](RECT source, float center_x, float center_y, float x, float y, D3DCOLOR color) {
        D3DXVECTOR3 center(center_x, center_y, 0);
        D3DXVECTOR3 position(x, y, 0);
        sprite->Draw(item_texture_, &source, &center, &position, color);
    };

    sprite->Begin(D3DXSPRITE_ALPHABLEND);
    // The icons are placed by position alone, whatever transform a scene before left.
    reset_sprite_transform(sprite);
    switch (player_->selected_item_) {
    case 0:
        // Rocket icons stack up from the bottom-right corner, 20 pixels apart: the third, i = 2,
        // sits at height − 140. A count of zero or below draws none.
        for (int i = 0; i < player_->get_item_count(0); ++i) {
            icon({0, 0, 202, 200}, 101, 100, width - 101, height - 100 - 20.0f * i, 0xFFFFFFFF);
        }
        icon({256, 0, 332, 80}, 34, 38, width * 0.5f, height * 0.5f, 0x99FFFFFF);  // the crosshair
        break;
    case 1:
        // Item 1's icons stack 50 pixels apart.
        for (int i = 0; i < player_->get_item_count(1); ++i) {
            icon({0, 256, 186, 476}, 93, 110, width - 93, height - 110 - 50.0f * i, 0xFFFFFFFF);
        }
        break;
    case 2:
        icon({256, 256, 448, 396}, 96, 70, width - 96, height - 70, 0xFFFFFFFF);
        break;
    default:
        break;
    }
    // The medal is drawn near the bottom-left corner.
    if (player_->has_medal_) icon({384, 0, 448, 64}, 32, 32, 64 * 0.6f, height - 64 * 0.6f, 0x99FFFFFF);
    sprite->End();
}

}  // namespace pinwheel
