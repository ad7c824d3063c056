/*
 * Runs the stage select screen on top of StageSelectModel: the model owns the page, its cards, the
 * hit tests and the save data, while this scene loads a preview texture for each card, reads the
 * pointer, keys and pads every step, and draws. update turns a press into a model Click and hands
 * it to act, which swaps the preview textures after a page turn, names the stage for the intro or
 * the editor, or asks for a replay. preview_textures_ matches model_.stage_list_ index by index,
 * so every rebuild of the list must be followed by unloading the old names and calling
 * load_previews. render draws in layers, flushing the sprite before text so the text lands over
 * the cards.
 */
#include "scenes/stage_select/StageSelectScene.h"

#include <algorithm>

#include "game/GameMain.h"
#include "game/ReplayRequest.h"
#include "graphics/Direct3D9.h"
#include "graphics/Direct3D9Font.h"
#include "graphics/Direct3D9TextureManager.h"
#include "input/Input.h"
#include "replay/RunTime.h"
#include "scenes/shared/RimmedText.h"
#include "scenes/shared/SpriteDrawing.h"
#include "scenes/shared/SpriteSheet.h"
#include "sound/SoundManager.h"

namespace pinwheel {

namespace {

// Passed with every check call in this scene, together with a code number.
constexpr const char* module = "StageSelectScene";
// Loaded under the card's own texture name when its preview file fails to load.
constexpr const char* default_preview = "media/stage/default.png";
// The play button and its look under the pointer, side by side.
constexpr int replay_button_size = 64;
// The tint draw_notice gives the sheet's white square to make the band behind the notice.
constexpr D3DCOLOR notice_band_color = 0xCC1D3557;

// Kept as a float so an odd width keeps its half pixel: left 10 and right 15 give 12.5.
float centre_x(const RECT& rect) { return (rect.left + rect.right) / 2.0f; }
float centre_y(const RECT& rect) { return (rect.top + rect.bottom) / 2.0f; }

}  // namespace

// The model is built first from the save data and the client size, since the body reads its layout
// for the small print and its list for the previews.
StageSelectScene::StageSelectScene(GameMain* game_main)
    : Scene(game_main), model_(get_save_data(), get_width(), get_height()) {
    Direct3D9TextureManager* textures = get_direct_3d()->get_texture_manager();
    sprite_texture_ = textures->load("sprite", "media/image/title.png");
    background_texture_ = textures->load("bg", "media/image/title-bg.png");
    replay_button_texture_ = textures->load("replay-button", "media/image/replay-button.png");
    ok_sound_ = get_sound_manager()->load_sound("ok");
    click_sound_ = get_sound_manager()->load_sound("click");
    // A tenth of the card size, never under 14: a 200-pixel card gives 20, a 100-pixel card gives
    // 14.
    small_print_height_ = std::max(14, model_.layout().card_size() / 10);
    // Why the last replay stopped, if it did.
    notice_ = game_main->notice_;
    // Cleared at its source so the notice is shown once, on this screen; notice_ keeps the copy
    // until the next press.
    game_main->notice_ = Message{};
    load_previews();
    const Input* input = get_input();
    // Seeded with the pointer's current place, so the first update compares against where it is
    // now rather than against zero.
    last_pointer_x_ = input->mouse_client_x_;
    last_pointer_y_ = input->mouse_client_y_;
    // The focus starts shown when the previous screen was left by keys or pad buttons, which
    // update records the same way before leaving.
    focus_shown_ = input->left_by_buttons_;
    focus_.fit(model_.focus_page());
}

// Unloads the background, the play button and each preview of the page now shown, all by their
// cache names.
StageSelectScene::~StageSelectScene() {
    Direct3D9TextureManager* textures = get_direct_3d()->get_texture_manager();
    textures->unload("bg");
    textures->unload("replay-button");
    unload_previews();
}

// Pushes one texture per card in list order, so preview_textures_[k] belongs to stage_list_[k];
// callers clear the vector before calling it.
void StageSelectScene::load_previews() {
    Direct3D9TextureManager* textures = get_direct_3d()->get_texture_manager();
    for (const StageCard& card : model_.stage_list_) {
        IDirect3DTexture9* texture = nullptr;
        try {
            // Keyed by texture_name_, which the model keeps apart from this screen's own picture
            // names, so unloading a preview never pulls the sheet.
            texture = textures->load(card.texture_name_.c_str(), card.preview_file_.c_str());
        } catch (const common::exception<long>&) {
            // A stage without its own picture shows the common one.
            texture = textures->load(card.texture_name_.c_str(), default_preview);
        }
        preview_textures_.push_back(texture);
    }
}

// Unloads by the names of the current list, so it has to run before the list is rebuilt.
void StageSelectScene::unload_previews() {
    Direct3D9TextureManager* textures = get_direct_3d()->get_texture_manager();
    for (const StageCard& card : model_.stage_list_) textures->unload(card.texture_name_.c_str());
    preview_textures_.clear();
}

// An empty returned message plays the ok sound; a non-empty one becomes the notice and plays the
// click sound.
void StageSelectScene::watch_replay(const std::string& path) {
    notice_ = request_replay(game_main_, *this, path);
    (notice_.empty() ? ok_sound_ : click_sound_)->play(false);
}

void StageSelectScene::update() {
    Input* input = get_input();
    // Set every step, before any hit test, so the layout follows a resized window.
    model_.set_client_size(get_width(), get_height());
    const MenuInput menu = read_menu_input(*input, last_pointer_x_, last_pointer_y_);
    last_pointer_x_ = menu.pointer_x;
    last_pointer_y_ = menu.pointer_y;
    // Fitted before moving, so a move starts from a part the current page offers.
    const StageSelectFocus::Page page = model_.focus_page();
    focus_.fit(page);
    // The pointer moving takes the lead from the keys and pads; a direction
    // shows the focus where it is first, and moves it after.
    if (menu.pointer_moved || menu.click || menu.second_click) focus_shown_ = false;
    // The first direction only shows the focus where it is; the next one moves it: press right
    // twice from hidden and the focus moves once.
    if (menu.direction != Direction::none) {
        if (focus_shown_) focus_.move(menu.direction, page);
        focus_shown_ = true;
    }
    // Choosing the options part by key counts only while the focus is shown, as a hidden focus
    // chooses nothing.
    const bool chosen_options = menu.choose && focus_shown_ && focus_.target().part == StageSelectFocus::Part::options;
    if (chosen_options || CornerButton::options_chosen(*input, get_width(), get_height())) {
        // Recorded for the next screen: a mouse click leaves it false, a key or pad press true,
        // which decides whether that screen shows its focus.
        input->left_by_buttons_ = !menu.click;
        ok_sound_->play(false);
        next_scene_ = "options";
        return;
    }
    // N works only on the extension pages; stage_name_ is emptied so the editor receives no stage
    // to open.
    if (model_.offers_new_stage() && input->is_key_pressed('N')) {
        ok_sound_->play(false);
        stage_name_.clear();
        next_scene_ = "editor";
        return;
    }
    // With no press this step the notice stays and nothing else happens.
    if (!menu.click && !menu.second_click && !menu.choose && !menu.second) return;
    notice_ = Message{};

    std::string chosen;
    // A turned page is rebuilt by the click: what it showed is let go after.
    const std::vector<StageCard> shown = model_.stage_list_;
    if (menu.click) {
        // The mouse's own buttons act where the pointer is, whatever they are bound to.
        input->left_by_buttons_ = false;
        act(model_.click(menu.pointer_x, menu.pointer_y, chosen), chosen, shown);
    } else if (menu.second_click) {
        // The second button on a card watches its kept run; elsewhere it does nothing.
        if (model_.second_click(menu.pointer_x, menu.pointer_y, chosen) == StageSelectModel::Click::replay) {
            watch_replay(chosen);
        }
    } else if (!focus_shown_) {
        // The first press of a key or pad button shows where the focus is.
        focus_shown_ = true;
    } else if (menu.choose) {
        // Marks the choice as made by keys or pads for the screen that follows.
        input->left_by_buttons_ = true;
        act(model_.choose(focus_.target(), chosen), chosen, shown);
    } else if (model_.second_choose(focus_.target(), chosen) == StageSelectModel::Click::replay) {
        input->left_by_buttons_ = true;
        watch_replay(chosen);
    }
}

// Carries out a Click from either the mouse or the focus; `shown` is the list as it was before the
// click.
void StageSelectScene::act(StageSelectModel::Click click, const std::string& chosen,
                           const std::vector<StageCard>& shown) {
    switch (click) {
    case StageSelectModel::Click::previous_page:
    case StageSelectModel::Click::next_page: {
        // The page was rebuilt: the pictures shown go, the new page's come.
        Direct3D9TextureManager* textures = get_direct_3d()->get_texture_manager();
        // Unloads the previous page's previews by the copied names, then loads the new list's,
        // keeping the two vectors in step.
        for (const StageCard& card : shown) textures->unload(card.texture_name_.c_str());
        preview_textures_.clear();
        load_previews();
        // Refitted because the new page may offer fewer cards or different arrows.
        focus_.fit(model_.focus_page());
        ok_sound_->play(false);
        break;
    }
    case StageSelectModel::Click::stage:
        ok_sound_->play(false);
        // The stage the intro scene is to start.
        stage_name_ = chosen;
        next_scene_ = "stage_intro";
        break;
    case StageSelectModel::Click::replay:
        watch_replay(chosen);
        break;
    case StageSelectModel::Click::edit:
    case StageSelectModel::Click::new_stage:
        ok_sound_->play(false);
        stage_name_ = chosen;  // none for a new stage
        next_scene_ = "editor";
        break;
    case StageSelectModel::Click::nothing:
        // The click sound marks a press that hit nothing the model offers.
        click_sound_->play(false);
        break;
    }
}

bool StageSelectScene::is_focused(StageSelectFocus::Part part, int card) const {
    // Nothing counts as focused while the focus is hidden; `card` defaults to 0 for parts that are
    // not cards.
    return focus_shown_ && focus_.target() == StageSelectFocus::Target{part, card};
}

bool StageSelectScene::render() {
    Direct3D9* direct_3d = get_direct_3d();
    IDirect3DDevice9* device = direct_3d->get_device();
    ID3DXSprite* sprite = direct_3d->get_sprite();
    Input* input = get_input();
    const int width = get_width();
    const int height = get_height();
    // While keys or a pad lead, the pointer is hidden and lights nothing: one
    // thing lit at a time, until the mouse moves or clicks again.
    const int mouse_x = focus_shown_ ? -100000 : input->mouse_client_x_;
    const int mouse_y = focus_shown_ ? -100000 : input->mouse_client_y_;
    // The pointer's look follows the mouse's own button.
    const bool held = Input::is_held(input->mouse_left_);
    // Set again so the hit tests of the drawing use the size being drawn.
    model_.set_client_size(width, height);

    check(device->BeginScene(), module, 108);
    // The page number picks the background clear colour, with the extension pages (above 2) set
    // apart.
    const D3DCOLOR clear_color = model_.page_ <= 2 ? 0xFF11AAFF : 0xFF99EEFF;
    check(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clear_color, 1.0f, 0), module, 109);
    check(sprite->Begin(D3DXSPRITE_ALPHABLEND), module, 110);

