#include "game/ReplayRequest.h"

#include <cstdio>
#include <memory>

#include "game/GameMain.h"
#include "game/Scene.h"
#include "replay/Replay.h"
#include "replay/ReplayNotices.h"

namespace pinwheel {

namespace {

Message refuse(const std::string& path, const std::string& why, const Message& notice) {
    std::fprintf(stderr, "pinwheel: the replay %s cannot be shown: %s\n", path.c_str(), why.c_str());
    return notice;
}

}  // namespace

Message open_replay(const std::string& path, Replay& replay) {
    std::string error;
    if (!load_replay_file(path, replay, error)) return refuse(path, error, unreadable_replay_notice(error));
    if (replay.is_random_city()) return Message{};
    const std::string stage_file = replay.stage_file_path();
    const std::string digest = stage_file_digest(stage_file);
    if (digest.empty()) return refuse(path, stage_file + " is missing", missing_stage_notice(replay.stage_name));
    if (digest != replay.stage_digest) {
        return refuse(path, stage_file + " has changed", changed_stage_notice(replay.stage_name));
    }
    return Message{};
}

Message request_replay(GameMain* game_main, Scene& scene, const std::string& path) {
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
