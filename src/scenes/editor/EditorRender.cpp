// The editor's picture: the stage as the play draws it, seen from the free
// camera, then the cursor's outline, the palette, the problems, the status
// line and the help over it.

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "graphics/Direct3D9.h"
#include "graphics/Direct3D9Font.h"
#include "graphics/Direct3D9TextureManager.h"
#include "graphics/ScreenScale.h"
#include "input/Input.h"
#include "play/Camera.h"
#include "play/Player.h"
#include "scenes/editor/EditorScene.h"
#include "scenes/editor/EditorTexts.h"
#include "scenes/game_play/GamePlayScene.h"
#include "scenes/shared/RimmedText.h"
#include "scenes/shared/SpriteDrawing.h"
#include "scenes/shared/SpriteSheet.h"
#include "stage_editing/StageLines.h"
#include "stage_editing/StageSelection.h"
#include "world/GridData.h"

namespace pinwheel {

namespace {

constexpr const char* module = "EditorScene";
// The status band's height at 640 × 480: two lines.
constexpr float band_height = 40.0f;
// The side of a palette picture's texture: sharp at the widest palette.
constexpr int picture_side = 64;
// The problems listed at the foot at most; the count says how many more.
constexpr int shown_problems = 4;

// The band and the cards are opaque: drawn without blending they cost the
// software renderer a fraction of a see-through card over the city.
constexpr D3DCOLOR band = 0xFF223A5C;          // the status line
constexpr D3DCOLOR panel = 0xFFF4F7FA;         // the palette's and the problems' cards
constexpr D3DCOLOR card_shadow = 0x80000000;   // their shadow, at the left and below
constexpr D3DCOLOR soft_ink = 0xFF56708F;      // the Japanese beside an English label
constexpr D3DCOLOR focus_band = 0x80FFAA11;    // the tool in hand
constexpr D3DCOLOR placeable = 0xFF33DD66;     // the cursor where the game would place the piece
constexpr D3DCOLOR overlapping = 0xFFFF3333;   // and where it would not
constexpr D3DCOLOR moving = 0xFFFFAA11;        // a piece being moved
constexpr D3DCOLOR selected = 0xFF33BBFF;      // the group chosen to copy
constexpr D3DCOLOR good = 0xFF2E9E4F;
constexpr D3DCOLOR warning = 0xFFC0392B;

struct ScreenPoint {
    float x = 0.0f, y = 0.0f;
    bool in_front = false;
};

ScreenPoint project(const D3DXMATRIX& m, float x, float y, float z, int width, int height) {
    const float px = x * m(0, 0) + y * m(1, 0) + z * m(2, 0) + m(3, 0);
    const float py = x * m(0, 1) + y * m(1, 1) + z * m(2, 1) + m(3, 1);
    const float pw = x * m(0, 3) + y * m(1, 3) + z * m(2, 3) + m(3, 3);
    if (pw <= 0.05f) return {};
    return {(px / pw * 0.5f + 0.5f) * width, (0.5f - py / pw * 0.5f) * height, true};
}

// The highest cell of a piece: how tall its outline is drawn.
int tallest_cell(const GridData& piece) {
    int tallest = 0;
    for (int z = 0; z < piece.get_depth(); ++z)
        for (int x = 0; x < piece.get_width(); ++x) tallest = std::max<int>(tallest, piece.get_cell(x, z).height);
    return tallest;
}

}  // namespace

bool EditorScene::render() {
    Direct3D9* direct_3d = get_direct_3d();
    IDirect3DDevice9* device = direct_3d->get_device();
    if (trial_) {
        trial_->render();
    } else {
        if (!pictures_) pictures_ = std::make_unique<PalettePictures>(direct_3d, picture_side, panel);
        refresh_view();
        if (!pending_preview_.empty()) {
            if (view_) write_preview(pending_preview_);
            pending_preview_.clear();
        }
        if (view_) {
            // Between two steps the camera stands between where they left it.
            drawn_step_ = steps_;
            drawn_blend_ = get_draw_blend();
            drawn_pose_ = camera_.pose_between_steps(drawn_blend_);
            Camera& camera = *view_->camera_;
            camera.position_ = drawn_pose_.position;
            camera.rotation_ = camera.rotation_target_ = vector3(drawn_pose_.pitch, drawn_pose_.yaw, 0.0f);
            camera.update();
            // The city is not drawn under the opaque band and cards.
            view_->covered_areas_ = opaque_areas();
            view_->render();
            view_->covered_areas_.clear();
        } else {
            check(device->BeginScene(), module, __LINE__);
            check(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF445566, 1.0f, 0), module, __LINE__);
            check(device->EndScene(), module, __LINE__);
        }
    }
    // The sheet went with the caches when a stage was made or let go.
    if (!sprite_texture_) sprite_texture_ = direct_3d->get_texture_manager()->load("sprite", "media/image/title.png");

