#pragma once

#include <string>

namespace game {

class SoundFile;

// What every sound offers to the game; the defaults do nothing.
class Sound {
public:
    virtual ~Sound() {}
    virtual bool load(const char*) { return true; }
    virtual const char* get_name() const { return ""; }
    virtual void set_name(const char*) {}
    virtual const char* get_file_name() const { return ""; }
    virtual void set_file_name(const char*) {}
    virtual bool is_3d() const { return false; }
    virtual void set_position(float, float, float) {}
    virtual void set_velocity(float, float, float) {}
    // Volume from 0 (silent) to 1 (full), linear in decibels.
    virtual float get_volume() const { return 0.0f; }
    virtual void set_volume(float) {}
    virtual float get_pan() const { return 0.0f; }
    virtual void set_pan(float) {}
    // Playback-rate factor: 2 plays twice as fast and an octave up.
    virtual float get_speed() const { return 1.0f; }
    virtual void set_speed(float) {}
    // Plays from the start, looping if asked.
    virtual bool play(bool) { return true; }
    virtual bool is_playing() const { return false; }
    // Stops where it is; the next play starts over.
    virtual bool stop() { return true; }
    // Seconds played since the last play.
    virtual float get_current_time() const { return 0.0f; }
    // Per-frame work (streaming refills).
    virtual void update() {}
};

}  // namespace game

namespace pinwheel {

class DirectSound;
class DirectSoundBuffer;

// A sound decoded whole from an Ogg Vorbis file into one static DirectSound
// buffer. The decoder stays open for the sound's life (its rate gives the time).
class Sound : public game::Sound {
public:
    explicit Sound(DirectSound* direct_sound) : direct_sound_(direct_sound) {}
    ~Sound() override;

    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    bool load(const char* file) override;
    const char* get_name() const override { return name_.c_str(); }
    void set_name(const char* name) override { name_ = name; }
    const char* get_file_name() const override { return file_name_.c_str(); }
    void set_file_name(const char* file_name) override { file_name_ = file_name; }
    bool is_3d() const override { return is_3d_; }
    void set_position(float x, float y, float z) override;
    void set_velocity(float x, float y, float z) override;
    float get_volume() const override;
    void set_volume(float volume) override;
    float get_speed() const override;
    void set_speed(float speed) override;
    bool play(bool loop) override;
    bool is_playing() const override;
    bool stop() override;
    float get_current_time() const override;

    // Set by the sound manager before load().
    void set_3d(bool is_3d) { is_3d_ = is_3d; }
    DirectSoundBuffer* get_direct_sound_buffer() const { return direct_sound_buffer_; }

    // DirectSound volume in hundredths of a decibel for a volume of 0 to 1,
    // truncated toward zero: 1 gives 0, 0.5 gives -5000, 0 gives -10000.
    static long to_direct_sound_volume(float volume);

protected:
    // Decodes the next buffer-full of the file into the whole DirectSound
    // buffer (no loop); a buffer that cannot be locked is left as it is.
    void fill_whole_buffer();

    DirectSound* direct_sound_;
    DirectSoundBuffer* direct_sound_buffer_ = nullptr;
    game::SoundFile* sound_file_ = nullptr;
    std::string name_;
    std::string file_name_;
    bool is_3d_ = false;
};

}  // namespace pinwheel
