/*
 * Runs the options screen one frame at a time. read_input turns the mouse, keys and pads into an
 * OptionsInput, OptionsModel::update turns that into an outcome, apply puts the flagged settings
 * into effect, and save_when_settled writes the settings file once the model stops adjusting.
 * render draws the background, the tabs and the panel, then each row's shapes (draw_rows) and over
 * them every text (draw_texts), all placed by an OptionsLayout built from the window size and the
 * shown page's row count. The last pointer position and whether the pointer is shown are shared by
 * reading, resizing and drawing; a hidden pointer is moved far off screen so that it lights
 * nothing.
 */
#include "scenes/options/OptionsScene.h"

#include <algorithm>
#include <cmath>

#include "game/GameMain.h"
#include "graphics/Direct3D9.h"
#include "graphics/Direct3D9Font.h"
#include "graphics/Direct3D9TextureManager.h"
#include "input/Input.h"
#include "scenes/shared/CardLayout.h"
#include "scenes/shared/SpriteDrawing.h"
#include "scenes/shared/SpriteSheet.h"
#include "settings/Config.h"
#include "settings/SettingDefaults.h"
#include "sound/SoundManager.h"
#include "window/App.h"

namespace pinwheel {
namespace {

// The name handed to check beside __LINE__ for each Direct3D call below.
constexpr const char* module = "OptionsScene";

// Colours beside the stage select's own (SpriteSheet.h).
constexpr D3DCOLOR tab_behind = 0xB3FFFFFF;     // a tab not shown
constexpr D3DCOLOR soft_ink = 0xFF56708F;       // the Japanese beside an English label
constexpr D3DCOLOR accent = 0xFF3B7DD8;         // a switch that is on, a slider's filled part
constexpr D3DCOLOR well = 0x331D3557;           // the ground of a value
constexpr D3DCOLOR heading_colour = 0xFFFFFFFF;
constexpr D3DCOLOR focus_band = 0x80FFAA11;     // the stage select's hover orange, lighter for a row

// A font height for the layout: 640 × 480 pixels, scaled.
Direct3D9Font* font(Direct3D9* direct_3d, const OptionsLayout& layout, int design_pixels) {
    return direct_3d->get_font(layout.font_height(design_pixels));
}

// The top y that centres one line of this font in the box: a box from 100 to 140 with a 16-pixel
// font gives 120 - 8 = 112.
int middle_y(const RECT& box, const Direct3D9Font* font) { return (box.top + box.bottom) / 2 - font->get_height() / 2; }

// Halves left plus right minus the text width: a 40-pixel text in a box from 100 to 300 starts at
// (400 - 40) / 2 = 180.
void draw_centred(Direct3D9Font* font, const RECT& box, const std::string& text, D3DCOLOR colour) {
    font->draw_text((box.left + box.right - font->get_text_width(text.c_str())) / 2, middle_y(box, font),
                    text.c_str(), colour);
}

void draw_right(Direct3D9Font* font, const RECT& box, const std::string& text, D3DCOLOR colour) {
    // The text's right end meets the box's right edge; the box's left edge is not used.
    font->draw_text(box.right - font->get_text_width(text.c_str()), middle_y(box, font), text.c_str(), colour);
}

// English, and the Japanese after it in a softer ink.
void draw_label(Direct3D9Font* font, int x, int y, const Label& label, D3DCOLOR colour) {
    font->draw_text(x, y, label.english, colour);
    // The space between the two languages is half the font's height, so it grows with the font.
    const int gap = font->get_height() / 2;
    font->draw_text(x + font->get_text_width(label.english) + gap, y, label.japanese, soft_ink);
}

RECT inset(const RECT& box, LONG dx, LONG dy) {
    // Shrinks the box by dx on the left and on the right and by dy on the top and on the bottom; a
    // negative amount grows it.
    return RECT{box.left + dx, box.top + dy, box.right - dx, box.bottom - dy};
}

LONG scaled(const OptionsLayout& layout, float design_pixels) {
    // Rounds to the nearest whole pixel: 5 design pixels at scale 1.5 give lround(7.5) = 8.
    return static_cast<LONG>(std::lround(design_pixels * layout.scale()));
}

}  // namespace

// Only a stage select before this screen is returned to; any other previous scene name sends the
// player to the title. The model is built from the settings store and the display choices
// available for the current window size.
OptionsScene::OptionsScene(GameMain* game_main)
    : Scene(game_main),
      return_scene_(game_main->previous_scene_name_ == "stage_select" ? "stage_select" : "title"),
      model_(get_config(), read_display_choices(get_direct_3d(), WindowSize{get_width(), get_height()})) {
    Direct3D9TextureManager* textures = get_direct_3d()->get_texture_manager();
    sprite_texture_ = textures->load("sprite", "media/image/title.png");
    // Shared with the title, which keeps it loaded: going back and forth loads it once.
    background_texture_ = textures->load("title-bg", "media/image/title-bg.png");
    ok_sound_ = get_sound_manager()->load_sound("ok");
    click_sound_ = get_sound_manager()->load_sound("click");
}

POINT OptionsScene::shown_pointer() const {
    // A point far outside any window, so that no tab, arrow or button tests as being under it.
    if (!pointer_shown_) return POINT{-100000, -100000};
    const Input* input = get_input();
    return POINT{input->mouse_client_x_, input->mouse_client_y_};
}

OptionsInput OptionsScene::read_input() {
    const Input* input = get_input();
    OptionsInput read;
    read.pointer_x = input->mouse_client_x_;
    read.pointer_y = input->mouse_client_y_;
    // The first frame has no earlier position to compare with, so it never counts as a move; the
    // position is remembered on every frame, moved or not.
    read.pointer_moved = !first_frame_ && (read.pointer_x != last_pointer_x_ || read.pointer_y != last_pointer_y_);
    last_pointer_x_ = read.pointer_x;
    last_pointer_y_ = read.pointer_y;
    first_frame_ = false;
    // The pointer clicks with the left mouse button whatever the action button
    // is bound to, so a player can always find the way back here.
    read.click = input->is_key_pressed(VK_LBUTTON);
    read.click_held = input->is_key_held(VK_LBUTTON);
    read.confirm = Input::is_pressed(input->a_not_mouse_) || input->is_key_pressed(VK_RETURN) ||
                   input->is_key_pressed(VK_SPACE);
    // Directions count on every frame they are held, while confirm and the tab changes count only
    // on the frame of the press.
    read.up = Input::is_held(input->up_) || input->is_key_held(VK_UP);
    read.down = Input::is_held(input->down_) || input->is_key_held(VK_DOWN);
    read.left = Input::is_held(input->left_) || input->is_key_held(VK_LEFT);
    read.right = Input::is_held(input->right_) || input->is_key_held(VK_RIGHT);
    read.previous_tab = Input::is_pressed(input->l_) || input->is_key_pressed(VK_PRIOR);
    read.next_tab = Input::is_pressed(input->r_) || input->is_key_pressed(VK_NEXT);
    read.escape = Input::is_pressed(input->escape_);
    read.back = Input::is_pressed(input->cancel_);
    // The first key, joystick button and pad button pressed on this frame, for a row that waits
    // for a new binding.
    read.new_key = input->first_pressed_key();
    read.new_joystick_button = input->first_pressed_joystick_button();
    read.new_pad_button = input->first_pressed_pad_button();
    read.joystick_present = input->joystick_present_;
    read.pad_present = input->pad_present_;
    read.pad_family = input->pad_family();
    // Mouse movement or a click shows the pointer and any navigation hides it; a frame with
    // neither, or with only Escape or a new key, leaves it as it was.
    if (read.pointer_moved || read.click) {
        pointer_shown_ = true;
    } else if (read.confirm || read.up || read.down || read.left || read.right || read.previous_tab ||
               read.next_tab || read.back) {
        pointer_shown_ = false;
    }
    return read;
}

void OptionsScene::update() {
    // Both arguments are read before the model updates, so the layout is that of the page shown at
    // the start of this frame, even if the page changes during it.
    const OptionsOutcome outcome = model_.update(read_input(), page_layout());
    apply(outcome.changes);
    // After apply, so a change made on this frame is written at once unless the model is still
    // adjusting.
    save_when_settled();
    // After the change, so that a new volume is heard at once.
    if (outcome.sound == OptionsOutcome::Sound::ok) ok_sound_->play(false);
    if (outcome.sound == OptionsOutcome::Sound::click) click_sound_->play(false);
    if (outcome.leave) next_scene_ = return_scene_;
    // Counts frames for the blinking dots in draw_texts.
    ++frame_;
}

void OptionsScene::apply(unsigned changes) {
    // Nothing changed: unsaved_ stays as it was.
    if (changes == change_none) return;
    game::Config* config = get_config();
    // Each part reads its value back from the settings store, where the model has already written
    // it.
    if (changes & change_input) get_input()->load_config(config);
    if (changes & change_volume) get_sound_manager()->set_volume(read_setting(*config, settings::volume));
    if (changes & change_mute) get_sound_manager()->set_mute(read_setting(*config, settings::mute) != 0);
    if (changes & change_full_screen) {
        game_main_->set_full_screen(read_setting(*config, settings::full_screen) != 0);
    }
    if (changes & change_window_size) {
        // The layout before the resize, so that keep_pointer_in_place can map the pointer from the
        // old sizes to the new ones.
        const OptionsLayout before = page_layout();
        const int height = read_setting(*config, settings::height);
        game_main_->set_window_size(read_setting(*config, settings::width), height);
        keep_pointer_in_place(before);
    }
    if (changes & change_multi_sample) {
        game_main_->set_multi_sample_type(read_setting(*config, settings::multi_sample_type));
    }
    if (changes & change_frame_rate) game_main_->display_fps_ = read_setting(*config, settings::display_fps) != 0;
    if (changes & change_frame_pacing) game_main_->apply_frame_pacing();
    if (changes & change_render_scale) game_main_->apply_render_scale();
    // Whatever the flags, any change leaves the settings file to be written.
    unsaved_ = true;
}

void OptionsScene::keep_pointer_in_place(const OptionsLayout& before) {
    App* app = game_main_->app_;
    // A full-screen window keeps its size: the pointer has not left its place.
    if (app->full_screen_) return;
    // The pointer's last known position under the old layout, taken to the same spot in the new
    // one.
    const POINT place = page_layout().same_place(before, last_pointer_x_, last_pointer_y_);
    app->move_cursor(place.x, place.y);
    // Where the screen moved it is no move of the player's.
    last_pointer_x_ = place.x;
    last_pointer_y_ = place.y;
}

void OptionsScene::save_when_settled() {
    // While the model reports it is adjusting, writing waits; on the first frame after, unsaved_
    // is still set and the file is written once.
    if (!unsaved_ || model_.adjusting()) return;
    game_main_->save_settings();
    unsaved_ = false;
}

void OptionsScene::close() {
    // Writes only when a change has been applied since the last write.
    if (!unsaved_) return;
    game_main_->save_settings();
    unsaved_ = false;
}

OptionsLayout OptionsScene::page_layout() const {
    // The layout depends on how many rows the shown page holds, so it is rebuilt for each page.
    return OptionsLayout(get_width(), get_height(), static_cast<int>(model_.page().rows.size()));
}

Scene::Corner OptionsScene::empty_corner() const {
    // Built without a row count, as only the back button and the tabs are needed; the corner runs
    // from the window's top left to the back button's left edge and the tabs' top.
    const OptionsLayout layout(get_width(), get_height());
    return Corner{RECT{0, 0, layout.back_button().left, layout.tab(0, 1).top}, true, false};
}

bool OptionsScene::render() {
    Direct3D9* direct_3d = get_direct_3d();
    IDirect3DDevice9* device = direct_3d->get_device();
    ID3DXSprite* sprite = direct_3d->get_sprite();
    const Input* input = get_input();
    const int width = get_width();
    const int height = get_height();
    const OptionsLayout layout = page_layout();
    const POINT pointer = shown_pointer();

    // Each Direct3D result goes through check together with this module's name and the line.
    check(device->BeginScene(), module, __LINE__);
    check(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF11AAFF, 1.0f, 0), module, __LINE__);
    check(sprite->Begin(D3DXSPRITE_ALPHABLEND), module, __LINE__);