    // The lower half of the background sheet, 2048 by 1024, centred on its middle and scaled so
    // its height fills the window: a 768-pixel window gives 0.75.
    draw_layer(sprite, background_texture_, RECT{0, 1024, 2048, 2048}, 1024.0f, 512.0f,
               scale_and_move(height / 1024.0f, width / 2.0f, height / 2.0f), 0x66333399);

    // Found once, so at most one card is lit by the pointer.
    const StageCard* hit = model_.get_hit_stage(mouse_x, mouse_y);
    for (std::size_t k = 0; k < model_.stage_list_.size(); ++k) {
        const StageCard& card = model_.stage_list_[k];
        const float cx = centre_x(card.rect_);
        const float cy = centre_y(card.rect_);
        const float card_width = static_cast<float>(rect_width(card.rect_));
        // 3 while the button is held on this card: face, preview, marks and play button shift 3
        // left and 3 down toward the shadow, so the card looks pressed.
        const float offset = card_offset(card, mouse_x, mouse_y, held);
        const bool lit = &card == hit || is_focused(StageSelectFocus::Part::card, static_cast<int>(k));
        const D3DCOLOR card_color = lit ? colour::hover : colour::card;
        // The white square is 128 pixels, so this adds a 5-pixel border on each side: a 200-pixel
        // card gives 210/128, about 1.64.
        const float frame_scale = (card_width + 10.0f) / 128.0f;
        // The shadow stays put 5 left and 5 down while the card above it sinks.
        draw_layer(sprite, sprite_texture_, sheet::white_square, 64.0f, 64.0f,
                   scale_and_move(frame_scale, cx - 5.0f, cy + 5.0f), colour::shadow);
        draw_layer(sprite, sprite_texture_, sheet::white_square, 64.0f, 64.0f,
                   scale_and_move(frame_scale, cx - offset, cy + offset), card_color);
        // The 512-pixel preview is centred on its middle and scaled to the card: a 200-pixel card
        // gives 200/512.
        draw_layer(sprite, preview_textures_[k], model_.preview_rect_, 256.0f, 256.0f,
                   scale_and_move(card_width / 512.0f, cx - offset, cy + offset), 0xFFFFFFFF);

        // Both marks sit where the cleared mark meets the card's lower right corner.
        const RECT& mark = model_.cleared_mark_rects_[k];
        // Moves the mark's centre so its right edge meets the card's right edge: a 200-pixel card
        // and a 128-pixel mark give cx + 36.
        const float mark_x = cx + (card_width - rect_width(mark)) / 2.0f - offset;
        const float mark_y = cy + (rect_height(card.rect_) - rect_height(mark)) / 2.0f + offset;
        if (card.is_cleared_) {
            draw_layer_centred(sprite, sprite_texture_, mark, scale_and_move(1.0f, mark_x, mark_y), 0x99FFFFFF);
        }
        if (card.has_medal_) {
            draw_layer_centred(sprite, sprite_texture_, model_.medal_mark_rects_[k],
                               scale_and_move(1.0f, mark_x, mark_y), 0x99FFFFFF);
        }
        if (!card.replay_file_.empty()) {
            const RECT button = model_.get_replay_button_rect(card);
            const bool over = model_.get_hit_replay_button(mouse_x, mouse_y) == &card ||
                              is_focused(StageSelectFocus::Part::replay_button, static_cast<int>(k));
            // The button texture holds the plain look in its left 64 pixels and the lit look in
            // the next 64.
            const RECT source{over ? replay_button_size : 0, 0, over ? 2 * replay_button_size : replay_button_size,
                              replay_button_size};
            // Drawn from its top left corner (origin 0, 0), scaled from 64 pixels to the button
            // rectangle's width.
            draw_layer(sprite, replay_button_texture_, source, 0.0f, 0.0f,
                       scale_and_move(static_cast<float>(rect_width(button)) / replay_button_size,
                                      button.left - offset, button.top + offset),
                       0xFFFFFFFF);
        }
    }
    // The text goes over the cards: what the sprite holds is drawn first.
    check(sprite->Flush(), module, 269);
    // Drawn after the flush so the times sit over the cards.
    draw_best_times(mouse_x, mouse_y, held);

