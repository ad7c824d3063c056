/*
 * Reads a stage file with the game's own stage reader by running a GamePlay whose device hooks
 * only check that files exist or do nothing. The object also listens to the reader line by line.
 * When each line starts, it checks what the previous line placed, then records the active object
 * count and the player and goal start positions, so finish_line can spot what changed. Every
 * finding is tagged with the current line. check_stage_file runs the load, checks the last line
 * and turns an exception the game throws into one final finding.
 */
#include "StageCheck.h"

#include <filesystem>
#include <set>

#include "base/Exception.h"
#include "input/Input.h"
#include "play/ActiveObject.h"
#include "play/GamePlay.h"
#include "play/Goal.h"
#include "play/Player.h"
#include "play/StandaloneGamePlay.h"
#include "settings/Config.h"
#include "world/GridDataManager.h"
#include "world/GridObject.h"
#include "world/Stage.h"

namespace stage_check {
namespace {

namespace fs = std::filesystem;

// The world's ceiling, as the movement code keeps it.
constexpr float ceiling = 300.0f;

// Exact comparison only tells whether the reader assigned a new position: a line that sets the
// player to where it already was goes unchecked.
bool same(const vector3& a, const vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// std::to_string gives six decimals; trailing zeros and a bare point are trimmed, so 12.5 becomes
// "12.5" and 0 becomes "0".
std::string describe(const vector3& p) {
    auto number = [](float v) {
        std::string text = std::to_string(v);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
        return text;
    };
    return "(" + number(p.x) + ", " + number(p.y) + ", " + number(p.z) + ")";
}

// The stage rules with the devices replaced by checks that the files they
// would load are there; it listens to the reader for what it passes over.
class CheckingGamePlay : public pinwheel::GamePlay, public pinwheel::StageFileListener {
public:
    // The findings vector must outlive this object; check_stage_file keeps it in an outer scope.
    CheckingGamePlay(const pinwheel::GamePlayContext& context, std::vector<Finding>& findings)
        : GamePlay(context), findings_(findings) {
        set_stage_file_listener(this);
    }

    // Closing the previous line first keeps the snapshot below as the state before this line. The
    // last line gets no following call, so check_stage_file calls finish_line itself.
    void line(int number, const std::string& key) override {
        finish_line();
        line_ = number;
        key_ = key;
        objects_before_ = context_.active_object_set->size();
        player_before_ = player_->start_position_;
        goal_before_ = goal_->start_position_;
    }
    void ignored(const std::string& reason) override {
        // A line whose first token starts with "#" is a comment to the author.
        if (reason.rfind("unknown key \"#", 0) == 0) return;
        note(reason);
    }
    // Checks what the last line placed.
    void finish_line() {
        if (line_ == 0) return;
        if (key_ == "player" && !same(player_->start_position_, player_before_)) check_inside("the player", player_->start_position_);
        if (key_ == "goal" && !same(goal_->start_position_, goal_before_)) check_inside("the goal", goal_->start_position_);
        // New objects are the ones not yet in seen_objects_; recording them keeps an object from
        // being checked again on later lines.
        if (context_.active_object_set->size() > objects_before_) {
            for (pinwheel::ActiveObject* object : *context_.active_object_set)
                if (!seen_objects_.count(object)) {
                    seen_objects_.insert(object);
                    check_inside("the " + key_, object->start_position_);
                }
        }
    }
    // Uses the line being read, so an exception raised after the last line is reported against
    // that line, and one raised before any line against 0, the file.
    void note(const std::string& text) { findings_.push_back({line_, text}); }

protected:
    // The model path is checked as given; no mesh is loaded.
    Direct3D9Mesh* load_model(const std::string&, const std::string& file) override {
        require_file(file, "model");
        return nullptr;
    }
    void delete_sky_box() override {}
    void create_sky_box(const std::string& name, const std::string& extension) override {
        // One finding for the sky, naming its first missing face.
        for (const char* face : {"front", "back", "left", "right", "top", "bottom"})
            if (!require_file("media/model/" + name + "-" + face + "." + extension, "sky face")) break;
    }
    void load_music(const std::string&, const std::string& file) override {
        require_file("media/music/" + file + ".ogg", "music");
    }
    game::Sound* get_sound(const char*) override { return nullptr; }
    void stop_all_sounds() override {}
    void set_listener(const vector3&, const vector3&, const vector3&, const vector3&) override {}

private:
    // A missing path, or one that is a folder, is a finding. Paths are relative to the current
    // folder.
    bool require_file(const std::string& path, const std::string& what) {
        if (fs::is_regular_file(path)) return true;
        note("no " + what + " file \"" + path + "\"");
        return false;
    }
    void check_inside(const std::string& what, const vector3& p) {
        // The bounds are inclusive: with width 20, x = 20 passes and 20.5 is reported.
        const float width = static_cast<float>(stage_->get_width()), depth = static_cast<float>(stage_->get_depth());
        if (p.x < 0 || p.x > width || p.z < 0 || p.z > depth || p.y < 0 || p.y > ceiling)
            note(what + " at " + describe(p) + " is outside the field");
    }

    std::vector<Finding>& findings_;
    int line_ = 0;
    std::string key_;
    size_t objects_before_ = 0;
    vector3 player_before_, goal_before_;
    std::set<pinwheel::ActiveObject*> seen_objects_;
};

}  // namespace

std::vector<Finding> check_stage_file(const std::string& path) {
    std::vector<Finding> findings;
    game::Config save_data;
    pinwheel::StandaloneGamePlay services;
    pinwheel::GamePlayContext context = services.context(save_data);
    {
        // The inner block destroys play before findings is returned.
        CheckingGamePlay play(context, findings);
        try {
            play.load_stage_file(path);
            play.finish_line();
        } catch (const common::exception<std::string>& failure) {
            // What ends the game ends the check too: a missing or broken piece.
            play.note(failure.value_ + " (the game stops here)");
        } catch (const common::exception<long>& failure) {
            // Reports the numeric failure with the file the exception names.
            play.note("failure " + std::to_string(failure.value_) + " in " + failure.file_ + " (the game stops here)");
        }
    }
    return findings;
}

}  // namespace stage_check
