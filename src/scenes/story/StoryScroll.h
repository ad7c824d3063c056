#pragma once

namespace pinwheel {

// The moving parts of the story text screen: the text rises from the bottom
// edge at 0.5 pixels a frame (eight times faster for each of the two buttons
// held), the story is over once the text's bottom edge has passed the top,
// and the background eases toward its target zoom.
struct StoryScroll {
    // `height` is the client height; `text_height` the height of the whole text.
    StoryScroll(float height, float text_height) : text_y_(height), text_end_y_(-text_height) {}

    // One frame; true once the story is over (and on every frame after).
    bool update(bool a_held, bool b_held);

    float text_y_;
    float text_end_y_;
    float scroll_speed_ = 0.5f;
    float background_scale_ = 1.0f;
    float background_scale_target_ = 1.0f;
    float background_scale_step_ = 0.001f;
};

// The scroll as a picture drawn `blend` of the way from `before` (the scroll
// before the last frame) to `after` (the scroll now) shows it: the text's
// height and the background's zoom on the line between the two.
StoryScroll scroll_between(const StoryScroll& before, const StoryScroll& after, float blend);

}  // namespace pinwheel
