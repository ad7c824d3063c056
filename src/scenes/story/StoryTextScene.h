#pragma once

#include <cstdint>
#include <string>

#include "game/Scene.h"
#include "scenes/story/StoryScroll.h"

class IDirect3DTexture9;

namespace pinwheel {

// A stage's story before or after it: centred text rising over a fitted,
// slowly zooming picture, with its own music if the file asks for it. When
// the text has left the top, the scene asks for `scene_after`; a missing
// file skips the story at once.
class StoryTextScene : public Scene {
public:
    StoryTextScene(GameMain* game_main, const std::string& path, const std::string& scene_after);
    ~StoryTextScene() override;

    void update() override;
    bool render() override;

    std::string text_;
    // The text's position and speed and the background's zoom.
    StoryScroll scroll_;
    // The scroll before the last frame, which pictures drawn between frames
    // blend from.
    StoryScroll scroll_before_step_;
    // Frames run so far; and of the last picture, the frame it followed, how
    // far it lay between the scroll before that frame (0) and after it (1),
    // and the scroll it showed (for the autoplay harness's report).
    int frames_ = 0;
    int drawn_frame_ = 0;
    float drawn_blend_ = 1.0f;
    StoryScroll drawn_scroll_;
    std::uint32_t text_color_ = 0x7FFFFFFF;
    std::string scene_after_;
    IDirect3DTexture9* loading_texture_ = nullptr;
    IDirect3DTexture9* background_texture_ = nullptr;
    int background_width_ = 0;
    int background_height_ = 0;

private:
    void load(const std::string& path);
};

}  // namespace pinwheel