    if (!trial_) {
        // The pictures of the rows in view not drawn yet: each drawn once, outside the frame's scene.
        const auto [first, shown] = palette_rows();
        for (int i = first; i < first + shown; ++i)
            if (const std::string model = picture_model(tools_[i]); !model.empty()) pictures_->picture(model);
    }
    check(device->BeginScene(), module, __LINE__);
    ID3DXSprite* sprite = direct_3d->get_sprite();
    if (!trial_) {
        check(sprite->Begin(0), module, __LINE__);
        draw_opaque_panels();
        reset_sprite_transform(sprite);
        check(sprite->End(), module, __LINE__);
    }
    check(sprite->Begin(D3DXSPRITE_ALPHABLEND), module, __LINE__);
    if (!trial_) {
        draw_cursor();
        draw_panel_marks();
    }
    reset_sprite_transform(sprite);
    check(sprite->End(), module, __LINE__);
    draw_texts();
    if (help_shown_ && !trial_) draw_help();
    if (naming_) draw_naming();
    check(device->EndScene(), module, __LINE__);
    return true;
}

void EditorScene::write_preview(const std::string& path) {
    constexpr UINT size = 512;
    IDirect3DDevice9* device = get_direct_3d()->get_device();
    IDirect3DTexture9* texture = nullptr;
    IDirect3DSurface9* target = nullptr;
    IDirect3DSurface9* depth = nullptr;
    IDirect3DSurface9* screen = nullptr;
    IDirect3DSurface9* screen_depth = nullptr;
    const D3DPRESENT_PARAMETERS& parameters = get_direct_3d()->get_present_parameters();
    HRESULT result = device->CreateTexture(size, size, 1, D3DUSAGE_RENDERTARGET, parameters.BackBufferFormat,
                                           D3DPOOL_DEFAULT, &texture, nullptr);
    if (SUCCEEDED(result)) result = texture->GetSurfaceLevel(0, &target);
    if (SUCCEEDED(result)) {
        result = device->CreateDepthStencilSurface(size, size, parameters.AutoDepthStencilFormat, D3DMULTISAMPLE_NONE,
                                                   0, TRUE, &depth, nullptr);
    }
    if (SUCCEEDED(result)) result = device->GetRenderTarget(0, &screen);
    if (SUCCEEDED(result)) result = device->GetDepthStencilSurface(&screen_depth);
    if (SUCCEEDED(result)) {
        // The player's own view at the start, as the stage select's previews show it.
        Camera& camera = *view_->camera_;
        const float aspect = camera.aspect_;
        camera.aspect_ = 1.0f;
        camera.position_ = view_->player_->position_ + vector3(0.0f, view_->player_->eye_height_, 0.0f);
        camera.rotation_ = camera.rotation_target_ = vector3(start_pitch(), view_->player_->direction_, 0.0f);
        camera.update();
        device->SetRenderTarget(0, target);
        device->SetDepthStencilSurface(depth);
        view_->render();
        device->SetRenderTarget(0, screen);
        device->SetDepthStencilSurface(screen_depth);
        camera.aspect_ = aspect;
        result = D3DXSaveSurfaceToFileA(path.c_str(), D3DXIFF_PNG, target, nullptr, nullptr);
    }
    for (IUnknown* made : std::initializer_list<IUnknown*>{screen_depth, screen, depth, target, texture}) {
        if (made) made->Release();
    }
    if (FAILED(result)) {
        say({"The stage is saved, but its preview " + path + " could not be written.",
             "\x83\x76\x83\x8C\x83\x72\x83\x85\x81\x5B\x82\xF0\x95\xDB\x91\xB6\x82\xC5\x82\xAB\x82\xDC\x82"
             "\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD"});  // プレビューを保存できませんでした
    }
}

