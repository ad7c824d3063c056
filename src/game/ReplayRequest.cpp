/*
 * Reads and checks a replay file, turning each failed check into a notice for the player and a
 * line on standard error; a fit replay is handed to GameMain and the asking scene is sent to the
 * "replay" scene.
 */
#include "game/ReplayRequest.h"

#include <cstdio>
#include <memory>

#include "game/GameMain.h"
#include "game/Scene.h"
#include "replay/Replay.h"
#include "replay/ReplayCheck.h"
#include "replay/ReplayNotices.h"

namespace pinwheel {

namespace {

// Logs the path and the reason, then returns the notice it was given unchanged.
Message refuse(const std::string& path, const std::string& why, const Message& notice) {
    std::fprintf(stderr, "pinwheel: the replay %s cannot be shown: %s\n", path.c_str(), why.c_str());
    return notice;
}

}  // namespace

Message open_replay(const std::string& path, Replay& replay) {
    const ReplayCheck check = read_checked_replay(path, replay);
    switch (check.outcome) {
    case ReplayCheck::Outcome::fit:
        return Message{};
    case ReplayCheck::Outcome::damaged:
        return refuse(path, check.why, unreadable_replay_notice(check.why));
    case ReplayCheck::Outcome::stage_missing:
        return refuse(path, check.why, missing_stage_notice(replay.stage_name));
    case ReplayCheck::Outcome::stage_changed:
        return refuse(path, check.why, changed_stage_notice(replay.stage_name));
    }
    return Message{};
}

Message request_replay(GameMain* game_main, Scene& scene, const std::string& path) {
    // Held in a unique_ptr so that a refused replay is freed here; only a fit one is released into
    // GameMain, after the earlier one is deleted.
    auto replay = std::make_unique<Replay>();
    const Message notice = open_replay(path, *replay);
    if (!notice.empty()) return notice;
    scene.stage_name_ = replay->stage_name;
    scene.next_scene_ = "replay";
    delete game_main->replay_;
    game_main->replay_ = replay.release();
    return Message{};
}

}  // namespace pinwheel
