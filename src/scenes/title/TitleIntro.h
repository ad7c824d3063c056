#pragma once

namespace pinwheel {

// The title screen's intro, timed to its music: the first logo, the second
// logo from 9.5 s, the picture zooming from 19 s from twice its size through
// zero to upside-down full size, where it sways. A press skips to the sway;
// a press during the sway leaves.
struct TitleIntro {
    enum State { first_logo = 0, second_logo = 1, zooming = 2, swaying = 3 };

    // One frame. `a_pressed`: the action button went down this frame;
    // `music_seconds`: how far the title music has played. True when the
    // screen is to be left.
    bool update(bool a_pressed, float music_seconds);
    // Straight to the sway, without the flash: the title as a player left it
    // for the options screen.
    void finish();

    int state_ = first_logo;
    float zoom_ = 2.0f;
    float phase_ = 0.0f;
    float flash_ = 1.0f;
    // The last frame cut to a new picture under the flash (a press, or the
    // music reaching the second logo or the zoom).
    bool cut_ = false;
};

// The intro as a picture drawn `blend` of the way from `before` (the intro
// before the last frame) to `after` (the intro now) shows it: the zoom and the
// flash on the line between the two, except after a cut, which shows at once.
TitleIntro intro_between(const TitleIntro& before, const TitleIntro& after, float blend);

}  // namespace pinwheel
