#include "stage_check/StageCheck.h"

#include <filesystem>
#include <sstream>

#include "base/Exception.h"
#include "base/MediaPath.h"
#include "stages/MissingFileErrors.h"
#include "stages/StageReader.h"
#include "world/GridDataManager.h"
#include "world/Stage.h"

namespace stage_check {
namespace {

namespace fs = std::filesystem;
using pinwheel::StageItem;
using pinwheel::StageLine;
using pinwheel::StageLineKind;

// The world's ceiling, as the movement code keeps it.
constexpr float ceiling = 300.0f;

struct Point {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    bool operator==(const Point&) const = default;
};

std::string describe(const Point& p) {
    auto number = [](float v) {
        std::string text = std::to_string(v);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
        return text;
    };
    return "(" + number(p.x) + ", " + number(p.y) + ", " + number(p.z) + ")";
}

// The first word of a line as the game splits it.
std::string first_word(const std::string& text) {
    std::istringstream words(text);
    std::string word;
    words >> word;
    return word;
}

// A line's word value, or "" when the line did not give it.
std::string word(const StageLine& line, int number, const std::string& value) {
    return line.given >= number ? value : std::string();
}

// Where a line puts its start, goal or item: what it gave over what was there.
Point position_after(const StageLine& line, Point position) {
    if (line.given > 0) position.x = line.position[0];
    if (line.given > 1) position.y = line.position[1];
    if (line.given > 2) position.z = line.position[2];
    return position;
}

// Goes through the lines as the game builds them, with the pieces placed on
// a stage map of its own and every file the game would load looked for.
class Checker {
public:
    Checker(std::vector<Finding>& findings, pinwheel::GridDataManager& pieces) : findings_(findings), pieces_(pieces) {}

    void check(const pinwheel::StageDescription& stage) {
        try {
            for (const StageLine& line : stage.lines) {
                ++line_;
                check_line(line);
            }
        } catch (const common::exception<std::string>& failure) {
            // What ends the game ends the check too: a missing or broken piece.
            note(failure.value_ + " (the game stops here)");
        } catch (const common::exception<long>& failure) {
            note("failure " + std::to_string(failure.value_) + " in " + failure.file_ + " (the game stops here)");
        }
    }

private:
    void check_line(const StageLine& line) {
        switch (line.kind) {
        case StageLineKind::other: {
            // A first word starting with "#" is a comment to the author.
            const std::string key = first_word(line.text);
            if (!key.empty() && key[0] != '#') note("unknown key \"" + key + "\"");
            break;
        }
        case StageLineKind::lens: {
            const std::string name = word(line, 1, line.name);
            if (name != "fish-eye" && name != "crazy") note("unknown lens \"" + name + "\"");
            break;
        }
        case StageLineKind::music: {
            check_values(line);
            const std::string name = word(line, 1, line.name);
            if (pinwheel::leaves_media_folder(name)) pinwheel::throw_missing_music("media/music/" + name + ".ogg");
            require_file("media/music/" + name + ".ogg", "music");
            break;
        }
        case StageLineKind::ambient_light:
            check_values(line);
            break;
        case StageLineKind::start:
        case StageLineKind::goal: {
            check_values(line);
            Point& position = line.kind == StageLineKind::start ? player_ : goal_;
            const Point after = position_after(line, position);
            if (!(after == position)) check_inside(line.kind == StageLineKind::start ? "the player" : "the goal", after);
            position = after;
            break;
        }
        case StageLineKind::sky:
            check_sky(line);
            break;
        case StageLineKind::piece:
            check_piece(line);
            break;
        case StageLineKind::item: {
            check_values(line);
            const std::string key = pinwheel::stage_line_key(line.kind, line.item);
            require_file("media/model/" + key + ".x", "model");
            check_inside("the " + key, position_after(line, Point{}));
            break;
        }
        }
    }

    void check_sky(const StageLine& line) {
        const std::string name = word(line, 1, line.name);
        if (name == "none") return;
        check_values(line);
        const std::string extension = word(line, 2, line.extension);
        if (pinwheel::leaves_media_folder(name + "-face." + extension)) pinwheel::throw_missing_picture();
        // One finding for the sky, naming its first missing face.
        for (const char* face : {"front", "back", "left", "right", "top", "bottom"})
            if (!require_file("media/model/" + name + "-" + face + "." + extension, "sky face")) break;
    }

    // The colour of a piece is read, and so checked, only once it is placed.
    void check_piece(const StageLine& line) {
        constexpr int values_before_colour = 5;
        check_values(line, values_before_colour);
        int place[3] = {0, 0, 0};
        for (int i = 0; i < 3; ++i)
            if (line.given > i + 1) place[i] = line.place[i];
        const int turn = line.given > 4 ? line.turn : 0;
        const std::string name = word(line, 1, line.name);
        const pinwheel::GridData& piece = *pieces_.get_grid_data(name.c_str());
        if (!stage_.fits_inside(place[0], place[2], turn, piece))
            note("piece \"" + name + "\" at (" + std::to_string(place[0]) + ", " + std::to_string(place[1]) + ", " +
                 std::to_string(place[2]) + ") leaves the field and is not placed");
        else if (!stage_.put(place[0], place[1], place[2], turn, piece))
            note("piece \"" + name + "\" overlaps a raised cell and is not placed");
        else if (line.given >= values_before_colour)
            check_values(line);
    }

    // Names the first value of the line that was missing or not a number:
    // among all it asks for, or among its first `asked` ones.
    void check_values(const StageLine& line) { check_values(line, pinwheel::values_asked(line)); }
    void check_values(const StageLine& line, int asked) {
        if (line.given >= asked) return;
        note("value " + std::to_string(line.given + 1) + " of \"" + pinwheel::stage_line_key(line.kind, line.item) +
             "\" is missing or not a number");
    }

    bool require_file(const std::string& path, const std::string& what) {
        if (fs::is_regular_file(path)) return true;
        note("no " + what + " file \"" + path + "\"");
        return false;
    }

    void check_inside(const std::string& what, const Point& p) {
        const float width = static_cast<float>(stage_.get_width()), depth = static_cast<float>(stage_.get_depth());
        if (p.x < 0 || p.x > width || p.z < 0 || p.z > depth || p.y < 0 || p.y > ceiling)
            note(what + " at " + describe(p) + " is outside the field");
    }

    void note(const std::string& text) { findings_.push_back({line_, text}); }

    std::vector<Finding>& findings_;
    int line_ = 0;
    pinwheel::GridDataManager& pieces_;
    pinwheel::Stage stage_;
    Point player_, goal_;
};

}  // namespace

std::vector<Finding> check_stage(const pinwheel::StageDescription& stage) {
    pinwheel::GridDataManager pieces;
    return check_stage(stage, pieces);
}

std::vector<Finding> check_stage(const pinwheel::StageDescription& stage, pinwheel::GridDataManager& pieces) {
    std::vector<Finding> findings;
    Checker(findings, pieces).check(stage);
    return findings;
}

std::vector<Finding> check_stage_file(const std::string& path) {
    try {
        return check_stage(pinwheel::read_stage_file(path));
    } catch (const common::exception<std::string>& failure) {
        return {{0, failure.value_ + " (the game stops here)"}};
    }
}

}  // namespace stage_check
