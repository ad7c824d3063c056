#pragma once

#include "app/Scene.h"

namespace pinwheel {

// Stands in for a screen that is not built yet: the action button moves on
// along the usual flow (title → stage select → intro → play → outro → stage select).
class PlaceholderScene : public Scene {
public:
    explicit PlaceholderScene(GameMain* game_main) : Scene(game_main) {}

    void update() override;
    // Clears to a colour of its own and writes its name in the middle.
    bool render() override;
};

}  // namespace pinwheel
