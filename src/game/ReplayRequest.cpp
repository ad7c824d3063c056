#include "game/ReplayRequest.h"

#include <cstdio>
#include <memory>

#include "game/GameMain.h"
#include "game/Scene.h"
#include "replay/Replay.h"
#include "replay/ReplayCheck.h"

namespace pinwheel {

namespace {

std::string refuse(const std::string& path, const std::string& why, const std::string& notice) {
    std::fprintf(stderr, "pinwheel: the replay %s cannot be shown: %s\n", path.c_str(), why.c_str());
    return notice;
}

}  // namespace

std::string open_replay(const std::string& path, Replay& replay) {
    const ReplayCheck check = read_checked_replay(path, replay);
    const std::string stage = "Stage " + replay.stage_name;
    switch (check.outcome) {
    case ReplayCheck::Outcome::fit:
        return std::string();
    case ReplayCheck::Outcome::damaged:
        return refuse(path, check.why, "This replay cannot be shown:\n" + check.why + ".");
    case ReplayCheck::Outcome::stage_missing:
        return refuse(path, check.why, stage + " is no longer there:\nits replay cannot be shown.");
    case ReplayCheck::Outcome::stage_changed:
        return refuse(path, check.why, stage + " has changed since this replay was made:\nit cannot be shown.");
    }
    return std::string();
}

std::string request_replay(GameMain* game_main, Scene& scene, const std::string& path) {
    auto replay = std::make_unique<Replay>();
    const std::string notice = open_replay(path, *replay);
    if (!notice.empty()) return notice;
    scene.stage_name_ = replay->stage_name;
    scene.next_scene_ = "replay";
    delete game_main->replay_;
    game_main->replay_ = replay.release();
    return std::string();
}

}  // namespace pinwheel
