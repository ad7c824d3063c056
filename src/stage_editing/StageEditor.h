#pragma once

// The commands of the stage editor on the stage being edited: placing,
// picking up, moving, turning and recolouring pieces; placing the start, the
// goal and the items; choosing the sky, music, light and lens. Each command
// is one step of the history, undone and redone as a whole.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "stage_editing/StageEditHistory.h"

namespace pinwheel {

class StageEditor {
public:
    StageEditor() = default;
    explicit StageEditor(StageDescription stage) : history_(std::move(stage)) {}

    const StageDescription& stage() const { return history_.stage(); }
    StageEditHistory& history() { return history_; }
    const StageEditHistory& history() const { return history_; }

    // A new piece line at the end of the stage; its index.
    std::size_t place_piece(const std::string& name, int x, int y, int z, int turn,
                            const std::optional<std::array<float, 3>>& colour = std::nullopt);
    // A new item (or enemy) line; its index.
    std::size_t place_item(StageItem item, float x, float y, float z, float heading);
    // Takes the line at `index` out of the stage.
    void pick_up(std::size_t index);
    // Moves what the line places to (x, y, z): a piece to that corner cell.
    void move(std::size_t index, float x, float y, float z);
    // Moves several lines by the same offset, as one step.
    void move_group(const std::vector<std::size_t>& indices, float dx, float dy, float dz);
    // Turns a piece to 0, 90, 180 or 270 degrees, or an item to any heading.
    void turn(std::size_t index, float degrees);
    void recolour(std::size_t index, const std::array<float, 3>& colour);
    // Copies of the lines at `indices`, moved by the offset, appended as one
    // step; their new indices.
    std::vector<std::size_t> paste(const std::vector<StageLine>& lines, float dx, float dy, float dz);

    // The start, the goal, the sky, the music, the light and the lens are
    // set on the last line of their kind (the one the game keeps), or on a
    // new line when the stage has none.
    void set_start(float x, float y, float z, float pitch);
    void set_goal(float x, float y, float z);
    void set_sky(const std::string& name, const std::string& extension);
    void set_music(const std::string& name);
    void set_ambient(float r, float g, float b);
    // "fish-eye", "crazy", or "" for none (every lens line is taken out).
    void set_lens(const std::string& name);

    // The index of the last line of a kind, if any.
    std::optional<std::size_t> last_line_of(StageLineKind kind) const;

    bool undo() { return history_.undo(); }
    bool redo() { return history_.redo(); }

private:
    void set_last(StageLineKind kind, const StageLine& line);

    StageEditHistory history_;
};

}  // namespace pinwheel
