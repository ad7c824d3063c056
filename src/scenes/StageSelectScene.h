#pragma once

#include <vector>

#include "app/Scene.h"
#include "scenes/CornerButton.h"
#include "scenes/StageSelectModel.h"

class IDirect3DTexture9;
namespace game {
class Sound;
}

namespace pinwheel {

// The stage select: up to four preview cards a page between two arrows,
// with its own pointer. Clicking a card starts that stage's intro.
class StageSelectScene : public Scene {
public:
    explicit StageSelectScene(GameMain* game_main);
    ~StageSelectScene() override;

    void update() override;
    bool render() override;
    // The key O opens the options screen.
    bool reads_all_keys() const override { return true; }

    // The page, its cards, the unlock rules and the hit tests.
    StageSelectModel model_;
    // Each card's preview picture, in the order of model_.stage_list_.
    std::vector<IDirect3DTexture9*> preview_textures_;
    IDirect3DTexture9* sprite_texture_ = nullptr;
    IDirect3DTexture9* background_texture_ = nullptr;
    game::Sound* ok_sound_ = nullptr;
    game::Sound* click_sound_ = nullptr;
    CornerButton options_button_{text::options};

private:
    void load_previews();
    void unload_previews();
};

}  // namespace pinwheel
