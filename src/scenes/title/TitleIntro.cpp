/*
 * Steps the title intro one frame and gives the picture between frames. update takes a press
 * first, then the music's schedule, then moves the zoom and the flash; intro_between blends two
 * frames unless the later one cut.
 */
#include "scenes/title/TitleIntro.h"

#include <cmath>

#include "graphics/approach.h"
#include "scenes/shared/BetweenSteps.h"

namespace pinwheel {

bool TitleIntro::update(bool a_pressed, float music_seconds) {
    bool leave = false;
    cut_ = false;
    if (a_pressed) {
        if (state_ == swaying) {
            leave = true;
        } else {
            flash_ = 1.0f;
            state_ = swaying;
            cut_ = true;
        }
    }

    // The zoom reaching exactly -1 ends the zooming stage.
    if (zoom_ == -1.0f) {
        state_ = swaying;
    } else {
        int due = -1;
        if (music_seconds >= 19.0f) {
            due = zooming;
        } else if (music_seconds >= 9.5f) {
            due = second_logo;
        }
        // The state only moves forward: after a press at 5 s sets swaying (3), the 9.5 s second
        // logo (1) changes nothing.
        if (due >= 0 && state_ < due) {
            state_ = due;
            flash_ = 1.0f;
            cut_ = true;
        }
    }

    if (state_ == swaying) {
        // The sway stays between -1.1 and -1.0 and starts at -1.0 with phase 0, where the zoom
        // ended.
        zoom_ = std::cos(phase_) * 0.05f - 1.05f;
        phase_ += 0.01f;
    } else if (state_ == zooming) {
        zoom_ = approach(zoom_, -1.0f, zoom_ > 0.0f ? 0.002f : 0.004f);
    }

    flash_ = approach(flash_, 0.0f, 0.01f);
    return leave;
}

TitleIntro intro_between(const TitleIntro& before, const TitleIntro& after, float blend) {
    TitleIntro shown = after;
    // After a cut, the earlier zoom and flash belong to another picture.
    if (after.cut_) return shown;
    shown.zoom_ = between_steps(before.zoom_, after.zoom_, blend);
    shown.flash_ = between_steps(before.flash_, after.flash_, blend);
    return shown;
}

void TitleIntro::finish() {
    state_ = swaying;
    zoom_ = std::cos(phase_) * 0.05f - 1.05f;
    flash_ = 0.0f;
}

}  // namespace pinwheel
