#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "input/Input.h"
#include "play/ActiveObject.h"
#include "play/GamePlay.h"
#include "settings/Config.h"
#include "sound/Sound.h"
#include "support/TestSupport.h"
#include "world/GridDataManager.h"
#include "world/GridObject.h"

inline bool operator==(const vector3& a, const vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline void PrintTo(const vector3& v, std::ostream* out) { *out << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }

// A sound whose clock the test sets.
struct ScriptedSound : game::Sound {
    bool play(bool loop) override {
        playing = true;
        looping = loop;
        ++plays;
        return true;
    }
    bool is_playing() const override { return playing; }
    bool stop() override {
        playing = false;
        return true;
    }
    float get_current_time() const override { return time; }

    bool playing = false;
    bool looping = false;
    int plays = 0;
    float time = 0.0f;
};

// The stage rules with recording stand-ins for the devices.
class RecordingGamePlay : public pinwheel::GamePlay {
public:
    using GamePlay::GamePlay;

    Direct3D9Mesh* load_model(const std::string& name, const std::string& file) override {
        models.push_back(name + " " + file);
        // Only compared, never drawn: one distinct address a name.
        return reinterpret_cast<Direct3D9Mesh*>(&model_tokens[name]);
    }
    void delete_sky_box() override { sky_box.clear(); }
    void create_sky_box(const std::string& name, const std::string& extension) override {
        sky_box = name + "." + extension;
    }
    void load_music(const std::string& name, const std::string& file) override { music.push_back(name + " " + file); }
    game::Sound* get_sound(const char* name) override {
        auto found = sounds.find(name);
        return found == sounds.end() ? nullptr : &found->second;
    }
    void stop_all_sounds() override {
        ++stop_all_count;
        for (auto& [name, sound] : sounds) sound.stop();
    }
    void set_listener(const vector3& position, const vector3&, const vector3& front, const vector3&) override {
        listener_position = position;
        listener_front = front;
    }
    void shake_pad(PadShake shake) override { shakes.push_back(shake); }

    std::vector<std::string> models;
    std::map<std::string, char> model_tokens;
    std::string sky_box;
    std::vector<std::string> music;
    std::map<std::string, ScriptedSound> sounds;
    int stop_all_count = 0;
    vector3 listener_position;
    vector3 listener_front;
    std::vector<PadShake> shakes;
};

// A game folder with a few city pieces, the stores a stage is played with,
// and the stage rules under test.
class GamePlayFixture : public ::testing::Test {
public:
    void SetUp() override {
        old_folder_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_.path());
        // A 2 × 2 block 10 high, a piece of open ground, and a tall column.
        folder_.write("media/object/block", "width 2\ndepth 2\nheight\n10 10\n10 10\n");
        folder_.write("media/object/flat", "width 2\ndepth 2\nheight\n0 0\n0 0\n");
        folder_.write("media/object/tower", "width 1\ndepth 1\nheight\n60\n");
        // A floor 1 high whose corner cell is open ground.
        folder_.write("media/object/yard", "width 2\ndepth 1\nheight\n0 1\n");
        // Where a clear keeps its run.
        std::filesystem::create_directories(folder_.path() / "save");
    }
    // Small stand-ins for the pieces the random city is built of.
    void write_random_city_pieces() {
        folder_.write("media/object/building-50", "width 2\ndepth 2\nheight\n50 50\n50 50\n");
        folder_.write("media/object/building-100", "width 2\ndepth 2\nheight\n100 100\n100 100\n");
        folder_.write("media/object/building-200", "width 1\ndepth 1\nheight\n200\n");
        folder_.write("media/object/house-a", "width 3\ndepth 3\nheight\n5 5 5\n5 5 5\n5 5 5\n");
        folder_.write("media/object/road", "width 10\ndepth 1\nheight\n0 0 0 0 0 0 0 0 0 0\n");
        folder_.write("media/object/road-curve", "width 1\ndepth 1\nheight\n0\n");
    }
    void TearDown() override {
        play_.reset();
        for (pinwheel::GridObject* object : grid_objects_) delete object;
        for (pinwheel::ActiveObject* object : active_objects_) delete object;
        grid_objects_.clear();
        active_objects_.clear();
        catalogue_.clear();
        std::filesystem::current_path(old_folder_);
    }

    pinwheel::GamePlayContext context() {
        pinwheel::GamePlayContext context;
        context.input = &input_;
        context.config = &config_;
        context.save_data = &save_data_;
        context.grid_data_manager = &catalogue_;
        context.grid_object_set = &grid_objects_;
        context.active_object_set = &active_objects_;
        context.stage_name = stage_name_;
        return context;
    }

    // Reads a stage file with this text, then restarts everything, as the
    // scene's construction does.
    RecordingGamePlay& load(const std::string& text) {
        folder_.write("media/stage/test.stage", text);
        play_ = std::make_unique<RecordingGamePlay>(context());
        play_->load_stage_file("media/stage/test.stage");
        play_->restart_all();
        return *play_;
    }

    // One frame: the buttons age by one frame, as the input's update does.
    void step(std::string& next_scene) {
        play_->step(next_scene);
        for (std::uint32_t* button : {&input_.left_, &input_.right_, &input_.up_, &input_.down_, &input_.a_, &input_.b_}) {
            *button = (*button << 1) | (*button & 1u);
        }
    }
    void step(int frames = 1) {
        std::string next_scene;
        for (int i = 0; i < frames; ++i) step(next_scene);
    }
    // Presses the action button for one frame.
    void press_action() {
        input_.a_ = 1;
        step();
        input_.a_ = 0;
    }

    test_support::TempFolder folder_;
    std::filesystem::path old_folder_;
    Input input_;
    game::Config config_;
    game::Config save_data_;
    pinwheel::GridDataManager catalogue_;
    std::set<pinwheel::GridObject*> grid_objects_;
    std::set<pinwheel::ActiveObject*> active_objects_;
    std::string stage_name_ = "test";
    std::unique_ptr<RecordingGamePlay> play_;
};
