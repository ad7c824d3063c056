/*
 * Turns editor commands into history changes: the StageLines builders make each new line, and
 * append, replace or remove records it. A single change made outside a step becomes a step of its
 * own. move_group, paste and clearing the lens wrap their changes in begin_step and end_step so
 * they undo together. Kinds kept on one line go through set_last, which rewrites the last line of
 * the kind or appends one.
 */
#include "stage_editing/StageEditor.h"

#include <algorithm>

#include "stage_editing/StageLines.h"

namespace pinwheel {

std::size_t StageEditor::place_piece(const std::string& name, int x, int y, int z, int turn,
                                     const std::optional<std::array<float, 3>>& colour) {
    return history_.append(piece_line(name, x, y, z, turn, colour));
}

std::size_t StageEditor::place_item(StageItem item, float x, float y, float z, float heading) {
    return history_.append(item_line(item, x, y, z, heading));
}

void StageEditor::pick_up(std::size_t index) { history_.remove(index); }

void StageEditor::move(std::size_t index, float x, float y, float z) {
    // at() throws on a bad index before anything is recorded; replace() records nothing when the
    // moved line comes out the same.
    history_.replace(index, moved_to(stage().lines.at(index), x, y, z));
}

void StageEditor::move_group(const std::vector<std::size_t>& indices, float dx, float dy, float dz) {
    history_.begin_step();
    for (std::size_t index : indices) {
        const StageLine& line = stage().lines.at(index);
        std::array<float, 3> place{};
        // Lines that place nothing, such as sky or music, are skipped; the offset is added to the
        // place the line gives, with missing values read as 0.
        if (!place_of(line, place)) continue;
        history_.replace(index, moved_to(line, place[0] + dx, place[1] + dy, place[2] + dz));
    }
    // When no line changed, the empty step is dropped and nothing new can be undone.
    history_.end_step();
}

void StageEditor::turn(std::size_t index, float degrees) {
    history_.replace(index, turned_to(stage().lines.at(index), degrees));
}

void StageEditor::recolour(std::size_t index, const std::array<float, 3>& colour) {
    history_.replace(index, recoloured(stage().lines.at(index), colour));
}

std::vector<std::size_t> StageEditor::paste(const std::vector<StageLine>& lines, float dx, float dy, float dz) {
    std::vector<std::size_t> indices;
    history_.begin_step();
    for (const StageLine& line : lines) {
        std::array<float, 3> place{};
        // Start and goal lines are left out, as are lines with no place.
        if (!place_of(line, place) || line.kind == StageLineKind::start || line.kind == StageLineKind::goal) continue;
        // Appends run in order, so with none skipped, two lines pasted onto a stage of 10 get
        // indices 10 and 11.
        indices.push_back(history_.append(moved_to(line, place[0] + dx, place[1] + dy, place[2] + dz)));
    }
    history_.end_step();
    return indices;
}

void StageEditor::set_start(float x, float y, float z, float pitch) {
    set_last(StageLineKind::start, start_line(x, y, z, pitch));
}

void StageEditor::set_goal(float x, float y, float z) { set_last(StageLineKind::goal, goal_line(x, y, z)); }

void StageEditor::set_sky(const std::string& name, const std::string& extension) {
    set_last(StageLineKind::sky, sky_line(name, extension));
}

void StageEditor::set_music(const std::string& name) { set_last(StageLineKind::music, music_line(name)); }

void StageEditor::set_ambient(float r, float g, float b) {
    set_last(StageLineKind::ambient_light, ambient_line(r, g, b));
}

void StageEditor::set_lens(const std::string& name) {
    if (!name.empty()) {
        set_last(StageLineKind::lens, lens_line(name));
        return;
    }
    // No lens: any lens line would set one, so all go, as one step.
    history_.begin_step();
    // This runs from the end down, so removing line i shifts none of the lines still to visit:
    // lens lines at 2 and 7 go as 7, then 2.
    for (std::size_t i = stage().lines.size(); i-- > 0;) {
        if (stage().lines[i].kind == StageLineKind::lens) history_.remove(i);
    }
    history_.end_step();
}

std::optional<std::size_t> StageEditor::last_line_of(StageLineKind kind) const {
    const auto& lines = stage().lines;
    // i-- > 0 visits size-1 down to 0 and runs no pass on an empty stage.
    for (std::size_t i = lines.size(); i-- > 0;) {
        if (lines[i].kind == kind) return i;
    }
    return std::nullopt;
}

void StageEditor::set_last(StageLineKind kind, const StageLine& line) {
    // Earlier lines of the kind are left untouched; with none, the new line goes at the end.
    if (const auto index = last_line_of(kind)) {
        history_.replace(*index, line);
    } else {
        history_.append(line);
    }
}

}  // namespace pinwheel
