#include "game/ReplayRequest.h"

#include <cstdio>
#include <memory>

#include "game/GameMain.h"
#include "game/Scene.h"
#include "replay/Replay.h"

namespace pinwheel {

namespace {

std::string refuse(const std::string& path, const std::string& why, const std::string& notice) {
    std::fprintf(stderr, "pinwheel: the replay %s cannot be shown: %s\n", path.c_str(), why.c_str());
    return notice;
}

}  // namespace

std::string open_replay(const std::string& path, Replay& replay) {
    std::string error;
    if (!load_replay_file(path, replay, error)) {
        return refuse(path, error, "This replay cannot be shown:\n" + error + ".");
    }
    if (replay.is_random_city()) return std::string();
    const std::string stage_file = replay.stage_file_path();
    const std::string digest = stage_file_digest(stage_file);
    const std::string stage = "Stage " + replay.stage_name;
    if (digest.empty()) {
        return refuse(path, stage_file + " is missing", stage + " is no longer there:\nits replay cannot be shown.");
    }
    if (digest != replay.stage_digest) {
        return refuse(path, stage_file + " has changed", stage + " has changed since this replay was made:\nit cannot be shown.");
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
