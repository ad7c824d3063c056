#include "app/PlaceholderScene.h"

#include "app/Input.h"
#include "graphics/Direct3D9.h"
#include "graphics/Direct3D9Font.h"

namespace pinwheel {

void PlaceholderScene::update() {
    // Each test reads name_, not next_scene_, so one press moves one step; names outside the flow
    // leave next_scene_ as it was.
    if (!Input::is_pressed(get_input()->a_)) return;
    if (name_ == "title") next_scene_ = "stage_select";
    if (name_ == "stage_select") next_scene_ = "stage_intro";
    if (name_ == "stage_intro") next_scene_ = "game_play";
    if (name_ == "game_play") next_scene_ = "stage_outro";
    if (name_ == "stage_outro") next_scene_ = "stage_select";
}

bool PlaceholderScene::render() {
    Direct3D9* direct_3d = get_direct_3d();
    if (!direct_3d) return false;
    IDirect3DDevice9* device = direct_3d->get_device();
    device->BeginScene();
    // Each screen its own colour, so screenshots tell them apart.
    D3DCOLOR color = 0xFF336699;
    if (name_ == "title") color = 0xFFFFAA11;
    if (name_ == "stage_select") color = 0xFF11AAFF;
    if (name_ == "game_play") color = 0xFFFFCCFF;
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, color, 1.0f, 0);
    int middle = get_height() / 2 - 16;
    direct_3d->get_font()->draw_text_center(0, middle, name_.c_str(), 0xFFFFFFFF);
    device->EndScene();
    return true;
}

}  // namespace pinwheel