    // The stage select's background: the picture tinted dark, filling the height.
    draw_layer(sprite, background_texture_, RECT{0, 1024, 2048, 2048}, 1024.0f, 512.0f,
               scale_and_move(height / 1024.0f, width / 2.0f, height / 2.0f), 0x66333399);

    const int tab_count = static_cast<int>(model_.pages().size());
    for (int i = 0; i < tab_count; ++i) {
        const RECT tab = layout.tab(i, tab_count);
        const bool shown = i == model_.page_index();
        // The pointer lighting a tab comes before the tab being shown, and the shown tab also
        // lights while the focus is on the tab strip.
        const bool lit = CardLayout::contains(tab, pointer.x, pointer.y) ||
                         (shown && model_.focus() == OptionsModel::Focus::tabs);
        draw_card(sprite, sprite_texture_, tab, lit ? colour::hover : shown ? colour::card : tab_behind,
                  shown ? 4.0f * layout.scale() : 0.0f);
    }
    draw_card(sprite, sprite_texture_, layout.panel(), colour::card, 5.0f * layout.scale());
    draw_rows(layout);

    const bool held = input->is_key_held(VK_LBUTTON);
    // The back button is lit for the focus when the model's focus is on it, besides the pointer
    // being over it.
    back_button_.draw(direct_3d, sprite_texture_, width, height, pointer.x, pointer.y, held,
                      model_.focus() == OptionsModel::Focus::back);
    draw_texts(layout);

