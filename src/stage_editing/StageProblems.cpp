/*
 * Puts the editor's own checks for a missing start and a missing goal, each a finding with 0 as
 * its first field, ahead of the stage checker's findings.
 */
#include "stage_editing/StageProblems.h"

#include <algorithm>

namespace pinwheel {

std::vector<stage_check::Finding> stage_problems(const StageDescription& stage, GridDataManager& pieces) {
    std::vector<stage_check::Finding> problems;
    auto has = [&](StageLineKind kind) {
        return std::any_of(stage.lines.begin(), stage.lines.end(),
                           [kind](const StageLine& line) { return line.kind == kind; });
    };
    if (!has(StageLineKind::start)) problems.push_back({0, "no start: the player starts at the field's corner"});
    if (!has(StageLineKind::goal)) problems.push_back({0, "no goal: the stage cannot be cleared"});
    std::vector<stage_check::Finding> findings = stage_check::check_stage(stage, pieces);
    problems.insert(problems.end(), findings.begin(), findings.end());
    return problems;
}

}  // namespace pinwheel
