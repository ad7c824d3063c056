#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "play/ActiveObject.h"
#include "sound/SoundManager.h"

// A sound manager that records what the objects ask of their sounds.
class FakeSoundManager : public game::SoundManager {
public:
    struct FakeSound : game::Sound {
        FakeSound(FakeSoundManager* owner, std::string name) : owner(owner), name(std::move(name)) {}
        void set_position(float x, float y, float z) override { position = {x, y, z}; }
        void set_velocity(float x, float y, float z) override { velocity = {x, y, z}; }
        bool play(bool loop) override {
            playing = true;
            looping = loop;
            owner->log.push_back("play " + name);
            return true;
        }
        // Both forms, so the fake fits the interface whichever one it declares.
        bool is_playing() const { return playing; }
        bool is_playing() { return playing; }
        bool stop() override {
            playing = false;
            owner->log.push_back("stop " + name);
            return true;
        }

        FakeSoundManager* owner;
        std::string name;
        bool playing = false;
        bool looping = false;
        std::vector<float> position;
        std::vector<float> velocity;
    };

    // Installs itself as the objects' sound manager for its lifetime.
    FakeSoundManager() { pinwheel::ActiveObject::set_sound_manager(this); }
    ~FakeSoundManager() override { pinwheel::ActiveObject::set_sound_manager(nullptr); }

    game::Sound* create_sound(const char* path, bool) override { return sound(path); }
    game::Sound* get_sound(const char* name) override { return sound(name); }

    FakeSound* sound(const std::string& name) {
        auto& slot = sounds[name];
        if (!slot) slot = std::make_unique<FakeSound>(this, name);
        return slot.get();
    }
    // Forgets what was played; every sound is silent again.
    void reset() {
        sounds.clear();
        log.clear();
    }
    int plays(const std::string& name) const {
        int count = 0;
        for (const std::string& entry : log) count += entry == "play " + name;
        return count;
    }

    std::map<std::string, std::unique_ptr<FakeSound>> sounds;
    std::vector<std::string> log;
};