    const int previous_width = rect_width(sheet::previous_arrow);
    const int next_width = rect_width(sheet::next_arrow);
    // No previous arrow on the first page; a lit arrow is the same sheet region 256 pixels to the
    // right.
    if (model_.page_ > 0) {
        const bool lit = model_.is_previous_arrow_hit(mouse_x, mouse_y) ||
                         is_focused(StageSelectFocus::Part::previous_arrow);
        const RECT source = lit ? moved_right(sheet::previous_arrow, 256) : sheet::previous_arrow;
        draw_layer_centred(sprite, sprite_texture_, source,
                           scale_and_move(1.0f, previous_width / 2.0f + 5.0f, height / 2.0f), 0xFFFFFFFF);
    }
    if (model_.has_next_page()) {
        const bool lit = model_.is_next_arrow_hit(mouse_x, mouse_y) || is_focused(StageSelectFocus::Part::next_arrow);
        const RECT source = lit ? moved_right(sheet::next_arrow, 256) : sheet::next_arrow;
        draw_layer_centred(sprite, sprite_texture_, source,
                           scale_and_move(1.0f, width - next_width / 2.0f - 5.0f, height / 2.0f), 0xFFFFFFFF);
    }

    options_button_.draw(direct_3d, sprite_texture_, width, height, mouse_x, mouse_y, held,
                         is_focused(StageSelectFocus::Part::options));
    if (model_.offers_new_stage()) {
        // Given no focus, so only the pointer lights the new stage button.
        new_stage_button_.draw(direct_3d, sprite_texture_, width, height, mouse_x, mouse_y, held, false);
        draw_edit_buttons(sprite, mouse_x, mouse_y, held);
    }

