#pragma once

#include <string>

#include "base/Message.h"

namespace pinwheel {

class GameMain;
class Scene;
struct Replay;

// Reads the replay in the file at `path` and checks that its stage is the
// one it was made on. Empty when it can be watched; otherwise what to tell
// the player (also said on standard error).
Message open_replay(const std::string& path, Replay& replay);

// Asks for the replay in the file at `path` to be watched. When open_replay
// finds it fit, the replay goes to GameMain, `scene` asks for the "replay"
// scene and the result is empty; otherwise nothing changes and the result
// says why the replay cannot be shown.
Message request_replay(GameMain* game_main, Scene& scene, const std::string& path);

}  // namespace pinwheel
