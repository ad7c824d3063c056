/*
 * Compares and sizes stage lines by the values they carry. values_at_most() caps each kind's
 * count, asks_optional_values() and values_asked() tell whether a start's pitch or a piece's
 * colour is read, and says_the_same() compares values 1 to `given` through same_value().
 * stage_line_key() gives the key each kind is written with. Texts are compared only for other
 * lines.
 */
#include "stages/StageDescription.h"

namespace pinwheel {

namespace {

// Whether value `number` (from 1, in the line's order) is the same on both lines.
bool same_value(const StageLine& a, const StageLine& b, int number) {
    // For a piece, i 0 is the name, 1 to 3 the place, 4 the turn and 5 to 7 the colour; for
    // example, number 6 reaches colour[0]. The caller keeps number within values_at_most(), so
    // every index stays in range.
    const int i = number - 1;
    switch (a.kind) {
    case StageLineKind::start:
        return i < 3 ? a.position[i] == b.position[i] : a.pitch == b.pitch;
    case StageLineKind::goal:
        return a.position[i] == b.position[i];
    case StageLineKind::item:
        return i < 3 ? a.position[i] == b.position[i] : a.heading == b.heading;
    case StageLineKind::piece:
        if (i == 0) return a.name == b.name;
        if (i < 4) return a.place[i - 1] == b.place[i - 1];
        if (i == 4) return a.turn == b.turn;
        return a.colour[i - 5] == b.colour[i - 5];
    case StageLineKind::sky:
        return i == 0 ? a.name == b.name : a.extension == b.extension;
    case StageLineKind::music:
    case StageLineKind::lens:
        return a.name == b.name;
    case StageLineKind::ambient_light:
        return a.colour[i] == b.colour[i];
    case StageLineKind::other:
        break;
    }
    // Other lines have no values; says_the_same() compares them by text before coming here.
    return true;
}

// The most values a line of the kind can have.
int values_at_most(StageLineKind kind) {
    // The counts include the words, such as a piece's name or a sky's extension.
    switch (kind) {
    case StageLineKind::start: return 4;
    case StageLineKind::goal: return 3;
    case StageLineKind::piece: return 8;
    case StageLineKind::item: return 4;
    case StageLineKind::sky: return 2;
    case StageLineKind::music: return 1;
    case StageLineKind::ambient_light: return 3;
    case StageLineKind::lens: return 1;
    case StageLineKind::other: break;
    }
    return 0;
}

}  // namespace

// Item lines fall through to the second switch, keyed by the item.
const char* stage_line_key(StageLineKind kind, StageItem item) {
    switch (kind) {
    case StageLineKind::start: return "player";
    case StageLineKind::goal: return "goal";
    case StageLineKind::piece: return "object";
    case StageLineKind::sky: return "sky-box";
    case StageLineKind::music: return "bgm";
    case StageLineKind::ambient_light: return "ambient";
    case StageLineKind::lens: return "lens";
    case StageLineKind::other: return "";
    case StageLineKind::item: break;
    }
    switch (item) {
    case StageItem::enemy: return "enemy";
    case StageItem::balloon: return "balloon";
    case StageItem::rocket: return "rocket";
    case StageItem::umbrella: return "umbrella";
    case StageItem::medal: return "medal";
    case StageItem::poison: return "poison";
    }
    return "";
}

bool asks_optional_values(const StageLine& line) {
    switch (line.kind) {
    // A start with more than 3 values read has its pitch, and a piece with more than 5 has colour,
    // so giving any of it counts as asking.
    case StageLineKind::start: return line.optional_asked || line.given > 3;
    case StageLineKind::piece: return line.optional_asked || line.given > 5;
    default: return false;
    }
}

int values_asked(const StageLine& line) {
    switch (line.kind) {
    case StageLineKind::start: return asks_optional_values(line) ? 4 : 3;
    // For example, a piece with its five values and nothing asked gives 5; one that asks for
    // colour gives 8.
    case StageLineKind::piece: return asks_optional_values(line) ? 8 : 5;
    default: return values_at_most(line.kind);
    }
}

bool says_the_same(const StageLine& a, const StageLine& b) {
    if (a.kind != b.kind) return false;
    if (a.kind == StageLineKind::other) return a.text == b.text;
    if (a.kind == StageLineKind::item && a.item != b.item) return false;
    // Two lines that differ only in asking for the optional values differ, since the game reads
    // them differently.
    if (asks_optional_values(a) != asks_optional_values(b)) return false;
    if (a.given != b.given) return false;
    // A `given` above the kind's maximum is compared only up to that maximum, so same_value()
    // never indexes past its arrays.
    const int compared = a.given < values_at_most(a.kind) ? a.given : values_at_most(a.kind);
    for (int number = 1; number <= compared; ++number)
        if (!same_value(a, b, number)) return false;
    return true;
}

bool says_the_same(const StageDescription& a, const StageDescription& b) {
    // Lines are paired in order, so the same lines in another order do not say the same.
    if (a.lines.size() != b.lines.size()) return false;
    for (std::size_t i = 0; i < a.lines.size(); ++i)
        if (!says_the_same(a.lines[i], b.lines[i])) return false;
    return true;
}

}  // namespace pinwheel
