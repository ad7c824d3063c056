#pragma once

#include "sound/Sound.h"

namespace game {

// Keeps every loaded sound under a short name (the interface the world code
// and its tests use).
class SoundManager {
public:
    virtual Sound* load(const char*, const char*, bool) { return nullptr; }
    virtual ~SoundManager() {}
    virtual void set_mute(bool) {}
    virtual void set_volume(float) {}
    virtual Sound* load_sound(const char*, const char* = nullptr) { return nullptr; }
    virtual Sound* load_3d_sound(const char*, const char* = nullptr) { return nullptr; }
    virtual Sound* create_sound(const char* path, bool is_3d) = 0;
    // The sound under the name, or null.
    virtual Sound* get_sound(const char*) { return nullptr; }
    virtual void update() {}
};

}  // namespace game

namespace pinwheel {

class SoundManager : public game::SoundManager {};

}  // namespace pinwheel
