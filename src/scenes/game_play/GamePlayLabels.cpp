// The words over a stage: "REPLAY" and the running clock while a replay
// plays, and the time of a clear during the goal sequence. Each label is in
// English with the Japanese beside it, and grows with the window as the
// front-end screens do.

#include <algorithm>
#include <string>

#include "graphics/Direct3D9.h"
#include "graphics/ScreenScale.h"
#include "replay/RunTime.h"
#include "scenes/game_play/GamePlayScene.h"
#include "scenes/shared/Labels.h"
#include "scenes/shared/RimmedText.h"

namespace pinwheel {

namespace {

constexpr D3DCOLOR white = 0xFFFFFFFF;
constexpr D3DCOLOR best_yellow = 0xFFFFD23F;
// At 640 × 480.
constexpr float font_pixels = 32.0f;
constexpr float margin = 14.0f;
constexpr float line_height = 36.0f;

namespace labels {
inline constexpr Label replay{"REPLAY", "\x83\x8A\x83\x76\x83\x8C\x83\x43"};  // リプレイ
inline constexpr Label time{"TIME", "\x83\x5E\x83\x43\x83\x80"};  // タイム
inline constexpr Label new_best{
    "NEW BEST!", "\x8E\xA9\x8C\xC8\x83\x78\x83\x58\x83\x67\x8D\x58\x90\x56\x81\x49"};  // 自己ベスト更新！
}  // namespace labels

std::string both(const Label& label) { return std::string(label.english) + "  " + label.japanese; }

}  // namespace

void GamePlayScene::draw_run_labels() {
    if (!is_watching_replay() && !is_goal_) return;  // plain play shows no clock
    const LONG width = get_width();
    const LONG height = get_height();
    const float scale = screen_scale(width, height);
    Direct3D9Font* font = get_direct_3d()->get_font(scaled_pixels(font_pixels, scale));
    const LONG inset = scaled_pixels(margin, scale);
    const LONG line = scaled_pixels(line_height, scale);
    const int rim = std::max(2, scaled_pixels(2.0f, scale));
    const std::string time = format_run_time(get_run_time());

    if (is_watching_replay()) {
        draw_rimmed_text(font, RECT{inset, inset, width, height}, both(labels::replay).c_str(), DT_LEFT, white, rim);
        draw_rimmed_text(font, RECT{inset, inset + line, width, height}, time.c_str(), DT_LEFT, white, rim);
    }
    if (is_goal_) {
        const LONG top = height * 3 / 10;
        const std::string clear_time = both(labels::time) + "  " + time;
        draw_rimmed_text(font, RECT{0, top, width, height}, clear_time.c_str(), DT_CENTER, white, rim);
        if (is_new_best()) {
            draw_rimmed_text(font, RECT{0, top + line, width, height}, both(labels::new_best).c_str(), DT_CENTER,
                             best_yellow, rim);
        }
    }
}

}  // namespace pinwheel
