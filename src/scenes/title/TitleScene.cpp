#include "scenes/title/TitleScene.h"

#include <algorithm>

#include "game/GameMain.h"
#include "graphics/Direct3D9.h"
#include "graphics/Direct3D9TextureManager.h"
#include "input/Input.h"
#include "scenes/shared/MenuInput.h"
#include "scenes/shared/SpriteDrawing.h"
#include "scenes/shared/SpriteSheet.h"
#include "scenes/title/StillBackground.h"
#include "sound/SoundManager.h"

namespace pinwheel {

namespace {
constexpr const char* module = "TitleScene";
}

TitleScene::TitleScene(GameMain* game_main) : Scene(game_main) {
    SoundManager* sounds = get_sound_manager();
    ok_sound_ = sounds->load_sound("ok");
    bgm_ = sounds->load_music("bgm", "title");
    // Back from the options screen the title is as it was left: no intro
    // again, and its music going on (or over) as it was.
    if (game_main->previous_scene_name_ == "options") {
        intro_.finish();
    } else {
        bgm_->play(false);
    }
    Direct3D9TextureManager* textures = get_direct_3d()->get_texture_manager();
    title_texture_ = textures->load("sprite", "media/image/title.png");
    background_texture_ = textures->load("title-bg", "media/image/title-bg.png");
    still_background_ = std::make_unique<StillBackground>(get_direct_3d());
    intro_before_step_ = intro_;
}

TitleScene::~TitleScene() = default;

void TitleScene::update() {
    intro_before_step_ = intro_;
    ++frames_;
    Input* input = get_input();
    // The previous pointer position does not matter here: nothing follows the pointer.
    const MenuInput menu = read_menu_input(*input, input->mouse_client_x_, input->mouse_client_y_);
    const bool pressed = menu.click || menu.choose;
    // The options screen opens once the intro is over (or skipped), by its button, the key O or Start.
    if (intro_.state_ == TitleIntro::swaying) {
        if (menu.direction == Direction::up || menu.direction == Direction::right) options_focused_ = true;
        if (menu.direction == Direction::down || menu.direction == Direction::left) options_focused_ = false;
        if ((options_focused_ && menu.choose) || CornerButton::options_chosen(*input, get_width(), get_height())) {
            input->left_by_buttons_ = !menu.click;
            ok_sound_->play(false);
            next_scene_ = "options";
            return;
        }
    }
    if (pressed) ok_sound_->play(false);
    if (intro_.update(pressed, bgm_->get_current_time())) {
        input->left_by_buttons_ = !menu.click;
        next_scene_ = "stage_select";
    }
}

bool TitleScene::render() {
    Direct3D9* direct_3d = get_direct_3d();
    IDirect3DDevice9* device = direct_3d->get_device();
    ID3DXEffect* effect = direct_3d->get_effect();
    ID3DXSprite* sprite = direct_3d->get_sprite();
    const float width = static_cast<float>(get_width());
    const float height = static_cast<float>(get_height());
    const float middle_x = width / 2.0f;
    const float middle_y = height / 2.0f;
    // Between two frames the zoom and the flash stand where they are at this moment.
    const TitleIntro intro = intro_between(intro_before_step_, intro_, get_draw_blend());
    drawn_frame_ = frames_;
    drawn_blend_ = get_draw_blend();
    drawn_intro_ = intro;

    check(device->BeginScene(), module, 114);
    HRESULT result = effect->SetTechnique("technique_0");
    if (SUCCEEDED(result)) result = effect->SetFloat("brightness", 1.0f);
    check(result, module, 119);
    // The base background fills the window's height, centred, and never moves.
    const auto draw_base = [&](bool in_batch) {
        check(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFAA11, 1.0f, 0), module, 121);
        if (!in_batch) check(sprite->Begin(D3DXSPRITE_ALPHABLEND), module, 122);
        draw_layer(sprite, background_texture_, RECT{0, 1024, 2048, 2048}, 1024.0f, 512.0f,
                   scale_and_move(height / 1024.0f, middle_x, middle_y), 0xFFFF6611);
        if (!in_batch) {
            reset_sprite_transform(sprite);
            check(sprite->End(), module, 124);
        }
    };
    const bool copied = still_background_->copy_into_target(get_width(), get_height(), [&] { draw_base(false); });
    check(device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), module, 125);
    check(sprite->Begin(D3DXSPRITE_ALPHABLEND), module, 123);
    UINT passes = 0;
    check(effect->Begin(&passes, 0), module, 126);
    check(effect->BeginPass(0), module, 127);
    if (!copied) draw_base(true);
    if (intro.state_ == TitleIntro::first_logo) {
        draw_layer(sprite, title_texture_, RECT{0, 0, 400, 128}, 200.0f, 64.0f,
                   scale_and_move(1.0f, middle_x, middle_y), 0xFFFFFFFF);
    }
    if (intro.state_ >= TitleIntro::zooming) {
        // A negative zoom turns the picture by half a turn.
        draw_layer(sprite, background_texture_, RECT{0, 0, 2048, 1024}, 1024.0f, 512.0f,
                   scale_and_move(intro.zoom_ * height / 1024.0f, middle_x, middle_y), 0xFFFFFFFF);
    }
    if (intro.state_ >= TitleIntro::second_logo) {
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        sprite->SetTransform(&identity);
        const RECT source{0, 128, 540, 448};
        const D3DXVECTOR3 center(270.0f, 160.0f, 0.0f);
        const D3DXVECTOR3 position(middle_x, middle_y, 0.0f);
        sprite->Draw(title_texture_, &source, &center, &position, 0xFFFFFFFF);
    }
    if (intro.flash_ > 0.0f) {
        // The white square always covers the whole window. Its outermost
        // texels are left out: stretched with linear filtering they would
        // blend with the clear sheet around the square into a strip at the
        // window's edges.
        const D3DCOLOR alpha = static_cast<D3DCOLOR>(static_cast<int>(intro.flash_ * 255.0f));
        draw_layer(sprite, title_texture_, RECT{1, 513, 127, 639}, 63.0f, 63.0f,
                   scale_and_move(std::max(width, height) / 126.0f, middle_x, middle_y),
                   (alpha << 24) | 0x00FFFFFFu);
    }

    if (intro.state_ == TitleIntro::swaying) draw_options_button(1.0f - intro.flash_);

    reset_sprite_transform(sprite);
    check(effect->EndPass(), module, 204);
    check(effect->End(), module, 205);
    check(sprite->End(), module, 207);
    check(device->EndScene(), module, 214);
    return true;
}

void TitleScene::draw_options_button(float opacity) {
    // It comes up as the flash fades; the pointer shows over it.
    const Input* input = get_input();
    const int x = input->mouse_client_x_;
    const int y = input->mouse_client_y_;
    const bool held = Input::is_held(input->mouse_left_);
    options_button_.draw(get_direct_3d(), title_texture_, get_width(), get_height(), x, y, held, options_focused_,
                         opacity);
    // The pointer itself where the mouse is now; the button lights by the step's.
    const POINT pointer = get_pointer_to_draw();
    if (CornerButton::is_hit(get_width(), get_height(), pointer.x, pointer.y)) {
        draw_pointer(get_direct_3d()->get_sprite(), title_texture_, pointer.x, pointer.y, held);
    }
}

}  // namespace pinwheel
