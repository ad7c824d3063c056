// The words over a stage: "REPLAY" and the running clock while a replay
// plays, and the time of a clear during the goal sequence.

#include <string>

#include "graphics/Direct3D9.h"
#include "replay/RunTime.h"
#include "scenes/game_play/GamePlayScene.h"
#include "scenes/shared/RimmedText.h"

namespace pinwheel {

namespace {
constexpr D3DCOLOR white = 0xFFFFFFFF;
constexpr D3DCOLOR best_yellow = 0xFFFFD23F;
constexpr int margin = 14;
constexpr int line_height = 36;
}  // namespace

void GamePlayScene::draw_run_labels() {
    if (!is_watching_replay() && !is_goal_) return;  // plain play shows no clock
    Direct3D9Font* font = get_direct_3d()->get_font();
    const LONG width = get_width();
    const LONG height = get_height();
    const std::string time = format_run_time(get_run_time());

    if (is_watching_replay()) {
        draw_rimmed_text(font, RECT{margin, margin, width, height}, "REPLAY", DT_LEFT, white);
        draw_rimmed_text(font, RECT{margin, margin + line_height, width, height}, time.c_str(), DT_LEFT, white);
    }
    if (is_goal_) {
        const LONG top = height * 3 / 10;
        const std::string text = "TIME " + time;
        draw_rimmed_text(font, RECT{0, top, width, height}, text.c_str(), DT_CENTER, white);
        if (is_new_best()) draw_rimmed_text(font, RECT{0, top + line_height, width, height}, "NEW BEST!", DT_CENTER, best_yellow);
    }
}

}  // namespace pinwheel
