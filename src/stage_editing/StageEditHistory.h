#pragma once

// The stage being edited and every change made to it, undone and redone
// step by step. A step changes lines of the description: it puts new ones
// in, takes some out or replaces them, and keeps what it needs to go back.

#include <cstddef>
#include <optional>
#include <vector>

#include "stages/StageDescription.h"

namespace pinwheel {

// One line changed at a place in the description: `before` absent inserts
// `after` there, `after` absent removes the line, both replace it.
struct LineChange {
    std::size_t index = 0;
    std::optional<StageLine> before;
    std::optional<StageLine> after;
};

// What one command of the editor did, undone as a whole.
using EditStep = std::vector<LineChange>;

class StageEditHistory {
public:
    StageEditHistory() = default;
    explicit StageEditHistory(StageDescription stage) : stage_(std::move(stage)) {}

    const StageDescription& stage() const { return stage_; }

    // Appends a line; its index.
    std::size_t append(const StageLine& line);
    // Replaces the line at `index` (nothing is kept when it says the same).
    void replace(std::size_t index, const StageLine& line);
    // Removes the line at `index`.
    void remove(std::size_t index);

    // Several changes made as one step: every change between begin_step()
    // and end_step() is undone together. Steps may not nest.
    void begin_step();
    void end_step();

    bool can_undo() const { return !done_.empty(); }
    bool can_redo() const { return !redo_.empty(); }
    // Undoes the last step; false when there is none.
    bool undo();
    bool redo();
    // Whether the step undo() would take back (or redo() would make again)
    // is one line added at the end of the stage, as placing a piece is.
    bool undo_removes_last_line() const;
    bool redo_adds_last_line() const;

    // Counts every change, undone and redone too: a view of the stage is
    // out of date while its count differs.
    unsigned long version() const { return version_; }
    // Whether the stage differs from the one last marked (as saved, or as opened).
    bool is_changed() const { return saved_version_ != content_version_; }
    void mark_saved() { saved_version_ = content_version_; }
    // Which content the stage has now: the same number whenever undo and
    // redo bring it back to the same lines.
    unsigned long content_version() const { return content_version_; }

private:
    struct DoneStep {
        EditStep changes;
        unsigned long content = 0;  // which content the stage has after it
    };

    void record(LineChange change);
    void apply_forwards(const EditStep& step);
    void apply_backwards(const EditStep& step);
    void set_content(unsigned long content);

    StageDescription stage_;
    std::vector<DoneStep> done_;
    std::vector<DoneStep> redo_;
    std::optional<EditStep> open_step_;
    unsigned long version_ = 0;
    // Each step gives the stage a new content number; undo and redo go back
    // to the numbers the stage had, so a stage undone to where it was saved
    // is unchanged again.
    unsigned long content_version_ = 0;
    unsigned long next_content_version_ = 1;
    unsigned long saved_version_ = 0;
};

}  // namespace pinwheel