    // Smaller than the stage select's: this screen's parts are small. The
    // pointer itself where the mouse is now; what it lights goes by the step's.
    if (pointer_shown_) {
        const POINT drawn = get_pointer_to_draw();
        draw_pointer(sprite, sprite_texture_, drawn.x, drawn.y, held, 0.6f * layout.scale());
    }
    reset_sprite_transform(sprite);
    check(sprite->End(), module, __LINE__);
    check(device->EndScene(), module, __LINE__);
    return true;
}

// The shapes under each row's text: the focus band first, then what the row's kind needs;
// draw_texts draws the words over them later.
void OptionsScene::draw_rows(const OptionsLayout& layout) {
    ID3DXSprite* sprite = get_direct_3d()->get_sprite();
    const POINT pointer = shown_pointer();
    const OptionsPage& page = model_.page();
    const int columns = page.columns();
    for (int i = 0; i < static_cast<int>(page.rows.size()); ++i) {
        const OptionRow& row = *page.rows[i];
        const RECT box = layout.row(row.column_, row.slot_, columns);
        const RECT area = layout.value_area(row.column_, row.slot_, columns);
        if (model_.focus() == OptionsModel::Focus::row && model_.focus_row() == i) {
            draw_stretched(sprite, sprite_texture_, sheet::white_square, box, focus_band);
        }
        switch (row.kind_) {
        case OptionRow::Kind::slider: {
            const RECT bar = layout.slider_bar(row.column_, row.slot_, columns);
            // The knob sits at the fraction along the bar: 0.25 on a bar from 100 to 300 puts it
            // at 150, and the filled part runs from the bar's left edge to the knob.
            const LONG knob_x = bar.left + std::lround(row.fraction() * (bar.right - bar.left));
            const LONG middle = (bar.top + bar.bottom) / 2;
            draw_stretched(sprite, sprite_texture_, sheet::white_square, bar, well);
            draw_stretched(sprite, sprite_texture_, sheet::white_square, RECT{bar.left, bar.top, knob_x, bar.bottom},
                           accent);
            // The knob is 10 × 20 design pixels, centred on the bar's middle.
            const LONG half_width = scaled(layout, 5.0f);
            const LONG half_height = scaled(layout, 10.0f);
            draw_card(sprite, sprite_texture_,
                      RECT{knob_x - half_width, middle - half_height, knob_x + half_width, middle + half_height},
                      colour::ink, 2.0f * layout.scale());
            break;
        }
        case OptionRow::Kind::toggle:
            draw_stretched(sprite, sprite_texture_, sheet::white_square,
                           layout.switch_box(row.column_, row.slot_, columns), row.is_on() ? accent : well);
            break;
        case OptionRow::Kind::choice:
            for (int side = 0; side < 2; ++side) {
                const RECT arrow = side == 0 ? layout.previous_arrow(row.column_, row.slot_, columns)
                                             : layout.next_arrow(row.column_, row.slot_, columns);
                const RECT& source = side == 0 ? sheet::previous_arrow : sheet::next_arrow;
                const bool lit = CardLayout::contains(arrow, pointer.x, pointer.y);
                // A lit arrow is drawn from the part of the sheet 256 pixels to the right of its
                // plain picture.
                draw_stretched(sprite, sprite_texture_, lit ? moved_right(source, 256) : source, arrow, 0xFFFFFFFF);
            }
            break;
        case OptionRow::Kind::key:
        case OptionRow::Kind::joystick_button:
        case OptionRow::Kind::pad_button: {
            // The row waiting for a new binding gets the card colour in place of the usual ground.
            const D3DCOLOR ground = model_.capture_row() == i ? colour::card : well;
            draw_stretched(sprite, sprite_texture_, sheet::white_square, inset(area, 0, scaled(layout, 3.0f)), ground);
            break;
        }
        case OptionRow::Kind::action: {
            // Orange while it waits to be pressed again.
            const D3DCOLOR ground = model_.confirm_row() == i ? colour::hover : accent;
            draw_card(sprite, sprite_texture_, inset(box, scaled(layout, 16.0f), scaled(layout, 2.0f)), ground,
                      2.0f * layout.scale());
            break;
        }
        }
    }
}

