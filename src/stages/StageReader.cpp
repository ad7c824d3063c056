#include "stages/StageReader.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/Exception.h"

namespace pinwheel {

namespace {

// The values of one line after its key, read with the stream's rules: a
// number ends where its characters do ("10.5" is 10 for a whole number, and
// the next value then starts at ".5"). A value that is missing or not a
// number leaves its target as it was, and so does every later value.
class LineValues {
public:
    explicit LineValues(const std::string& rest) : stream_(rest) {}

    template <typename T>
    LineValues& operator>>(T& target) {
        T value{};
        ++asked_;
        if (stream_ >> value) target = value;
        else if (first_missing_ == 0) first_missing_ = asked_;
        return *this;
    }
    // How many values were read before the first that was missing or not a number.
    int given() const { return first_missing_ ? first_missing_ - 1 : asked_; }
    // True when nothing at all, not even a blank, followed the last value read.
    bool ended() {
        if (stream_.eof()) return true;
        if (stream_.fail()) return false;  // an unreadable value is still something on the line
        return stream_.peek() == std::char_traits<char>::eof();
    }

private:
    std::istringstream stream_;
    int asked_ = 0;
    int first_missing_ = 0;
};

bool item_of(const std::string& key, StageItem& item) {
    for (StageItem candidate : {StageItem::enemy, StageItem::balloon, StageItem::rocket, StageItem::umbrella,
                                StageItem::medal, StageItem::poison}) {
        if (key == stage_line_key(StageLineKind::item, candidate)) {
            item = candidate;
            return true;
        }
    }
    return false;
}

}  // namespace

StageLine read_stage_line(const std::string& text) {
    StageLine line;
    line.text = text;
    std::istringstream tokens(text);
    std::string key;
    tokens >> key;
    std::string rest;
    std::getline(tokens, rest, '\0');
    LineValues values(rest);

    if (key == "lens") {
        line.kind = StageLineKind::lens;
        values >> line.name;
    } else if (key == "bgm") {
        line.kind = StageLineKind::music;
        values >> line.name;
    } else if (key == "ambient") {
        line.kind = StageLineKind::ambient_light;
        values >> line.colour[0] >> line.colour[1] >> line.colour[2];
    } else if (key == "player") {
        line.kind = StageLineKind::start;
        values >> line.position[0] >> line.position[1] >> line.position[2];
        line.optional_asked = !values.ended();
        if (line.optional_asked) values >> line.pitch;
    } else if (key == "goal") {
        line.kind = StageLineKind::goal;
        values >> line.position[0] >> line.position[1] >> line.position[2];
    } else if (key == "sky-box") {
        line.kind = StageLineKind::sky;
        values >> line.name >> line.extension;
    } else if (key == "object") {
        line.kind = StageLineKind::piece;
        values >> line.name >> line.place[0] >> line.place[1] >> line.place[2] >> line.turn;
        line.optional_asked = !values.ended();
        if (line.optional_asked) values >> line.colour[0] >> line.colour[1] >> line.colour[2];
    } else if (item_of(key, line.item)) {
        line.kind = StageLineKind::item;
        values >> line.position[0] >> line.position[1] >> line.position[2] >> line.heading;
    }
    line.given = values.given();
    return line;
}

StageDescription read_stage_text(const std::string& text) {
    StageDescription stage;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const bool has_line_feed = end != std::string::npos;
        if (!has_line_feed) end = text.size();
        std::string line_text = text.substr(start, end - start);
        std::string ending = has_line_feed ? "\n" : "";
        if (!line_text.empty() && line_text.back() == '\r') {
            line_text.pop_back();
            ending.insert(0, "\r");
        }
        stage.lines.push_back(read_stage_line(line_text));
        stage.lines.back().ending = ending;
        start = end + 1;
    }
    return stage;
}

StageDescription read_stage_file(const std::string& path) {
    // A folder opens like a file here but reads nothing: it fails the same way.
    std::error_code not_a_file;
    std::ifstream file;
    if (std::filesystem::is_regular_file(path, not_a_file)) file.open(path, std::ios::binary);
    if (!file.is_open()) throw common::exception<std::string>("GamePlayScene", 356, "load stage file \"" + path + "\" failed.");
    std::ostringstream text;
    text << file.rdbuf();
    return read_stage_text(text.str());
}

}  // namespace pinwheel
