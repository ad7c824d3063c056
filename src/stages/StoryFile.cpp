/*
 * Reads a story text file into a StoryFile. Command lines come first and set the background, its
 * scaling, the music and the text colour. Every line after the first line whose first token is
 * "text" is copied into text_. parse_story splits each command line on whitespace and passes it to
 * handle_command. handle_command accepts numbers only through the strict whole-token parsers here,
 * and moves names flagged by leaves_media_folder into the refused fields. load_story only opens
 * the file and delegates.
 */
#include "stages/StoryFile.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

#include "base/MediaPath.h"

namespace pinwheel {

namespace {

std::vector<std::string> split_tokens(const std::string& line) {
    std::istringstream stream(line);
    std::vector<std::string> tokens;
    std::string token;
    while (stream >> token) tokens.push_back(token);
    return tokens;
}

// A whole token as a decimal int; anything else is no number.
std::optional<int> parse_int(const std::string& token) {
    // errno is cleared so that an ERANGE seen afterwards can only come from this call.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(token.c_str(), &end, 10);
    // Refuses an empty token, a partly numeric one ("12a"), an overflow of long, and values that
    // fit long but not int.
    if (end == token.c_str() || *end != '\0' || errno == ERANGE || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

std::optional<float> parse_float(const std::string& token) {
    errno = 0;
    char* end = nullptr;
    // strtof also accepts forms such as "inf", "nan" and hexadecimal floats. ERANGE marks overflow
    // and may also be set on underflow, so "1e-50" can be refused.
    const float value = std::strtof(token.c_str(), &end);
    if (end == token.c_str() || *end != '\0' || errno == ERANGE) return std::nullopt;
    return value;
}

// A whole token of hexadecimal digits that fits 32 bits.
std::optional<std::uint32_t> parse_color(const std::string& token) {
    // strtoull would accept a sign and negate the value, so "-1" would wrap to a huge number;
    // signs are refused before the call. A "0x" prefix is still accepted, so "0xFF" parses.
    if (token.empty() || token[0] == '-' || token[0] == '+') return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(token.c_str(), &end, 16);
    // "FFFFFFFF" fits, while "100000000" needs 33 bits and is refused.
    if (end == token.c_str() || *end != '\0' || errno == ERANGE || value > 0xFFFFFFFFull) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

void handle_command(StoryFile& story, const std::vector<std::string>& tokens) {
    const std::string& command = tokens[0];
    // A "bg" with no name is ignored. A refused name leaves bg_ and both sizes untouched.
    if (command == "bg" && tokens.size() >= 2) {
        if (leaves_media_folder(tokens[1])) {
            story.refused_bg_ = tokens[1];
            return;
        }
        story.bg_ = tokens[1];
        // Width and height are checked separately, so a bad width does not stop a valid height
        // being taken.
        if (tokens.size() >= 3) {
            if (auto width = parse_int(tokens[2])) story.background_width_ = *width;
        }
        if (tokens.size() >= 4) {
            if (auto height = parse_int(tokens[3])) story.background_height_ = *height;
        }
    } else if (command == "bg-scale") {
        float* targets[] = {&story.background_scale_, &story.background_scale_target_, &story.background_scale_step_};
        // Tokens fill scale, target and step in that order, stopping at the first non-number.
        // "bg-scale 2 x 0.5" sets only the scale and keeps the earlier target and step.
        for (std::size_t i = 0; i < 3 && i + 1 < tokens.size(); ++i) {
            auto value = parse_float(tokens[i + 1]);
            if (!value) break;
            *targets[i] = *value;
        }
    } else if (command == "bgm" && tokens.size() >= 2) {
        if (leaves_media_folder(tokens[1])) {
            story.refused_bgm_ = tokens[1];
            return;
        }
        story.bgm_ = tokens[1];
    } else if (command == "text-color" && tokens.size() >= 2) {
        // An invalid colour keeps the previous value.
        if (auto color = parse_color(tokens[1])) story.text_color_ = *color;
    }
}

}  // namespace

StoryFile parse_story(std::istream& in) {
    StoryFile story;
    // Any stream that is parsed counts as found; only load_story's failed open leaves found_
    // false.
    story.found_ = true;
    bool in_text = false;
    std::string line;
    // Reading stops once a read fails; a file that ends with a line feed so
    // gives one more, empty, line, which the text keeps.
    while (in.good()) {
        std::getline(in, line);
        // Drops the carriage return of a "\r\n" ending, in command and text lines alike.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (in_text) {
            // Text lines are kept whole, blank ones and further "text" lines included.
            story.text_ += line;
            story.text_ += '\n';
            continue;
        }
        const std::vector<std::string> tokens = split_tokens(line);
        // Before the text starts, blank and whitespace-only lines are skipped.
        if (tokens.empty()) continue;
        // A "text" line with more tokens also starts the text, and the rest of that line is
        // dropped.
        if (tokens[0] == "text") {
            in_text = true;
            continue;
        }
        handle_command(story, tokens);
    }
    return story;
}

StoryFile load_story(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The default StoryFile has found_ false and every command at its default.
    if (!in.is_open()) return StoryFile{};
    return parse_story(in);
}

}  // namespace pinwheel
