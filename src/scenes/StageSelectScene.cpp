/*
 * Runs the stage select over a StageSelectModel, which owns the page, its cards and every hit
 * test. update turns a click into a page change, a stage choice or the options screen. render
 * draws the background, cards, marks, arrows, options button and pointer from the model's
 * rectangles. Preview textures are loaded card by card in the order of model_.stage_list_, so
 * preview_textures_[k] belongs to card k. Any page change must unload the old cards' textures by
 * name and then reload the list.
 */
#include "scenes/StageSelectScene.h"

#include "app/Input.h"
#include "graphics/Direct3D9.h"
#include "graphics/Direct3D9TextureManager.h"
#include "scenes/SpriteDrawing.h"
#include "sound/SoundManager.h"

namespace pinwheel {

namespace {

constexpr const char* module = "StageSelectScene";
// Used for any card whose own preview fails to load.
constexpr const char* default_preview = "media/stage/default.png";

float centre_x(const RECT& rect) { return (rect.left + rect.right) / 2.0f; }
float centre_y(const RECT& rect) { return (rect.top + rect.bottom) / 2.0f; }

}  // namespace

StageSelectScene::StageSelectScene(GameMain* game_main)
    : Scene(game_main), model_(get_save_data(), get_width(), get_height()) {
    Direct3D9TextureManager* textures = get_direct_3d()->get_texture_manager();
    sprite_texture_ = textures->load("sprite", "media/image/title.png");
    background_texture_ = textures->load("bg", "media/image/title-bg.png");
    ok_sound_ = get_sound_manager()->load_sound("ok");
    click_sound_ = get_sound_manager()->load_sound("click");
    // Previews come last, once the model has listed the page's cards.
    load_previews();
}

StageSelectScene::~StageSelectScene() {
    Direct3D9TextureManager* textures = get_direct_3d()->get_texture_manager();
    textures->unload("bg");
    unload_previews();
}

void StageSelectScene::load_previews() {
    Direct3D9TextureManager* textures = get_direct_3d()->get_texture_manager();
    for (const StageCard& card : model_.stage_list_) {
        IDirect3DTexture9* texture = nullptr;
        // Only common::exception<long> is caught, the type a missing texture raises; a failure of
        // the default picture is not caught.
        try {
            texture = textures->load(card.texture_name_.c_str(), card.preview_file_.c_str());
        } catch (const common::exception<long>&) {
            // A stage without its own picture shows the common one.
            texture = textures->load(card.texture_name_.c_str(), default_preview);
        }
        // One push per card keeps index k of preview_textures_ aligned with card k.
        preview_textures_.push_back(texture);
    }
}

void StageSelectScene::unload_previews() {
    Direct3D9TextureManager* textures = get_direct_3d()->get_texture_manager();
    // Textures are unloaded by each card's texture_name_, so this must run while stage_list_ still
    // holds the cards that loaded them.
    for (const StageCard& card : model_.stage_list_) textures->unload(card.texture_name_.c_str());
    preview_textures_.clear();
}

void StageSelectScene::update() {
    Input* input = get_input();
    // The size is refreshed before any hit test, so the rectangles follow a resized window.
    model_.set_client_size(get_width(), get_height());
    // The O key or a click on the corner button opens options; the return keeps that click from
    // reaching the cards.
    if (input->is_key_pressed('O') ||
        (Input::is_pressed(input->a_) &&
         CornerButton::is_hit(get_width(), get_height(), input->mouse_client_x_, input->mouse_client_y_))) {
        ok_sound_->play(false);
        next_scene_ = "options";
        return;
    }
    // Everything below needs a fresh press of button a.
    if (!Input::is_pressed(input->a_)) return;

    // The page may be rebuilt by the click: forget the shown pictures first.
    const std::vector<StageCard> shown = model_.stage_list_;
    std::string chosen;
    // click may replace stage_list_ with the new page's cards, which is why the copy made above is
    // used for unloading.
    switch (model_.click(input->mouse_client_x_, input->mouse_client_y_, chosen)) {
    case StageSelectModel::Click::previous_page:
    case StageSelectModel::Click::next_page: {
        Direct3D9TextureManager* textures = get_direct_3d()->get_texture_manager();
        // The old page's textures go by their old names before the new page's previews are loaded.
        for (const StageCard& card : shown) textures->unload(card.texture_name_.c_str());
        preview_textures_.clear();
        load_previews();
        ok_sound_->play(false);
        break;
    }
    case StageSelectModel::Click::stage:
        ok_sound_->play(false);
        // `chosen` is kept as the stage for the intro scene.
        stage_name_ = chosen;
        next_scene_ = "stage_intro";
        break;
    case StageSelectModel::Click::nothing:
        // A click that hits nothing still gets the click sound.
        click_sound_->play(false);
        break;
    }
}

bool StageSelectScene::render() {
    Direct3D9* direct_3d = get_direct_3d();
    IDirect3DDevice9* device = direct_3d->get_device();
    ID3DXSprite* sprite = direct_3d->get_sprite();
    Input* input = get_input();
    const int width = get_width();
    const int height = get_height();
    const int mouse_x = input->mouse_client_x_;
    const int mouse_y = input->mouse_client_y_;
    // While a is held, the hovered card, the options button and the pointer are drawn pressed.
    const bool held = Input::is_held(input->a_);
    // Set again so that this frame's hit tests use this frame's size.
    model_.set_client_size(width, height);

    // Each check passes the module name and a fixed number that identify the failing call.
    check(device->BeginScene(), module, 108);
    // Pages 0 to 2 clear to a deeper blue; the extension pages clear to a lighter one.
    const D3DCOLOR clear_color = model_.page_ <= 2 ? 0xFF11AAFF : 0xFF99EEFF;
    check(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clear_color, 1.0f, 0), module, 109);
    check(sprite->Begin(D3DXSPRITE_ALPHABLEND), module, 110);

