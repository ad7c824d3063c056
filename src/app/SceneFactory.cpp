/*
 * Maps each scene name to a newly allocated scene built on GameMain; the intro and outro are
 * story-text scenes that read the current stage's .intro or .outro file under media/stage/ and
 * name the scene that follows them.
 */
#include "app/SceneFactory.h"

#include <memory>

#include "base/Exception.h"
#include "game/GameMain.h"
#include "replay/Replay.h"
#include "scenes/editor/EditorScene.h"
#include "scenes/game_play/GamePlayScene.h"
#include "scenes/options/OptionsScene.h"
#include "scenes/stage_select/StageSelectScene.h"
#include "scenes/story/StoryTextScene.h"
#include "scenes/title/TitleScene.h"

namespace pinwheel {

Scene* create_scene(GameMain* game_main, const std::string& name) {
    if (name == "title") return new TitleScene(game_main);
    if (name == "stage_select") return new StageSelectScene(game_main);
    if (name == "stage_intro") {
        // A stage_name_ of city reads media/stage/city.intro.
        return new StoryTextScene(game_main, "media/stage/" + game_main->stage_name_ + ".intro", "game_play");
    }
    if (name == "game_play") return new GamePlayScene(game_main);
    if (name == "replay") {
        // The run asked for and checked by the stage select (or the harness).
        std::unique_ptr<Replay> replay(game_main->replay_);
        game_main->replay_ = nullptr;
        if (!replay) throw common::exception<std::string>("GameMain", 221, "no replay to watch");
        return new GamePlayScene(game_main, replay.get());
    }
    if (name == "stage_outro") {
        return new StoryTextScene(game_main, "media/stage/" + game_main->stage_name_ + ".outro", "stage_select");
    }
    if (name == "options") return new OptionsScene(game_main);
    if (name == "editor") return new EditorScene(game_main, game_main->stage_name_);
    throw common::exception<std::string>("GameMain", 221, "worng next_scene : " + name);
}

}  // namespace pinwheel
