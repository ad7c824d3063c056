#pragma once

namespace game {

// What every sound offers; the defaults do nothing.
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
    virtual float get_volume() const { return 0.0f; }
    virtual void set_volume(float) {}
    virtual float get_pan() const { return 0.0f; }
    virtual void set_pan(float) {}
    virtual float get_speed() const { return 1.0f; }
    virtual void set_speed(float) {}
    virtual bool play(bool) { return true; }
    virtual bool is_playing() const { return false; }
    virtual bool stop() { return true; }
    virtual float get_current_time() const { return 0.0f; }
    virtual void update() {}
};

}  // namespace game