    // Drawn after the cards and buttons so the band covers them.
    draw_notice(sprite);

    // The pointer itself where the mouse is now; what it lights goes by the step's.
    if (!focus_shown_) {
        const POINT pointer = get_pointer_to_draw();
        draw_pointer(sprite, sprite_texture_, pointer.x, pointer.y, held);
    }

    // The transform is reset before End so later sprite drawing starts untransformed.
    reset_sprite_transform(sprite);
    check(sprite->End(), module, 269);
    check(device->EndScene(), module, 270);
    return true;
}

float StageSelectScene::card_offset(const StageCard& card, int mouse_x, int mouse_y, bool held) const {
    // A hidden pointer sits far off the cards, so keys and pads never sink a card.
    return held && model_.get_hit_stage(mouse_x, mouse_y) == &card ? 3.0f : 0.0f;
}

void StageSelectScene::draw_best_times(int mouse_x, int mouse_y, bool held) {
    // In the upper left corner of the card, which the marks leave free.
    for (const StageCard& card : model_.stage_list_) {
        if (!card.best_time_) continue;
        const int offset = static_cast<int>(card_offset(card, mouse_x, mouse_y, held));
        // A 200-pixel card gives an inset of 10 pixels from its top and left.
        const int inset = rect_width(card.rect_) / 25 + 2;
        const RECT area{card.rect_.left + inset - offset, card.rect_.top + inset + offset, card.rect_.right,
                        card.rect_.bottom};
        // The stored best time is in frames; format_run_time turns it into the text shown.
        draw_rimmed_text(get_direct_3d()->get_font(small_print_height_), area, format_run_time(*card.best_time_).c_str(),
                         DT_LEFT, 0xFFFFFFFF);
    }
}

