#pragma once

// A stage file as plain data: its lines in file order, each with what it says
// and the text it was read from. The play builds a stage from it, the stage
// checker checks it, and an editor may change it and write it back.

#include <array>
#include <string>
#include <vector>

namespace pinwheel {

// What a line of a stage file does; "other" is a comment, an empty line or a
// key the game does not know, kept only as its text.
enum class StageLineKind { other, start, goal, piece, item, sky, music, ambient_light, lens };

// The things a stage places that move or can be picked up, each with its key.
enum class StageItem { enemy, balloon, rocket, umbrella, medal, poison };

// One line. Its values are read in order, and reading stops at the first one
// that is missing or not a number: `given` counts the values read (the
// words included), and what a value not read would set keeps what it was
// (0 for a piece or an item). The values, by kind, in the order of the line:
//
//   start          x y z [pitch]          position, pitch
//   goal           x y z                  position
//   piece          name x y z turn [r g b] name, place (whole numbers), turn, colour
//   item           x y z heading          position, heading
//   sky            name extension         name, extension
//   music          name                   name
//   ambient light  r g b                  colour
//   lens           name                   name
struct StageLine {
    StageLineKind kind = StageLineKind::other;
    StageItem item = StageItem::enemy;  // which item an item line places

    std::string name;
    std::string extension;
    std::array<float, 3> position{};
    float pitch = 0.0f;
    float heading = 0.0f;
    std::array<int, 3> place{};
    int turn = 0;
    std::array<float, 3> colour{};
    int given = 0;
    // Whether the game reads the optional values: a pitch or a colour is read
    // when anything at all, a blank too, follows z or the turn on the line
    // (or when an earlier value was a word that is not a number). A piece
    // that asks for a colour and gets none stays white instead of taking the
    // next shade of the palette.
    bool optional_asked = false;

    std::string text;    // the line as read, without its line ending
    std::string ending = "\n";  // "\n", "\r\n", or "" for a last line without one
};

struct StageDescription {
    std::vector<StageLine> lines;
};

// The key a kind of line is written with ("player", "object", "sky-box", ...);
// "" for other lines, whose key is their text's first word.
const char* stage_line_key(StageLineKind kind, StageItem item = StageItem::enemy);

// Whether the game reads a start line's pitch or a piece line's colour: when
// the line asks for it, or gives any of it.
bool asks_optional_values(const StageLine& line);

// How many values a line asks for: those it always has, and the optional
// ones when they are asked for.
int values_asked(const StageLine& line);

// True when two lines say the same: the same kind (and item), the same values
// read and the same optional values asked for. Other lines say the same when
// their texts are the same. Texts and line endings are not compared otherwise.
bool says_the_same(const StageLine& a, const StageLine& b);
bool says_the_same(const StageDescription& a, const StageDescription& b);

}  // namespace pinwheel
