/*
 * Advances the story scroll by one frame and, for drawing, builds a scroll whose text height and
 * background zoom lie between two frames' values.
 */
#include "scenes/story/StoryScroll.h"

#include "graphics/approach.h"
#include "scenes/shared/BetweenSteps.h"

namespace pinwheel {

bool StoryScroll::update(bool a_held, bool b_held) {
    float speed = scroll_speed_;
    // Both buttons held multiply by 64: 0.5 becomes 32 pixels a frame.
    if (a_held) speed *= 8.0f;
    if (b_held) speed *= 8.0f;
    text_y_ -= speed;
    background_scale_ = approach(background_scale_, background_scale_target_, background_scale_step_);
    return text_end_y_ > text_y_;
}

StoryScroll scroll_between(const StoryScroll& before, const StoryScroll& after, float blend) {
    StoryScroll shown = after;
    shown.text_y_ = between_steps(before.text_y_, after.text_y_, blend);
    shown.background_scale_ = between_steps(before.background_scale_, after.background_scale_, blend);
    return shown;
}

}  // namespace pinwheel
