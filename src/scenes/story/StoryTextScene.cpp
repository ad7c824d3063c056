/*
 * Plays one story file: loads its text, colour, background and music, raises the text through
 * StoryScroll each update, and sets scene_after_ as the next scene once the text has passed the
 * top. update saves scroll_ into scroll_before_step_ before stepping, and render draws between the
 * two by the draw blend. A missing story file sets the next scene during construction, so the
 * scene moves straight on.
 */
#include "scenes/story/StoryTextScene.h"

#include <algorithm>

#include "graphics/Direct3D9.h"
#include "graphics/Direct3D9Font.h"
#include "graphics/Direct3D9TextureManager.h"
#include "input/Input.h"
#include "scenes/shared/SpriteDrawing.h"
#include "sound/SoundManager.h"
#include "stages/MissingFileErrors.h"
#include "stages/StoryFile.h"

namespace pinwheel {

namespace {
constexpr const char* module = "StoryTextScene";
}

StoryTextScene::StoryTextScene(GameMain* game_main, const std::string& path, const std::string& scene_after)
    : Scene(game_main),
      scroll_(static_cast<float>(get_height()), 0.0f),
      scroll_before_step_(scroll_),
      drawn_scroll_(scroll_),
      scene_after_(scene_after) {
    // May set the background texture and its size and the zoom fields; the fallback below runs
    // only when the story names no picture.
    load(path);
    Direct3D9* direct_3d = get_direct_3d();
    // Minus the whole text's height, measured with the same default font render draws it with.
    scroll_.text_end_y_ = -static_cast<float>(direct_3d->get_font()->get_text_height(text_.c_str()));

    Direct3D9TextureManager* textures = direct_3d->get_texture_manager();
    loading_texture_ = textures->load("sprite", "media/image/title.png");
    if (!background_texture_) {
        // The fallback picture uses a fixed 800 by 600 region.
        background_texture_ = textures->load("bg", "media/image/noise.jpg");
        background_width_ = 800;
        background_height_ = 600;
    }
    D3DSURFACE_DESC description{};
    check(background_texture_->GetLevelDesc(0, &description), module, 45);
    // A size of 0 takes the texture's own top-level size.
    if (background_width_ == 0) background_width_ = static_cast<int>(description.Width);
    if (background_height_ == 0) background_height_ = static_cast<int>(description.Height);
    // Copied again after load changed the zoom fields, so the first blend does not start from the
    // constructor's values.
    scroll_before_step_ = scroll_;
}

StoryTextScene::~StoryTextScene() {
    Direct3D9TextureManager* textures = get_direct_3d()->get_texture_manager();
    textures->unload("sprite");
    textures->unload("bg");
}

void StoryTextScene::load(const std::string& path) {
    const StoryFile story = load_story(path);
    if (!story.found_) {
        // A missing story skips straight to the following scene, with no text.
        next_scene_ = scene_after_;
        return;
    }
    // Story files are shared between players: a picture or music named
    // outside the media folder is refused with its missing file's error.
    if (story.refused_bg_) throw_missing_picture();
    // A refused music name throws with the path it would have had under media/music.
    if (story.refused_bgm_) throw_missing_music("media/music/" + *story.refused_bgm_ + ".ogg");
    text_ = story.text_;
    text_color_ = story.text_color_;
    scroll_.background_scale_ = story.background_scale_;
    scroll_.background_scale_target_ = story.background_scale_target_;
    scroll_.background_scale_step_ = story.background_scale_step_;
    if (story.bg_) {
        Direct3D9TextureManager* textures = get_direct_3d()->get_texture_manager();
        textures->unload("bg");
        background_texture_ = textures->load("bg", ("media/image/" + *story.bg_).c_str());
        background_width_ = story.background_width_;
        background_height_ = story.background_height_;
    }
    if (story.bgm_) {
        game::Sound* music = get_sound_manager()->load_music("bgm", story.bgm_->c_str());
        music->play(false);
    }
}

void StoryTextScene::update() {
    // Saved before stepping, as the start of the line render blends along.
    scroll_before_step_ = scroll_;
    ++frames_;
    Input* input = get_input();
    // The mouse's own buttons hurry the story whatever they are bound to, as the bound keys and pad buttons do.
    const bool first = Input::is_held(input->a_) || Input::is_held(input->mouse_left_);
    const bool second = Input::is_held(input->b_) || Input::is_held(input->mouse_right_);
    // update stays true every frame after the end, so next_scene_ keeps being set.
    if (scroll_.update(first, second)) next_scene_ = scene_after_;
}

bool StoryTextScene::render() {
    Direct3D9* direct_3d = get_direct_3d();
    IDirect3DDevice9* device = direct_3d->get_device();
    ID3DXSprite* sprite = direct_3d->get_sprite();
    const float width = static_cast<float>(get_width());
    const float height = static_cast<float>(get_height());
    // Between two frames the text and the background stand where they are at this moment.
    const StoryScroll scroll = scroll_between(scroll_before_step_, scroll_, get_draw_blend());
    drawn_frame_ = frames_;
    drawn_blend_ = get_draw_blend();
    drawn_scroll_ = scroll;

    check(device->BeginScene(), module, 151);
    check(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0), module, 152);
    check(sprite->Begin(D3DXSPRITE_ALPHABLEND), module, 154);

    // The picture fits inside the window; the borders it leaves stay black.
    const float fit = std::min(width / background_width_, height / background_height_);
    draw_layer(sprite, background_texture_, RECT{0, 0, background_width_, background_height_},
               background_width_ / 2.0f, background_height_ / 2.0f,
               scale_and_move(fit * scroll.background_scale_, width / 2.0f, height / 2.0f), 0xFFFFFFFF);
    // next_scene_ set means this is the last frame.
    if (!next_scene_.empty()) {
        // Shown on the last frame, it stays up while the next scene loads.
        draw_layer(sprite, loading_texture_, RECT{512, 0, 784, 128}, 136.0f, 64.0f,
                   scale_and_move(1.0f, width - 136.0f, height - 64.0f), 0xFFFFFFFF);
    }
    reset_sprite_transform(sprite);
    check(sprite->End(), module, 189);

    // Drawn after the sprite ends, centred across the window, its top at the blended height that
    // runs from the window's height down to minus the text's height.
    direct_3d->get_font()->draw_text_center(0, static_cast<int>(scroll.text_y_), text_.c_str(), text_color_);
    check(device->EndScene(), module, 194);
    return true;
}

}  // namespace pinwheel