RECT EditorScene::palette_box() {
    const float scale = screen_scale(get_width(), get_height());
    auto px = [scale](float design) { return static_cast<LONG>(std::lround(design * scale)); };
    return RECT{px(6), px(band_height + 8), px(150), problems_box().top - px(28)};
}

RECT EditorScene::problems_box() {
    // As tall as the lines it shows (one to four), so that it hides little of the view.
    const float scale = screen_scale(get_width(), get_height());
    auto px = [scale](float design) { return static_cast<LONG>(std::lround(design * scale)); };
    const int lines = std::clamp(static_cast<int>(problems().size()), 1, shown_problems);
    const int heading = get_direct_3d()->get_font(scaled_pixels(14.0f, scale))->get_height();
    const int line = get_direct_3d()->get_font(scaled_pixels(12.0f, scale))->get_height() + px(1);
    const LONG height = px(4) + heading + px(2) + lines * line + px(6);
    return RECT{px(6), get_height() - px(6) - height, get_width() - px(6), get_height() - px(6)};
}

int EditorScene::palette_pitch() const {
    // Two lines of its font: the name stands in the middle, its picture beside it.
    return 2 * get_direct_3d()->get_font(scaled_pixels(12.0f, screen_scale(get_width(), get_height())))->get_height();
}

std::pair<int, int> EditorScene::palette_rows() {
    const RECT palette = palette_box();
    const float scale = screen_scale(get_width(), get_height());
    const int rows = std::max(1, static_cast<int>((palette.bottom - palette.top - std::lround(8 * scale)) / palette_pitch()));
    const int count = static_cast<int>(tools_.size());
    const int first = std::clamp(tool_ - rows / 2, 0, std::max(0, count - rows));
    return {first, std::min(rows, count - first)};
}

std::string EditorScene::picture_model(const EditorTool& tool) {
    switch (tool.kind) {
    case EditorTool::Kind::piece:
        if (const GridData* piece = occupancy_.find_piece(tool.name); piece && !piece->get_mesh_file(0).empty())
            return "media/model/" + piece->get_mesh_file(0);
        return "";
    case EditorTool::Kind::goal: return "media/model/goal.x";
    case EditorTool::Kind::item: return "media/model/" + tool.name + ".x";
    case EditorTool::Kind::start: break;
    }
    return "";
}

void EditorScene::draw_line(float x0, float y0, float x1, float y1, D3DCOLOR colour, float width) {
    ID3DXSprite* sprite = get_direct_3d()->get_sprite();
    const float length = std::hypot(x1 - x0, y1 - y0);
    if (length < 0.5f) return;
    const RECT& source = sheet::white_square;
    const float side = static_cast<float>(source.right - source.left);
    D3DXMATRIX scaling, turning, moving_to;
    D3DXMatrixScaling(&scaling, length / side, width / side, 1.0f);
    D3DXMatrixRotationZ(&turning, std::atan2(y1 - y0, x1 - x0));
    D3DXMatrixTranslation(&moving_to, x0, y0, 0.0f);
    draw_layer(sprite, sprite_texture_, source, 0.0f, side / 2.0f, scaling * turning * moving_to, colour);
}

