#pragma once

#include <string>

namespace game {
class Config;
}

namespace stage_routes {

// How a route ended.
struct RouteResult {
    bool reached_goal = false;
    bool has_medal = false;   // the medal was taken by the time the goal was touched
    bool died = false;        // the player died on the way (no route retries)
    int frames = 0;           // frames played until the goal, or in all
};

// Plays an autoplay script (its input lines: frames, key, button, click, move,
// wheel) against the stage file at `stage_path` with the game's own stage
// rules, one update a frame and nothing drawn, from the current folder (the
// game folder with media/). The mouse moves as in a window of 640 × 480, the
// game's default. Stops at the goal. Throws std::runtime_error on a bad line.
RouteResult play_route(const std::string& stage_path, const std::string& script);

// The same, played as the game plays a stage chosen on the stage select:
// `stage_name` from the page stored in `save_data`, and after the goal the
// finishing jingle runs out (one frame is 15 ms) so that the goal sequence
// writes its record into `save_data`, as it does before the outro.
RouteResult play_route_to_outro(const std::string& stage_name, const std::string& script, game::Config& save_data);

}  // namespace stage_routes
