/*
 * Keeps the edited stage and two stacks of steps. Every edit goes through record(), which applies
 * the change at once with make() and then adds it to the open step or pushes it as a step of its
 * own, clearing the redo stack. Undo pops a done step and applies its changes in reverse with
 * before and after swapped; redo applies them again in order; each moves the step to the other
 * stack. Each new step takes the next content number, and undo and redo restore the number of the
 * step left on top, which is what is_changed() compares with the saved number.
 */
#include "stage_editing/StageEditHistory.h"

#include <stdexcept>

namespace pinwheel {

namespace {

void insert_line(StageDescription& stage, std::size_t index, const StageLine& line) {
    stage.lines.insert(stage.lines.begin() + static_cast<std::ptrdiff_t>(index), line);
}

void erase_line(StageDescription& stage, std::size_t index) {
    stage.lines.erase(stage.lines.begin() + static_cast<std::ptrdiff_t>(index));
}

// Makes one change as it was recorded: insert, remove or replace.
void make(StageDescription& stage, const std::optional<StageLine>& before, const std::optional<StageLine>& after,
          std::size_t index) {
    // When undoing, before and after arrive swapped, so an insert is undone by an erase at the
    // same index and a removal by an insert.
    if (!before) insert_line(stage, index, *after);
    else if (!after) erase_line(stage, index);
    else stage.lines[index] = *after;
}

}  // namespace

std::size_t StageEditHistory::append(const StageLine& line) {
    LineChange change;
    change.index = stage_.lines.size();
    // The file's last line gets an ending when another follows it, as the
    // writer gives it one; the new line ends the file as the old one did.
    StageLine added = line;
    // The new line takes the ending of the present last line; on an empty stage it keeps its own.
    if (!stage_.lines.empty()) {
        added.ending = stage_.lines.back().ending.empty() ? "" : stage_.lines.back().ending;
    }
    change.after = added;
    record(change);
    // record() applies the change at once, even inside an open step, so the new line is last and
    // its index is the count less one.
    return stage_.lines.size() - 1;
}

void StageEditHistory::replace(std::size_t index, const StageLine& line) {
    if (index >= stage_.lines.size()) throw std::out_of_range("no stage line to replace");
    const StageLine& old = stage_.lines[index];
    // Nothing is recorded then: no version, no redo change, and end_step may find the step empty.
    if (says_the_same(old, line) && old.text == line.text) return;
    StageLine replacement = line;
    // The old line's ending is kept, whatever ending the given line carries.
    replacement.ending = old.ending;
    record(LineChange{index, old, replacement});
}

void StageEditHistory::remove(std::size_t index) {
    if (index >= stage_.lines.size()) throw std::out_of_range("no stage line to remove");
    record(LineChange{index, stage_.lines[index], std::nullopt});
}

void StageEditHistory::begin_step() {
    if (open_step_) throw std::logic_error("edit steps do not nest");
    open_step_ = EditStep{};
}

void StageEditHistory::end_step() {
    if (!open_step_) throw std::logic_error("no edit step to end");
    EditStep step = std::move(*open_step_);
    open_step_.reset();
    // A step that changed nothing leaves the redo stack and the content number as they were.
    if (step.empty()) return;
    redo_.clear();
    done_.push_back({std::move(step), next_content_version_++});
    set_content(done_.back().content);
}

void StageEditHistory::record(LineChange change) {
    make(stage_, change.before, change.after, change.index);
    ++version_;
    // Inside a step the change waits in the open step, and the redo stack is cleared only when the
    // step ends.
    if (open_step_) {
        open_step_->push_back(std::move(change));
        return;
    }
    redo_.clear();
    done_.push_back({EditStep{std::move(change)}, next_content_version_++});
    set_content(done_.back().content);
}

bool StageEditHistory::undo() {
    // An open step's changes are already in the stage but not on done_, so undoing or redoing over
    // them is refused.
    if (open_step_ || done_.empty()) return false;
    DoneStep step = std::move(done_.back());
    done_.pop_back();
    apply_backwards(step.changes);
    redo_.push_back(std::move(step));
    // This goes back to the content number of the step now on top, or to 0 with none left. With a
    // saved number of 0, undoing every step makes is_changed() false again.
    set_content(done_.empty() ? 0 : done_.back().content);
    return true;
}

bool StageEditHistory::redo() {
    if (open_step_ || redo_.empty()) return false;
    DoneStep step = std::move(redo_.back());
    redo_.pop_back();
    apply_forwards(step.changes);
    done_.push_back(std::move(step));
    set_content(done_.back().content);
    return true;
}

namespace {

bool adds_last_line(const EditStep& step, std::size_t lines_before) {
    // The step must be one change, an insert with no before, at the index one past the old end:
    // appending to a stage of 4 lines records index 4.
    return step.size() == 1 && !step.front().before && step.front().index == lines_before;
}

}  // namespace

bool StageEditHistory::undo_removes_last_line() const {
    // The line is already in the stage, so the count before it was added is the size less one.
    return !open_step_ && !done_.empty() && !stage_.lines.empty() &&
           adds_last_line(done_.back().changes, stage_.lines.size() - 1);
}

bool StageEditHistory::redo_adds_last_line() const {
    return !open_step_ && !redo_.empty() && adds_last_line(redo_.back().changes, stage_.lines.size());
}

void StageEditHistory::apply_forwards(const EditStep& step) {
    for (const LineChange& change : step) make(stage_, change.before, change.after, change.index);
    ++version_;
}

void StageEditHistory::apply_backwards(const EditStep& step) {
    // Reverse order keeps the indices right. A step that inserted at 3 and then removed the line
    // at 5 is undone by reinserting at 5 and then erasing at 3.
    for (auto change = step.rbegin(); change != step.rend(); ++change)
        make(stage_, change->after, change->before, change->index);
    ++version_;
}

void StageEditHistory::set_content(unsigned long content) { content_version_ = content; }

}  // namespace pinwheel