void EditorScene::draw_cursor() {
    const int width = get_width(), height = get_height();
    const float scale = screen_scale(width, height);
    const float thin = std::max(1.0f, 2.0f * scale);
    // The crosshair the cursor follows.
    const float cx = width / 2.0f, cy = height / 2.0f, arm = 8.0f * scale;
    draw_line(cx - arm, cy, cx + arm, cy, 0xCCFFFFFF, thin);
    draw_line(cx, cy - arm, cx, cy + arm, 0xCCFFFFFF, thin);
    if (!cursor_ || !view_) return;

    // What would be placed: a piece's footprint as the stage map stamps it,
    // or the cell an item, the start or the goal would stand in.
    long long x0 = cursor_->x, z0 = cursor_->z, x1 = x0 + 1, z1 = z0 + 1;
    float bottom = static_cast<float>(cursor_->height), top = bottom + 2.0f;
    D3DCOLOR colour = placeable;
    const EditorTool& tool = tools_[tool_];
    if (moving_) {
        colour = moving;
    } else if (tool.kind == EditorTool::Kind::piece) {
        if (const GridData* piece = occupancy_.find_piece(tool.name)) {
            const CellBox box = footprint_of(cursor_->x, cursor_->z, cursor_turn_, piece->get_width(), piece->get_depth());
            x0 = box.x0, z0 = box.z0, x1 = box.x1, z1 = box.z1;
            bottom = 0.0f;
            top = static_cast<float>(std::max(1, tallest_cell(*piece)));
            if (!occupancy_.would_place(tool.name, cursor_->x, cursor_->z, cursor_turn_)) colour = overlapping;
        }
    }
    const D3DXMATRIX m = view_->view_matrix() * view_->projection_matrix();
    draw_selection(m, thin);
    if (pasting_) {
        // The paste's outline instead of the tool's: red where it would not be placed.
        const CellBox box = paste_footprint(cursor_->x, cursor_->z);
        draw_box(m, static_cast<float>(box.x0), static_cast<float>(box.z0), static_cast<float>(box.x1),
                 static_cast<float>(box.z1), 0.0f, 2.0f, paste_would_place(cursor_->x, cursor_->z) ? placeable : overlapping,
                 thin);
        return;
    }
    draw_box(m, static_cast<float>(x0), static_cast<float>(z0), static_cast<float>(x1), static_cast<float>(z1), bottom,
             top, colour, thin);
}

void EditorScene::draw_box(const D3DXMATRIX& m, float x0, float z0, float x1, float z1, float bottom, float top,
                           D3DCOLOR colour, float thin) {
    const int width = get_width(), height = get_height();
    const float xs[2] = {x0, x1};
    const float ys[2] = {bottom + 0.05f, top};
    const float zs[2] = {z0, z1};
    ScreenPoint corner[2][2][2];
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            for (int k = 0; k < 2; ++k) corner[i][j][k] = project(m, xs[i], ys[j], zs[k], width, height);
    auto edge = [&](const ScreenPoint& a, const ScreenPoint& b) {
        if (a.in_front && b.in_front) draw_line(a.x, a.y, b.x, b.y, colour, thin);
    };
    for (int j = 0; j < 2; ++j) {
        edge(corner[0][j][0], corner[1][j][0]);
        edge(corner[1][j][0], corner[1][j][1]);
        edge(corner[1][j][1], corner[0][j][1]);
        edge(corner[0][j][1], corner[0][j][0]);
    }
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 2; ++k) edge(corner[i][0][k], corner[i][1][k]);
}

void EditorScene::draw_selection(const D3DXMATRIX& m, float thin) {
    const std::optional<CellRectangle> chosen = selection();
    if (!chosen) return;
    // A flat rectangle on the ground around the chosen cells.
    draw_box(m, static_cast<float>(chosen->x0), static_cast<float>(chosen->z0), static_cast<float>(chosen->x1 + 1),
             static_cast<float>(chosen->z1 + 1), 0.0f, 0.3f, selected, thin);
}

CellBox EditorScene::paste_footprint(int x, int z) {
    // Every pasted piece's footprint, and every item's cell, joined.
    CellBox whole{x, z, x + 1, z + 1};
    bool first = true;
    for (const StageLine& line : clipboard_.lines) {
        std::array<float, 3> place{};
        place_of(line, place);
        const int to_x = static_cast<int>(place[0]) + x - clipboard_.x, to_z = static_cast<int>(place[2]) + z - clipboard_.z;
        CellBox box{to_x, to_z, to_x + 1, to_z + 1};
        if (line.kind == StageLineKind::piece) {
            if (const GridData* piece = occupancy_.find_piece(line.name))
                box = footprint_of(to_x, to_z, line.given > 4 ? line.turn : 0, piece->get_width(), piece->get_depth());
        }
        if (first) whole = box;
        whole = CellBox{std::min(whole.x0, box.x0), std::min(whole.z0, box.z0), std::max(whole.x1, box.x1),
                        std::max(whole.z1, box.z1)};
        first = false;
    }
    return whole;
}