// Draws every text in order: the heading with its shadow, the tab names, the column and section
// titles, each row's value and label, then the model's message.
void OptionsScene::draw_texts(const OptionsLayout& layout) {
    Direct3D9* direct_3d = get_direct_3d();

    Direct3D9Font* heading_font = font(direct_3d, layout, 28);
    const RECT heading = layout.heading();
    const int heading_y = middle_y(heading, heading_font);
    const std::string title = std::string(text::options.english) + "  " + text::options.japanese;
    // The shadow is offset by at least one pixel even where scaling rounds it to zero, as at a
    // scale of 0.2.
    const LONG shadow = std::max<LONG>(1, scaled(layout, 2.0f));
    heading_font->draw_text(heading.left + shadow, heading_y + shadow, title.c_str(), colour::shadow);
    heading_font->draw_text(heading.left, heading_y, title.c_str(), heading_colour);

    Direct3D9Font* tab_font = font(direct_3d, layout, 15);
    const int tab_count = static_cast<int>(model_.pages().size());
    for (int i = 0; i < tab_count; ++i) {
        const RECT tab = layout.tab(i, tab_count);
        const Label& label = model_.pages()[i].tab;
        // Each tab is cut in halves: English in the top one, Japanese in the bottom one.
        const LONG middle = (tab.top + tab.bottom) / 2;
        draw_centred(tab_font, RECT{tab.left, tab.top, tab.right, middle}, label.english, colour::ink);
        draw_centred(tab_font, RECT{tab.left, middle, tab.right, tab.bottom}, label.japanese, colour::ink);
    }

    const OptionsPage& page = model_.page();
    const int columns = page.columns();
    // Two columns leave less width, so their rows get 14 design pixels instead of 17.
    Direct3D9Font* row_font = font(direct_3d, layout, columns > 1 ? 14 : 17);
    // Small enough that two titles side by side keep apart at 640 × 480.
    Direct3D9Font* title_font = font(direct_3d, layout, 13);
    for (int column = 0; column < static_cast<int>(page.column_titles.size()); ++column) {
        const RECT title_box = layout.column_title(column, columns);
        draw_label(title_font, title_box.left + scaled(layout, 8.0f), middle_y(title_box, title_font),
                   page.column_titles[column], accent);
    }
    // Within a column, as large as the column titles; on a page of one column, nearer its rows' size.
    Direct3D9Font* section_font = columns > 1 ? title_font : font(direct_3d, layout, 16);
    for (const SectionTitle& section : page.section_titles) {
        const RECT title_box = layout.row(section.column, section.slot, columns);
        draw_label(section_font, title_box.left + scaled(layout, 8.0f), middle_y(title_box, section_font),
                   section.label, accent);
    }
    for (int i = 0; i < static_cast<int>(page.rows.size()); ++i) {
        const OptionRow& row = *page.rows[i];
        const RECT box = layout.row(row.column_, row.slot_, columns);
        const RECT area = layout.value_area(row.column_, row.slot_, columns);
        const std::string value = row.value_text();
        switch (row.kind_) {
        case OptionRow::Kind::slider:
            draw_right(row_font, layout.slider_number(row.column_, row.slot_, columns), value, colour::ink);
            break;
        case OptionRow::Kind::toggle:
            draw_centred(row_font, layout.switch_box(row.column_, row.slot_, columns), value,
                         row.is_on() ? colour::card : colour::ink);
            break;
        case OptionRow::Kind::choice:
            draw_centred(row_font, area, value, colour::ink);
            break;
        case OptionRow::Kind::key:
        case OptionRow::Kind::joystick_button:
        case OptionRow::Kind::pad_button:
            // The row waiting for a key blinks its dots.
            if (model_.capture_row() != i) {
                draw_centred(row_font, area, value, colour::ink);
            } else if ((frame_ / 16) % 2 == 0) {
                draw_centred(row_font, area, "...", colour::ink);
            }
            break;
        case OptionRow::Kind::action:
            // An action row's label sits centred on its button; continue skips the label beside
            // the row that every other kind gets.
            draw_centred(row_font, box, std::string(row.label_.english) + "  " + row.label_.japanese, colour::card);
            continue;
        }
        // Every kind but action gets its label 8 design pixels in from the row's left edge.
        draw_label(row_font, box.left + scaled(layout, 8.0f), middle_y(box, row_font), row.label_, colour::ink);
    }

    const Message& message = model_.message();
    // Two lines about the box's middle: English above it, Japanese below it.
    if (!message.empty()) {
        Direct3D9Font* message_font = font(direct_3d, layout, 15);
        const RECT box = layout.message();
        const LONG middle = (box.top + box.bottom) / 2;
        message_font->draw_text(box.left, middle - message_font->get_height(), message.english.c_str(), colour::ink);
        message_font->draw_text(box.left, middle, message.japanese.c_str(), colour::ink);
    }
}

}  // namespace pinwheel
