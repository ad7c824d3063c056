#pragma once

#include <vector>

#include "game/Scene.h"
#include "scenes/shared/CornerButton.h"
#include "scenes/shared/MenuInput.h"
#include "scenes/stage_select/StageSelectFocus.h"
#include "scenes/stage_select/StageSelectModel.h"

class Direct3D9Font;
class ID3DXSprite;
class IDirect3DTexture9;
namespace game {
class Sound;
}

namespace pinwheel {

// The stage select: up to four preview cards a page between two arrows,
// with its own pointer. Clicking a card starts that stage's intro; a cleared
// card shows its best time and, when its run is kept, a play button (or a
// right-click on the card) that watches the replay. The keys and pads move a
// focus over the same parts instead, shown once they are used. The extension
// pages open the stage editor: "New stage" (or N), and "Edit" on each card.
class StageSelectScene : public Scene {
public:
    explicit StageSelectScene(GameMain* game_main);
    ~StageSelectScene() override;

    void update() override;
    bool render() override;
    // The key O opens the options screen.
    bool reads_all_keys() const override { return true; }
    // The upper left corner: the cards start right of the previous arrow,
    // the notice sits at the foot and the options button at the upper right.
    Corner empty_corner() const override { return Corner{RECT{0, 0, get_width(), get_height()}, false, false}; }

    // The page, its cards, the unlock rules and the hit tests.
    StageSelectModel model_;
    // Each card's preview picture, in the order of model_.stage_list_.
    std::vector<IDirect3DTexture9*> preview_textures_;
    IDirect3DTexture9* sprite_texture_ = nullptr;
    IDirect3DTexture9* background_texture_ = nullptr;
    game::Sound* ok_sound_ = nullptr;
    game::Sound* click_sound_ = nullptr;
    IDirect3DTexture9* replay_button_texture_ = nullptr;
    // The height of the small print on the cards and of the notice, sized to the cards.
    int small_print_height_ = 14;
    // What the screen has to tell, such as why a replay cannot be shown or
    // stopped; put away by the next press.
    Message notice_;
    CornerButton options_button_{text::options};
    CornerButton new_stage_button_{text::new_stage, true};
    // The part the keys and pads act on, and whether it is shown (once they
    // are used, until the pointer moves).
    StageSelectFocus focus_;
    bool focus_shown_ = false;

private:
    void load_previews();
    void unload_previews();
    void watch_replay(const std::string& path);
    // Does what a click or a chosen part asked for.
    void act(StageSelectModel::Click click, const std::string& chosen, const std::vector<StageCard>& shown);
    bool is_focused(StageSelectFocus::Part part, int card = 0) const;
    int last_pointer_x_ = 0;
    int last_pointer_y_ = 0;
    // How far the card sinks under the pointer while the button is held.
    float card_offset(const StageCard& card, int mouse_x, int mouse_y, bool held) const;
    void draw_best_times(int mouse_x, int mouse_y, bool held);
    void draw_notice(ID3DXSprite* sprite);
    void draw_edit_buttons(ID3DXSprite* sprite, int mouse_x, int mouse_y, bool held);
};

}  // namespace pinwheel
