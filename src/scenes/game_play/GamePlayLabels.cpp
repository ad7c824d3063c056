// The words over a stage: the run's clock in the upper left corner ("REPLAY"
// over it while a replay plays), beside it how the player stands against the
// ghost, and the time of a clear during the goal sequence with the best it is
// measured against. Each label is in English with the Japanese beside it;
// sizes are for 640 × 480, scaled with the window as the front-end screens are.

#include <algorithm>
#include <string>

#include "ghost/GhostRace.h"
#include "graphics/Direct3D9.h"
#include "graphics/ScreenScale.h"
#include "replay/RunTime.h"
#include "scenes/game_play/GamePlayScene.h"
#include "scenes/game_play/GamePlayTexts.h"
#include "scenes/shared/RimmedText.h"

namespace pinwheel {

namespace {

constexpr D3DCOLOR white = 0xFFFFFFFF;
constexpr D3DCOLOR best_yellow = 0xFFFFD23F;
constexpr D3DCOLOR ahead_green = 0xFF7FE08A;
constexpr D3DCOLOR behind_red = 0xFFFF7A6B;
// At 640 × 480.
constexpr float font_pixels = 32.0f;
constexpr float split_font_pixels = 24.0f;
constexpr float margin = 14.0f;
constexpr float line_height = 36.0f;
constexpr float rim_pixels = 2.0f;
// A difference settled on the way stays this many frames (2.5 seconds).
constexpr int split_frames = 167;

D3DCOLOR difference_color(int frames) { return frames < 0 ? ahead_green : frames > 0 ? behind_red : white; }

const Label& difference_word(int frames) { return frames < 0 ? text::ahead : frames > 0 ? text::behind : text::even; }

// "BEST  ベスト": the English word, and the Japanese after it.
std::string both(const Label& label) { return std::string(label.english) + "  " + label.japanese; }

}  // namespace

void GamePlayScene::draw_run_labels() {
    const LONG width = get_width();
    const LONG height = get_height();
    const float scale = screen_scale(width, height);
    Direct3D9Font* font = get_direct_3d()->get_font(scaled_pixels(font_pixels, scale));
    const LONG inset = scaled_pixels(margin, scale);
    const LONG line = scaled_pixels(line_height, scale);
    const int rim = std::max(2, scaled_pixels(rim_pixels, scale));
    const std::string time = format_run_time(get_run_time());

    if (is_watching_replay()) {
        draw_rimmed_text(font, RECT{inset, inset, width, height}, both(text::replay).c_str(), DT_LEFT, white, rim);
        draw_rimmed_text(font, RECT{inset, inset + line, width, height}, time.c_str(), DT_LEFT, white, rim);
    } else {
        draw_rimmed_text(font, RECT{inset, inset, width, height}, time.c_str(), DT_LEFT, white, rim);
        draw_ghost_split();
    }
    if (is_goal_) {
        const LONG top = height * 3 / 10;
        const std::string clear_time = both(text::time) + "  " + time;
        draw_rimmed_text(font, RECT{0, top, width, height}, clear_time.c_str(), DT_CENTER, white, rim);
        if (is_new_best()) {
            draw_rimmed_text(font, RECT{0, top + line, width, height}, both(text::new_best).c_str(), DT_CENTER,
                             best_yellow, rim);
        }
        draw_best_comparison(top + line);
    }
}

void GamePlayScene::draw_best_comparison(LONG top) {
    if (is_watching_replay() || !best_before_) return;
    const float scale = screen_scale(get_width(), get_height());
    Direct3D9Font* font = get_direct_3d()->get_font(scaled_pixels(font_pixels, scale));
    const LONG width = get_width();
    const LONG height = get_height();
    const LONG line = scaled_pixels(line_height, scale);
    const int rim = std::max(2, scaled_pixels(rim_pixels, scale));
    // A new best says so above; a slower clear shows the best it did not beat.
    if (!is_new_best()) {
        const std::string best = both(text::best) + "  " + format_run_time(*best_before_);
        draw_rimmed_text(font, RECT{0, top, width, height}, best.c_str(), DT_CENTER, white, rim);
    }
    const int difference = get_run_time() - *best_before_;
    draw_rimmed_text(font, RECT{0, top + line, width, height}, format_time_difference(difference).c_str(), DT_CENTER,
                     difference_color(difference), rim);
}

void GamePlayScene::draw_ghost_split() {
    if (!ghost_race_ || is_goal_) return;
    const std::optional<GhostRace::Split>& split = ghost_race_->last_split();
    if (!split || frame_ - split->frame >= split_frames) return;
    const float scale = screen_scale(get_width(), get_height());
    Direct3D9Font* font = get_direct_3d()->get_font(scaled_pixels(split_font_pixels, scale));
    const LONG left = scaled_pixels(margin, scale);
    const LONG top = left + scaled_pixels(line_height, scale);
    const int rim = std::max(2, scaled_pixels(rim_pixels, scale));
    const std::string text = format_time_difference(split->difference) + "  " + both(difference_word(split->difference));
    draw_rimmed_text(font, RECT{left, top, get_width(), get_height()}, text.c_str(), DT_LEFT,
                     difference_color(split->difference), rim);
}

}  // namespace pinwheel
