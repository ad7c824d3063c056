#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "platform/win32.h"

class Direct3D9;
class Input;

namespace game {
class Config;
}

namespace pinwheel {

class GameMain;
class SoundManager;
class GridDataManager;
class GridObject;
class ActiveObject;

// A screen of the game. A scene never creates another: it writes the name of
// the scene it wants next into next_scene_, and GameMain switches at the end
// of the frame.
class Scene {
public:
    explicit Scene(GameMain* game_main) : game_main_(game_main) {}
    virtual ~Scene() = default;

    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    virtual void update() = 0;
    // Draws one frame into the back buffer; true when it should be presented.
    virtual bool render() = 0;
    // Whether the cursor is confined to the window while this scene runs.
    virtual bool is_clip_cursor() const { return false; }
    // Whether the scene handles the Escape key itself (the options screen
    // first cancels a key being rebound); otherwise GameMain does.
    virtual bool takes_escape() const { return false; }
    // Whether the scene reads keys no logical button names (Input scans every
    // key while it is current).
    virtual bool reads_all_keys() const { return false; }
    // Whether the scene takes the wheel's notches (the game play, where the
    // pad's shoulder buttons add theirs).
    virtual bool reads_wheel() const { return false; }
    // Work at the end of the scene that may fail (so not in the destructor);
    // GameMain calls it at the switch, just before deleting the scene.
    virtual void close() {}

    // Whether the scene draws a 3-D picture at the render scale (the Auto
    // scale follows how long its frames take).
    virtual bool draws_scaled_picture() const { return false; }

    // A corner of the window where the scene draws nothing of its own, for
    // the frame-rate counter: one corner of `box`, in client pixels.
    struct Corner {
        RECT box;
        bool right;
        bool bottom;
    };
    // The window's lower left corner, unless the scene has something there.
    virtual Corner empty_corner() const;

    Direct3D9* get_direct_3d() const;
    GridDataManager* get_grid_data_manager() const;
    std::set<GridObject*>& get_grid_object_set() const;
    std::set<ActiveObject*>& get_active_object_set() const;
    SoundManager* get_sound_manager() const;
    Input* get_input() const;
    game::Config* get_config() const;
    game::Config* get_save_data() const;
    int get_width() const;
    int get_height() const;
    std::string& get_stage_name() const;
    std::uint32_t get_time() const;
    // Where the picture being drawn lies between the state before the last
    // update (0) and after it (1): 1 unless pictures follow the display.
    float get_draw_blend() const;
    // Where the picture being drawn shows the pointer (GameMain::pointer_to_draw).
    POINT get_pointer_to_draw() const;

    GameMain* game_main_;
    std::string name_;
    std::string next_scene_;
    std::string stage_name_;
};

}  // namespace pinwheel
