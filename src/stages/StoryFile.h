#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>

namespace pinwheel {

// What a story text file asks for. Commands come before the "text" line and
// the last of each kind wins; every line after "text" is the text itself.
struct StoryFile {
    bool found_ = false;                  // the file could be opened
    std::string text_;                    // lines, each followed by a line feed
    std::optional<std::string> bg_;       // image file name below "media/image/"
    int background_width_ = 0;            // 0: the picture's own width
    int background_height_ = 0;           // 0: the picture's own height
    float background_scale_ = 1.0f;
    float background_scale_target_ = 1.0f;
    float background_scale_step_ = 0.001f;
    std::optional<std::string> bgm_;      // music file name below "media/music/"
    std::uint32_t text_color_ = 0x7FFFFFFF;
    // A "bg" or "bgm" name that would lead out of the "media/" tree; the
    // scene refuses it as it would a missing file.
    std::optional<std::string> refused_bg_;
    std::optional<std::string> refused_bgm_;
};

// Reads a story from a stream (lines end with "\n" or "\r\n").
StoryFile parse_story(std::istream& in);
// Reads a story file; a file that cannot be opened gives found_ = false.
StoryFile load_story(const std::string& path);

}  // namespace pinwheel