std::vector<RECT> EditorScene::opaque_areas() {
    const float scale = screen_scale(get_width(), get_height());
    return {RECT{0, 0, get_width(), static_cast<LONG>(std::lround(band_height * scale))}, palette_box(),
            problems_box()};
}

void EditorScene::draw_opaque_panels() {
    ID3DXSprite* sprite = get_direct_3d()->get_sprite();
    const float scale = screen_scale(get_width(), get_height());
    auto px = [scale](float design) { return static_cast<LONG>(std::lround(design * scale)); };
    // Plain colour cleared into rectangles: the software renderer fills them
    // as memory, where a stretched sprite would be shaded pixel by pixel.
    IDirect3DDevice9* device = get_direct_3d()->get_device();
    const std::vector<RECT> areas = opaque_areas();
    const RECT& band_area = areas[0];
    const RECT& palette = areas[1];
    const D3DRECT band_rect{band_area.left, band_area.top, band_area.right, band_area.bottom};
    check(device->Clear(1, &band_rect, D3DCLEAR_TARGET, band, 1.0f, 0), module, __LINE__);
    std::vector<D3DRECT> cards;
    for (auto card = areas.begin() + 1; card != areas.end(); ++card)
        cards.push_back(D3DRECT{card->left, card->top, card->right, card->bottom});
    check(device->Clear(static_cast<DWORD>(cards.size()), cards.data(), D3DCLEAR_TARGET, panel, 1.0f, 0), module,
          __LINE__);
    // Each row's picture, on the card's own ground.
    const auto [first, shown] = palette_rows();
    const int pitch = palette_pitch();
    for (int i = 0; i < shown; ++i) {
        const std::string model = picture_model(tools_[first + i]);
        IDirect3DTexture9* picture = model.empty() || !pictures_ ? nullptr : pictures_->picture(model);
        if (!picture) continue;
        const LONG top = palette.top + px(4) + i * pitch + px(1);
        const RECT whole{0, 0, picture_side, picture_side};
        draw_stretched(sprite, picture, whole, RECT{palette.left + px(4), top, palette.left + px(4) + pitch - px(2), top + pitch - px(2)},
                       0xFFFFFFFF);
    }
}

void EditorScene::draw_shadow_of(const RECT& card) {
    // Only the strips the opaque card leaves uncovered: its left and its foot.
    ID3DXSprite* sprite = get_direct_3d()->get_sprite();
    const LONG shift = std::lround(3.0f * screen_scale(get_width(), get_height()));
    draw_stretched(sprite, sprite_texture_, sheet::white_square,
                   RECT{card.left - shift, card.top + shift, card.left, card.bottom + shift}, card_shadow);
    draw_stretched(sprite, sprite_texture_, sheet::white_square,
                   RECT{card.left, card.bottom, card.right - shift, card.bottom + shift}, card_shadow);
}

void EditorScene::draw_panel_marks() {
    ID3DXSprite* sprite = get_direct_3d()->get_sprite();
    const float scale = screen_scale(get_width(), get_height());
    auto px = [scale](float design) { return static_cast<LONG>(std::lround(design * scale)); };
    const RECT palette = palette_box();
    draw_shadow_of(palette);
    draw_shadow_of(problems_box());
    // The tool in hand lit.
    const int pitch = palette_pitch();
    const auto [first, rows] = palette_rows();
    if (tool_ >= first && tool_ < first + rows) {
        const LONG top = palette.top + px(4) + (tool_ - first) * pitch;
        draw_stretched(sprite, sprite_texture_, sheet::white_square, RECT{palette.left, top, palette.right, top + pitch},
                       focus_band);
    }
}

