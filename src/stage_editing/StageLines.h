#pragma once

// New stage lines as the editor writes them: built from their plain text, so
// that every line the editor makes reads back as the game reads it.

#include <array>
#include <optional>
#include <string>

#include "stages/StageDescription.h"

namespace pinwheel {

// A piece line: its name, corner cell, lift, turn and, when given, colour.
StageLine piece_line(const std::string& name, int x, int y, int z, int turn,
                     const std::optional<std::array<float, 3>>& colour = std::nullopt);
// An item (or enemy) line at a place with a heading in degrees.
StageLine item_line(StageItem item, float x, float y, float z, float heading);
// The player's start, with its pitch in degrees (positive looks down).
StageLine start_line(float x, float y, float z, float pitch);
StageLine goal_line(float x, float y, float z);
// The sky by name and picture extension; "none" for the default sky.
StageLine sky_line(const std::string& name, const std::string& extension);
StageLine music_line(const std::string& name);
StageLine ambient_line(float r, float g, float b);
StageLine lens_line(const std::string& name);

// The line with the values of `line` from `given` on; the line's text is its
// plain form.
StageLine remade(const StageLine& line);

// A piece line moved to another corner cell (its lift and turn kept), an
// item, start or goal line to another place; other lines stay as they are.
StageLine moved_to(const StageLine& line, float x, float y, float z);
// A piece or item line turned to `degrees` (a piece's turn is 0, 90, 180 or 270).
StageLine turned_to(const StageLine& line, float degrees);
// A piece line with its own colour.
StageLine recoloured(const StageLine& line, const std::array<float, 3>& colour);

// Where a line puts what it places: a piece's corner cell, an item's, the
// start's or the goal's position. False for other lines.
bool place_of(const StageLine& line, std::array<float, 3>& place);

}  // namespace pinwheel
