#pragma once

#include <string>

#include "game/Scene.h"
#include "scenes/options/OptionsModel.h"
#include "scenes/shared/CornerButton.h"

class IDirect3DTexture9;
namespace game {
class Sound;
}

namespace pinwheel {

// The options screen: every setting a player changes, a page per tab, each
// change in effect at once and written to the settings file. Reached from
// the title and the stage select; Escape or the back button returns there.
class OptionsScene : public Scene {
public:
    explicit OptionsScene(GameMain* game_main);

    void update() override;
    bool render() override;
    // Escape first cancels a key being waited for.
    bool takes_escape() const override { return true; }
    bool reads_all_keys() const override { return true; }
    // Writes a change the settings file does not hold yet.
    void close() override;
    // Every corner holds a part of the screen: above the tabs, between the
    // heading and the back button.
    Corner empty_corner() const override;

    // "title" or "stage_select": where the screen was reached from.
    std::string return_scene_;
    OptionsModel model_;
    IDirect3DTexture9* sprite_texture_ = nullptr;
    IDirect3DTexture9* background_texture_ = nullptr;
    game::Sound* ok_sound_ = nullptr;
    game::Sound* click_sound_ = nullptr;

private:
    // The layout of the page shown.
    OptionsLayout page_layout() const;
    OptionsInput read_input();
    // Puts the changed settings into effect.
    void apply(unsigned changes);
    // Writes the settings file once the player has let go: not on every
    // frame of a drag or a held direction.
    void save_when_settled();
    // After the window changed size: the pointer over the same part of the
    // screen, which was drawn larger or smaller, so that a second click
    // lands where the first did.
    void keep_pointer_in_place(const OptionsLayout& before);
    void draw_rows(const OptionsLayout& layout);
    void draw_texts(const OptionsLayout& layout);

    CornerButton back_button_{text::back};
    // Where the pointer is drawn and acts on what it is over; far outside
    // the screen while it is hidden.
    POINT shown_pointer() const;

    int last_pointer_x_ = 0;
    int last_pointer_y_ = 0;
    bool first_frame_ = true;
    // Hidden once keys or a pad move the focus, until the mouse moves or clicks.
    bool pointer_shown_ = true;
    unsigned frame_ = 0;
    bool unsaved_ = false;
};

}  // namespace pinwheel