void EditorScene::draw_texts() {
    Direct3D9* direct_3d = get_direct_3d();
    const int width = get_width(), height = get_height();
    const float scale = screen_scale(width, height);
    auto px = [scale](float design) { return static_cast<int>(std::lround(design * scale)); };
    Direct3D9Font* font = direct_3d->get_font(scaled_pixels(14.0f, scale));
    Direct3D9Font* small = direct_3d->get_font(scaled_pixels(12.0f, scale));
    const int gap = font->get_height() / 2;

    // The status line: the editor, the stage, whether it may be saved; under
    // it the cursor's cell and the way to the help.
    const Label status = trial_ ? editor_text::testing : is_cleared() ? editor_text::cleared : editor_text::not_cleared;
    std::string heading =
        std::string(editor_text::title.english) + "  " + editor_text::title.japanese + "   " + edited_name_;
    if (editor_.history().is_changed()) heading += " *";
    const D3DCOLOR status_colour = trial_ ? 0xFFFFFFFF : is_cleared() ? 0xFF7CFC9A : 0xFFFFC27A;
    const std::string status_text = std::string(status.english) + "  " + status.japanese;
    if (trial_) {
        // Over the play, which keeps its clock in the upper left corner.
        draw_rimmed_text(font, RECT{0, px(4), width - px(8), height}, status_text.c_str(), DT_RIGHT, status_colour,
                         std::max(1, px(1)));
        return;
    }
    font->draw_text(px(8), px(4), heading.c_str(), 0xFFFFFFFF);
    font->draw_text(width - px(8) - font->get_text_width(status_text.c_str()), px(4), status_text.c_str(),
                    status_colour);
    const int second_line = px(band_height - 4) - small->get_height();
    if (cursor_) {
        const std::string where = "(" + std::to_string(cursor_->x) + ", " + std::to_string(cursor_->z) + ")";
        small->draw_text(px(8), second_line, where.c_str(), 0xFFDDE6F0);
    }
    const std::string hint = std::string(editor_text::help_hint.english) + "  " + editor_text::help_hint.japanese;
    small->draw_text(width - px(8) - small->get_text_width(hint.c_str()), second_line, hint.c_str(), 0xFFDDE6F0);

    // The palette in two draws: the names, and at the right the Japanese of
    // the start, goal and items and the turn of the piece in hand.
    const RECT palette = palette_box();
    const auto [first, rows] = palette_rows();
    std::string names, right_column;
    for (int i = first; i < first + rows; ++i) {
        const EditorTool& tool = tools_[i];
        names += (tool.kind == EditorTool::Kind::piece ? tool.name : std::string(tool.label.english)) + "\n\n";
        if (tool.kind != EditorTool::Kind::piece) right_column += tool.label.japanese;
        else if (i == tool_) right_column += std::to_string(cursor_turn_);
        right_column += "\n\n";
    }
    // Each name in the middle of its row of two lines, right of its picture.
    const int text_top = palette.top + px(4) + small->get_height() / 2;
    const int text_left = palette.left + px(4) + palette_pitch() + px(4);
    small->draw_text(text_left, text_top, names.c_str(), colour::ink);
    small->draw_text_in(RECT{palette.left, text_top, palette.right - px(6), palette.bottom}, right_column.c_str(),
                        DT_RIGHT | DT_NOCLIP, soft_ink);

    // The message of the last command, over the problems.
    if (!message_.empty()) {
        const LONG bottom = problems_box().top - px(4);
        RECT line{px(158), bottom - font->get_height(), width - px(8), bottom};
        const std::string text = message_.english + "  " + message_.japanese;
        draw_rimmed_text(font, line, text.c_str(), DT_LEFT, 0xFFFFFFFF, std::max(1, px(1)));
    }

    // The problems, as the stage checker names them, by line; at the right
    // what saving waits for.
    const std::vector<stage_check::Finding>& found = problems();
    int y = problems_box().top + px(4);
    const std::string title = std::string(editor_text::problems.english) + " (" + std::to_string(found.size()) + ")";
    font->draw_text(px(14), y, title.c_str(), found.empty() ? good : warning);
    font->draw_text(px(14) + font->get_text_width(title.c_str()) + gap, y, editor_text::problems.japanese, soft_ink);
    const Label& saving = is_cleared() ? editor_text::save_hint : editor_text::clear_hint;
    const std::string saving_text = std::string(saving.english) + "  " + saving.japanese;
    small->draw_text(width - px(14) - small->get_text_width(saving_text.c_str()),
                     y + (font->get_height() - small->get_height()) / 2, saving_text.c_str(),
                     is_cleared() ? good : soft_ink);
    y += font->get_height() + px(2);
    if (found.empty()) {
        const std::string fine = std::string(editor_text::no_problems.english) + "  " + editor_text::no_problems.japanese;
        small->draw_text(px(14), y, fine.c_str(), good);
    }
    const int shown = std::min<int>(shown_problems, static_cast<int>(found.size()));
    for (int i = 0; i < shown; ++i) {
        std::string text = (found[i].line > 0 ? "line " + std::to_string(found[i].line) + ": " : "") + found[i].text;
        if (i == shown - 1 && static_cast<int>(found.size()) > shown)
            text += "  (+" + std::to_string(found.size() - shown) + ")";
        small->draw_text(px(14), y, text.c_str(), colour::ink);
        y += small->get_height() + px(1);
    }
}

