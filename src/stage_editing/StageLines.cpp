/*
 * Builds and edits stage lines so that each matches what the game's reader makes of its text.
 * made() writes a line with the plain writer and reads that text back, so `text` and the values
 * agree. `given` counts the values a line gives in reading order, and every builder sets it to
 * match the fields it fills before the round trip.
 */
#include "stage_editing/StageLines.h"

#include "stages/StageReader.h"
#include "stages/StageWriter.h"

namespace pinwheel {

namespace {

StageLine made(StageLine line) {
    line.text = plain_stage_line(line);
    // The result is the reader's own line, so fields the text does not carry come back as the
    // reader leaves them.
    return read_stage_line(line.text);
}

}  // namespace

StageLine remade(const StageLine& line) { return made(line); }

StageLine piece_line(const std::string& name, int x, int y, int z, int turn,
                     const std::optional<std::array<float, 3>>& colour) {
    StageLine line;
    line.kind = StageLineKind::piece;
    line.name = name;
    line.place = {x, y, z};
    line.turn = turn;
    // Five values: the name, the three place values and the turn; a colour adds three, making 8.
    line.given = 5;
    if (colour) {
        line.colour = *colour;
        line.given = 8;
    }
    return made(line);
}

StageLine item_line(StageItem item, float x, float y, float z, float heading) {
    StageLine line;
    line.kind = StageLineKind::item;
    line.item = item;
    line.position = {x, y, z};
    line.heading = heading;
    // Four values: x, y, z and the heading; the item itself is not counted.
    line.given = 4;
    return made(line);
}

StageLine start_line(float x, float y, float z, float pitch) {
    StageLine line;
    line.kind = StageLineKind::start;
    line.position = {x, y, z};
    line.pitch = pitch;
    line.given = 4;
    return made(line);
}

StageLine goal_line(float x, float y, float z) {
    StageLine line;
    line.kind = StageLineKind::goal;
    line.position = {x, y, z};
    line.given = 3;
    return made(line);
}

StageLine sky_line(const std::string& name, const std::string& extension) {
    StageLine line;
    line.kind = StageLineKind::sky;
    line.name = name;
    line.extension = extension;
    // With "none" only the name counts, so the extension is not given.
    line.given = name == "none" ? 1 : 2;
    return made(line);
}

StageLine music_line(const std::string& name) {
    StageLine line;
    line.kind = StageLineKind::music;
    line.name = name;
    line.given = 1;
    return made(line);
}

StageLine ambient_line(float r, float g, float b) {
    StageLine line;
    line.kind = StageLineKind::ambient_light;
    line.colour = {r, g, b};
    line.given = 3;
    return made(line);
}

StageLine lens_line(const std::string& name) {
    StageLine line;
    line.kind = StageLineKind::lens;
    line.name = name;
    line.given = 1;
    return made(line);
}

StageLine moved_to(const StageLine& line, float x, float y, float z) {
    StageLine moved = line;
    switch (line.kind) {
    case StageLineKind::piece:
        // The cast truncates toward zero: 3.7 becomes 3 and -0.5 becomes 0.
        moved.place = {static_cast<int>(x), static_cast<int>(y), static_cast<int>(z)};
        // A line that stopped before its place now gives it, and its turn
        // (0, as the game took the missing one).
        if (moved.given < 5) {
            moved.turn = 0;
            moved.given = 5;
        }
        break;
    case StageLineKind::item:
    case StageLineKind::start:
    case StageLineKind::goal:
        moved.position = {x, y, z};
        // Only the position is made given; a heading or pitch the line left out stays out.
        if (moved.given < 3) moved.given = 3;
        break;
    default:
        // Other kinds come back as they are, without being written and read again.
        return line;
    }
    return made(moved);
}

StageLine turned_to(const StageLine& line, float degrees) {
    StageLine turned = line;
    if (line.kind == StageLineKind::piece) {
        // Degrees truncate as in moved_to: 89.9 becomes 89.
        turned.turn = static_cast<int>(degrees);
        // Values the line did not give read as 0, which the game took too.
        turned.given = 5;
    } else if (line.kind == StageLineKind::item) {
        turned.heading = degrees;
        turned.given = 4;
    } else {
        return line;
    }
    return made(turned);
}

StageLine recoloured(const StageLine& line, const std::array<float, 3>& colour) {
    // Only a piece has a colour; any other line comes back unchanged.
    if (line.kind != StageLineKind::piece) return line;
    StageLine coloured = line;
    coloured.colour = colour;
    // Eight makes the place and turn count as given too, with whatever values the line holds.
    coloured.given = 8;
    return made(coloured);
}

bool place_of(const StageLine& line, std::array<float, 3>& place) {
    switch (line.kind) {
    case StageLineKind::piece:
        // For a piece the name is value 1, so x needs given > 1; a piece line giving only its name
        // and x yields (x, 0, 0).
        for (int i = 0; i < 3; ++i) place[i] = line.given > i + 1 ? static_cast<float>(line.place[i]) : 0.0f;
        return true;
    case StageLineKind::item:
    case StageLineKind::start:
    case StageLineKind::goal:
        // These lines give x first, so x needs given > 0.
        for (int i = 0; i < 3; ++i) place[i] = line.given > i ? line.position[i] : 0.0f;
        return true;
    default:
        return false;
    }
}

}  // namespace pinwheel
