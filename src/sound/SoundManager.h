#pragma once

#include <map>
#include <string>

#include "platform/win32.h"
#include "sound/Sound.h"

class vector3;

namespace game {

// Keeps every loaded sound under a short name and owns it.
class SoundManager {
public:
    SoundManager() {}
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // The loading rule: the same name with the same file and 3-D flag gives
    // the sound already loaded; otherwise the old sound under the name is
    // deleted and a new one is created.
    virtual Sound* load(const char* name, const char* path, bool is_3d);
    // Frees the name table; the sounds are the derived manager's to delete.
    virtual ~SoundManager() {}
    virtual void set_mute(bool mute) { mute_ = mute; }
    virtual void set_volume(float volume) { volume_ = volume; }
    // Without a file the name is the file.
    virtual Sound* load_sound(const char* name, const char* file = nullptr) {
        return load(name, file ? file : name, false);
    }
    virtual Sound* load_3d_sound(const char* name, const char* file = nullptr) {
        return load(name, file ? file : name, true);
    }
    virtual Sound* create_sound(const char* path, bool is_3d) = 0;
    // The sound under the name, or null.
    virtual Sound* get_sound(const char* name);
    // Per-frame work of the sounds; nothing here.
    virtual void update() {}

    bool is_mute() const { return mute_; }
    float get_volume() const { return volume_; }

protected:
    std::map<std::string, Sound*> sound_map_;
    bool mute_ = false;
    float volume_ = 1.0f;
};

}  // namespace game

namespace pinwheel {

class DirectSound;

// The game's sound manager: sounds from "media/sound/", music from
// "media/music/", decoded whole up to 512 KiB of PCM and streamed beyond;
// the master mute and volume on the primary buffer; the 3-D listener.
class SoundManager : public game::SoundManager {
public:
    // Sets up the DirectSound device; throws when that fails.
    explicit SoundManager(HWND window);
    ~SoundManager() override;

    void set_mute(bool mute) override;
    void set_volume(float volume) override;
    game::Sound* load_sound(const char* name, const char* file = nullptr) override;
    game::Sound* load_3d_sound(const char* name, const char* file = nullptr) override;
    game::Sound* create_sound(const char* path, bool is_3d) override;
    void update() override;
    virtual game::Sound* load_music(const char* name, const char* file = nullptr);
    virtual void unload_sound(const char* name);
    virtual void unload_all_sounds();
    virtual void stop_all_sounds();

    // The listener; each waits for commit_3d_settings().
    void set_listener_position(const vector3& position);
    void set_listener_velocity(const vector3& velocity);
    void set_listener_orientation(const vector3& front, const vector3& top);
    // Applies the deferred listener and sound settings together.
    void commit_3d_settings();

    DirectSound* get_direct_sound() const { return direct_sound_; }

    // Decoded sizes above this stream.
    static constexpr unsigned streaming_threshold = 0x80000;

private:
    // Sets the primary buffer's volume; throws with `line` when that fails.
    void set_primary_volume(long volume, int line);

    DirectSound* direct_sound_ = nullptr;
};

}  // namespace pinwheel