void EditorScene::draw_help() {
    Direct3D9* direct_3d = get_direct_3d();
    ID3DXSprite* sprite = direct_3d->get_sprite();
    const int width = get_width(), height = get_height();
    const float scale = screen_scale(width, height);
    auto px = [scale](float design) { return static_cast<LONG>(std::lround(design * scale)); };
    Direct3D9Font* small = direct_3d->get_font(scaled_pixels(12.0f, scale));
    const int line_height = small->get_height();
    const int lines = static_cast<int>(std::size(editor_text::help)) * 2;
    const LONG box_height = lines * line_height + px(16);
    // As wide as its widest line with even margins, beside the palette and
    // within the window.
    LONG widest = 0;
    for (const Label& line : editor_text::help)
        widest = std::max<LONG>({widest, small->get_text_width(line.english), small->get_text_width(line.japanese)});
    const LONG box_width = std::min<LONG>(width - px(160), widest + px(20));
    const RECT box{px(156), px(band_height + 8), px(156) + box_width, px(band_height + 8) + box_height};
    check(sprite->Begin(D3DXSPRITE_ALPHABLEND), module, __LINE__);
    draw_card(sprite, sprite_texture_, box, 0xE6FFFFFF, 3.0f * scale);
    reset_sprite_transform(sprite);
    check(sprite->End(), module, __LINE__);
    // Two draws: the English lines, and the Japanese each under its own.
    std::string english, japanese = "\n";
    for (const Label& line : editor_text::help) {
        english += std::string(line.english) + "\n\n";
        japanese += std::string(line.japanese) + "\n\n";
    }
    small->draw_text(box.left + px(10), box.top + px(8), english.c_str(), colour::ink);
    small->draw_text(box.left + px(10), box.top + px(8), japanese.c_str(), soft_ink);
}

void EditorScene::draw_naming() {
    Direct3D9* direct_3d = get_direct_3d();
    ID3DXSprite* sprite = direct_3d->get_sprite();
    const int width = get_width(), height = get_height();
    const float scale = screen_scale(width, height);
    auto px = [scale](float design) { return static_cast<LONG>(std::lround(design * scale)); };
    Direct3D9Font* font = direct_3d->get_font(scaled_pixels(16.0f, scale));
    const RECT box{width / 2 - px(220), height / 2 - px(40), width / 2 + px(220), height / 2 + px(40)};
    check(sprite->Begin(D3DXSPRITE_ALPHABLEND), module, __LINE__);
    draw_card(sprite, sprite_texture_, box, 0xF2FFFFFF, 4.0f * scale);
    reset_sprite_transform(sprite);
    check(sprite->End(), module, __LINE__);
    font->draw_text(box.left + px(14), box.top + px(10), editor_text::save_as.english, colour::ink);
    font->draw_text(box.left + px(14), box.top + px(10) + font->get_height(), editor_text::save_as.japanese, soft_ink);
    const std::string typed = typed_name_ + ((get_time() / 400) % 2 ? "_" : " ");
    font->draw_text(box.left + px(14), box.bottom - px(10) - font->get_height(), typed.c_str(), 0xFF000000);
}

}  // namespace pinwheel
