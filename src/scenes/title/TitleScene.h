#pragma once

#include <memory>

#include "game/Scene.h"
#include "scenes/shared/CornerButton.h"
#include "scenes/title/TitleIntro.h"

class IDirect3DTexture9;
namespace game {
class Sound;
}

namespace pinwheel {

class StillBackground;

// The first screen: the title music plays once while the intro runs (logo,
// second logo, the picture zooming to upside-down size and swaying); a click
// or the action button skips the intro, and again leads to the stage select.
// Once the intro is over, up or right gives the options button the focus.
class TitleScene : public Scene {
public:
    explicit TitleScene(GameMain* game_main);
    ~TitleScene() override;

    void update() override;
    bool render() override;
    // The key O opens the options screen.
    bool reads_all_keys() const override { return true; }

    IDirect3DTexture9* title_texture_ = nullptr;
    IDirect3DTexture9* background_texture_ = nullptr;
    game::Sound* ok_sound_ = nullptr;
    game::Sound* bgm_ = nullptr;
    // The intro's stage, zoom, sway phase and flash.
    TitleIntro intro_;
    // The intro before the last frame, which pictures drawn between frames
    // blend from.
    TitleIntro intro_before_step_;
    // Frames run so far; and of the last picture, the frame it followed, how
    // far it lay between the intro before that frame (0) and after it (1),
    // and the intro it showed (for the autoplay harness's report).
    int frames_ = 0;
    int drawn_frame_ = 0;
    float drawn_blend_ = 1.0f;
    TitleIntro drawn_intro_;
    // Shown once the intro is over.
    CornerButton options_button_{text::options};
    // The keys' and pads' focus is on the options button.
    bool options_focused_ = false;

private:
    void draw_options_button(float opacity);

    std::unique_ptr<StillBackground> still_background_;
};

}  // namespace pinwheel