void StageSelectScene::draw_edit_buttons(ID3DXSprite* sprite, int mouse_x, int mouse_y, bool held) {
    // Two passes: every box first, then a flush, then the labels, so no box batched in the sprite
    // covers a label.
    const StageCard* hit = model_.get_hit_edit_button(mouse_x, mouse_y);
    for (const StageCard& card : model_.stage_list_) {
        if (!model_.offers_edit(card)) continue;
        const LONG offset = static_cast<LONG>(card_offset(card, mouse_x, mouse_y, held));
        const RECT box = model_.get_edit_button_rect(card);
        const RECT moved{box.left - offset, box.top + offset, box.right - offset, box.bottom + offset};
        draw_card(sprite, sprite_texture_, moved, &card == hit ? colour::hover : colour::card, 2.0f);
    }
    check(sprite->Flush(), module, 269);
    for (const StageCard& card : model_.stage_list_) {
        if (!model_.offers_edit(card)) continue;
        const LONG offset = static_cast<LONG>(card_offset(card, mouse_x, mouse_y, held));
        const RECT box = model_.get_edit_button_rect(card);
        // The label's font is half the box height, never under 8.
        Direct3D9Font* font = get_direct_3d()->get_font(std::max(8, rect_height(box) / 2));
        const std::string label = std::string(text::edit.english) + " " + text::edit.japanese;
        // Centred in the box by the measured width and font height, then shifted with the card
        // when it sinks.
        const int x = (box.left + box.right - font->get_text_width(label.c_str())) / 2 - offset;
        const int y = (box.top + box.bottom - font->get_height()) / 2 + offset;
        font->draw_text(x, y, label.c_str(), colour::ink);
    }
}

void StageSelectScene::draw_notice(ID3DXSprite* sprite) {
    if (notice_.empty()) return;
    // The English lines, and the Japanese under them.
    const std::string text = notice_.english + "\n" + notice_.japanese;
    // English and Japanese are joined by a line break, so one line of each counts 2 lines.
    const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    Direct3D9Font* font = get_direct_3d()->get_font(small_print_height_);
    const int line_height = font->get_height();
    // One extra line height pads the band: 2 lines of 20 pixels give a 60-pixel band, its bottom
    // 10 pixels above the window's.
    const float band_height = static_cast<float>(lines * line_height + line_height);
    const float band_top = get_height() - band_height - 10.0f;
    // The card base of the sheet is plain white: tinted, it makes the band.
    draw_layer(sprite, sprite_texture_, sheet::white_square, 0.0f, 0.0f,
               stretch_and_move(get_width() / 128.0f, band_height / 128.0f, 0.0f, band_top), notice_band_color);
    check(sprite->Flush(), module, 269);
    // The text starts half a line below the band's top, centred across the window.
    const RECT area{0, static_cast<LONG>(band_top) + line_height / 2, get_width(), get_height()};
    draw_rimmed_text(font, area, text.c_str(), DT_CENTER, 0xFFFFFFFF, 1);
}

}  // namespace pinwheel