    // The 2048 × 1024 background area, pivoted on its centre, is scaled so its height fills the
    // window and is centred; at 480 pixels high the scale is 0.46875.
    draw_layer(sprite, background_texture_, RECT{0, 1024, 2048, 2048}, 1024.0f, 512.0f,
               scale_and_move(height / 1024.0f, width / 2.0f, height / 2.0f), 0x66333399);

    // `hit` is compared by address below, so it must point into stage_list_.
    const StageCard* hit = model_.get_hit_stage(mouse_x, mouse_y);
    const RECT card_source{0, 512, 128, 640};
    for (std::size_t k = 0; k < model_.stage_list_.size(); ++k) {
        const StageCard& card = model_.stage_list_[k];
        const float cx = centre_x(card.rect_);
        const float cy = centre_y(card.rect_);
        const float card_width = static_cast<float>(rect_width(card.rect_));
        float offset = 0.0f;
        D3DCOLOR card_color = 0xFFFFFFFF;
        if (&card == hit) {
            card_color = 0xFFFFAA11;
            // A pressed card shifts 3 pixels left and down.
            if (held) offset = 3.0f;
        }
        // The 128-pixel frame is scaled to the card width plus 10 and drawn twice: a translucent
        // black shadow 5 pixels left and down, then the frame. A 118-pixel card gives a scale of
        // 1.
        const float frame_scale = (card_width + 10.0f) / 128.0f;
        draw_layer(sprite, sprite_texture_, card_source, 64.0f, 64.0f, scale_and_move(frame_scale, cx - 5.0f, cy + 5.0f),
                   0x99000000);
        draw_layer(sprite, sprite_texture_, card_source, 64.0f, 64.0f,
                   scale_and_move(frame_scale, cx - offset, cy + offset), card_color);
        // Scaling by card_width / 512 around the 256,256 pivot fits a 512-wide preview rectangle
        // to the card.
        draw_layer(sprite, preview_textures_[k], model_.preview_rect_, 256.0f, 256.0f,
                   scale_and_move(card_width / 512.0f, cx - offset, cy + offset), 0xFFFFFFFF);

        // Both marks sit where the cleared mark meets the card's lower right corner.
        const RECT& mark = model_.cleared_mark_rects_[k];
        // Centres the mark so its right and lower edges meet the card's. A 118-wide card with a
        // 32-wide mark gives cx + 43.
        const float mark_x = cx + (card_width - rect_width(mark)) / 2.0f - offset;
        const float mark_y = cy + (rect_height(card.rect_) - rect_height(mark)) / 2.0f + offset;
        if (card.is_cleared_) {
            draw_layer_centred(sprite, sprite_texture_, mark, scale_and_move(1.0f, mark_x, mark_y), 0x99FFFFFF);
        }
        if (card.has_medal_) {
            draw_layer_centred(sprite, sprite_texture_, model_.medal_mark_rects_[k],
                               scale_and_move(1.0f, mark_x, mark_y), 0x99FFFFFF);
        }
    }

    const int previous_width = rect_width(model_.previous_arrow_rect_);
    const int next_width = rect_width(model_.next_arrow_rect_);
    // Page 0 has no previous arrow.
    if (model_.page_ > 0) {
        // A hovered arrow uses the picture 256 pixels to its right on the sheet.
        const RECT source = model_.is_previous_arrow_hit(mouse_x, mouse_y)
                                ? moved_right(model_.previous_arrow_rect_, 256)
                                : model_.previous_arrow_rect_;
        // Each arrow is centred 5 pixels in from its window edge, at half the height.
        draw_layer_centred(sprite, sprite_texture_, source,
                           scale_and_move(1.0f, previous_width / 2.0f + 5.0f, height / 2.0f), 0xFFFFFFFF);
    }
    if (model_.has_next_page()) {
        const RECT source = model_.is_next_arrow_hit(mouse_x, mouse_y) ? moved_right(model_.next_arrow_rect_, 256)
                                                                       : model_.next_arrow_rect_;
        draw_layer_centred(sprite, sprite_texture_, source,
                           scale_and_move(1.0f, width - next_width / 2.0f - 5.0f, height / 2.0f), 0xFFFFFFFF);
    }

    options_button_.draw(direct_3d, sprite_texture_, width, height, mouse_x, mouse_y, held);

    // The pointer's tip is 5 pixels into its picture.
    const RECT pointer = held ? moved_right(model_.pointer_rect_, 128) : model_.pointer_rect_;
    // Pivot 0,0 with a shift of 5 pixels up and left puts the tip on the mouse. While held, the
    // picture 128 pixels to the right on the sheet is used.
    draw_layer(sprite, sprite_texture_, pointer, 0.0f, 0.0f,
               scale_and_move(1.0f, mouse_x - 5.0f, mouse_y - 5.0f), 0xFFFFFFFF);

    reset_sprite_transform(sprite);
    check(sprite->End(), module, 269);
    check(device->EndScene(), module, 270);
    return true;
}

}  // namespace pinwheel
