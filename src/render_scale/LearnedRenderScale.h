#pragma once

#include <optional>
#include <string>

// The scale Auto settled on in a run, kept in the settings for the next one
// with the window size it was learnt at (another size would need another
// scale), written as one word: PERCENT@WIDTHxHEIGHT, e.g. "50@1280x720".
struct LearnedRenderScale {
    int percent = 100;
    int width = 0;
    int height = 0;

    // The word, or nothing when it is not one (a damaged or hand-made value).
    static std::optional<LearnedRenderScale> read(const std::string& text);
    std::string text() const;
    bool learnt_at(int window_width, int window_height) const {
        return width == window_width && height == window_height;
    }
};
