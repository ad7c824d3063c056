// A player's stage file opened in the stage editor: its problems listed, its
// pieces stamped as the game stamps them, a group copied and pasted, every
// line moved, turned and picked up, then all of it undone. Whatever the file holds must do that without a
// crash or an endless loop, and undoing everything must give back the very
// bytes that were read.
#include <cstdlib>
#include <string>

#include "FuzzFile.h"
#include "base/Exception.h"
#include "stage_editing/StageEditor.h"
#include "stage_editing/StageOccupancy.h"
#include "stage_editing/StageProblems.h"
#include "stage_editing/StageSelection.h"
#include "stages/StageReader.h"
#include "stages/StageWriter.h"
#include "world/GridDataManager.h"

namespace {

pinwheel::GridDataManager& pieces() {
    static pinwheel::GridDataManager manager;
    return manager;
}

void stamp_and_ask(const pinwheel::StageDescription& stage) {
    pinwheel::StageOccupancy occupancy(pieces());
    try {
        occupancy.build(stage);
        for (const pinwheel::StageLine& line : stage.lines) {
            if (line.kind != pinwheel::StageLineKind::piece) continue;
            occupancy.piece_at(stage, line.place[0], line.place[2]);
            occupancy.would_place(line.name, line.place[0], line.place[2], line.turn);
        }
    } catch (const common::exception<std::string>&) {
    } catch (const common::exception<long>&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::enter_game_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    pinwheel::StageEditor editor(pinwheel::read_stage_text(text));
    // One catalogue for both checks, as the editor keeps it.
    pinwheel::GridDataManager pieces;
    pinwheel::stage_problems(editor.stage(), pieces);
    stamp_and_ask(editor.stage());

    // A group chosen over part of the field, pasted beside itself as one step.
    const pinwheel::StageClipboard copied = pinwheel::copy_of(editor.stage(), pinwheel::CellRectangle(0, 0, 600, 999));
    if (!copied.empty()) editor.paste(copied.lines, 7.0f, 0.0f, -3.0f);

    const std::size_t count = editor.stage().lines.size();
    int moved = 0;
    for (std::size_t i = 0; i < count && moved < 32; ++i) {
        const pinwheel::StageLineKind kind = editor.stage().lines[i].kind;
        if (kind != pinwheel::StageLineKind::piece && kind != pinwheel::StageLineKind::item) continue;
        editor.move(i, 500.0f, 0.0f, 500.0f);
        editor.turn(i, 90.0f);
        ++moved;
    }
    if (count > 0) editor.pick_up(count - 1);
    editor.set_goal(1.0f, 2.0f, 3.0f);
    stamp_and_ask(editor.stage());
    pinwheel::stage_problems(editor.stage(), pieces);

    // Every step undone, then redone and undone again.
    while (editor.undo()) {
    }
    while (editor.redo()) {
    }
    while (editor.undo()) {
    }
    if (pinwheel::write_stage_text(editor.stage()) != text) std::abort();
    return 0;
}
