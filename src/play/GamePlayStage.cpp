// The stage file reader and the random city.

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/Exception.h"
#include "base/MediaPath.h"
#include "base/Random.h"
#include "platform/hresult.h"
#include "play/Balloon.h"
#include "play/Camera.h"
#include "play/Enemy.h"
#include "play/GamePlay.h"
#include "play/Goal.h"
#include "play/Medal.h"
#include "play/Player.h"
#include "play/Poison.h"
#include "play/Rocket.h"
#include "play/Umbrella.h"
#include "replay/Replay.h"
#include "replay/ReplayInput.h"
#include "stages/MissingFileErrors.h"
#include "world/GridDataManager.h"
#include "world/GridObject.h"
#include "world/Stage.h"

namespace pinwheel {

namespace {

// Colours given in turn to raised pieces whose "object" line names none.
constexpr float palette[5][4] = {
    {1.0f, 1.0f, 1.0f, 1.0f}, {0.9f, 0.9f, 0.9f, 1.0f}, {0.8f, 0.8f, 0.8f, 1.0f},
    {0.7f, 0.7f, 0.7f, 1.0f}, {0.6f, 0.6f, 0.6f, 1.0f},
};

// The values of one line after its key. A value that is missing or not a
// number leaves its target as it was, and so does every later value.
class LineValues {
public:
    explicit LineValues(const std::string& rest) : stream_(rest) {}

    template <typename T>
    LineValues& operator>>(T& target) {
        T value{};
        ++asked_;
        if (stream_ >> value) target = value;
        else if (first_missing_ == 0) first_missing_ = asked_;
        return *this;
    }
    // The position (from 1) of the first value that was missing or not a
    // number, or 0 when every value asked for was read.
    int first_missing() const { return first_missing_; }
    // True when nothing at all, not even a blank, followed the last value read.
    bool ended() {
        if (stream_.eof()) return true;
        if (stream_.fail()) return false;  // an unreadable value is still something on the line
        return stream_.peek() == std::char_traits<char>::eof();
    }

private:
    std::istringstream stream_;
    int asked_ = 0;
    int first_missing_ = 0;
};

ActiveObject* make_active_object(const std::string& key) {
    if (key == "enemy") return new Enemy;
    if (key == "balloon") return new Balloon;
    if (key == "rocket") return new Rocket;
    if (key == "umbrella") return new Umbrella;
    if (key == "medal") return new Medal;
    if (key == "poison") return new Poison;
    return nullptr;
}

void place_at_start(ActiveObject* object, Stage* stage, const vector3& position, float direction) {
    object->set_stage(stage);
    object->start_position_ = position;
    // The heading the stage gives is where the object faces after every restart.
    object->set_direction(direction);
    object->start_direction_ = object->direction_;
}

}  // namespace

void GamePlay::load_stage_file(const std::string& path) {
    // A folder opens like a file here but reads nothing: it fails the same way.
    std::error_code not_a_file;
    std::ifstream file;
    if (std::filesystem::is_regular_file(path, not_a_file)) file.open(path);
    if (!file.is_open()) throw common::exception<std::string>("GamePlayScene", 356, "load stage file \"" + path + "\" failed.");
    // A kept run is only played again on these very bytes.
    if (recorder_) recorder_->replay().stage_digest = stage_file_digest(path);

    int palette_index = 0;
    int line_number = 0;
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream tokens(line);
        std::string key;
        tokens >> key;
        std::string rest;
        std::getline(tokens, rest, '\0');
        LineValues values(rest);
        StageFileListener* listener = stage_file_listener_;
        if (listener) listener->line(++line_number, key);
        // Tells the listener when a value of this line was missing or unusable.
        auto check_values = [&](const LineValues& read) {
            if (listener && read.first_missing())
                listener->ignored("value " + std::to_string(read.first_missing()) + " of \"" + key +
                                  "\" is missing or not a number");
        };

        if (key == "lens") {
            std::string name;
            values >> name;
            if (name == "fish-eye") lens_type_ = 1;
            else if (name == "crazy") lens_type_ = 2;
            else if (listener) listener->ignored("unknown lens \"" + name + "\"");
        } else if (key == "bgm") {
            std::string file_name;
            values >> file_name;
            check_values(values);
            if (leaves_media_folder(file_name)) throw_missing_music("media/music/" + file_name + ".ogg");
            load_music("bgm", file_name);
        } else if (key == "ambient") {
            values >> ambient_color_[0] >> ambient_color_[1] >> ambient_color_[2];
            check_values(values);
        } else if (key == "player") {
            values >> player_->start_position_.x >> player_->start_position_.y >> player_->start_position_.z;
            if (!values.ended()) {
                values >> camera_->rotation_.x;
                camera_->rotation_target_.x = camera_->rotation_.x;
            }
            check_values(values);
        } else if (key == "goal") {
            values >> goal_->start_position_.x >> goal_->start_position_.y >> goal_->start_position_.z;
            check_values(values);
        } else if (key == "sky-box") {
            std::string name, extension;
            values >> name >> extension;
            if (name != "none") check_values(values);
            delete_sky_box();
            if (name != "none") {
                if (leaves_media_folder(name + "-face." + extension)) throw_missing_picture();
                create_sky_box(name, extension);
            }
        } else if (key == "object") {
            std::string name;
            int x = 0, y = 0, z = 0, rotation = 0;
            values >> name >> x >> y >> z >> rotation;
            bool ended = values.ended();
            check_values(values);
            GridData* grid_data = context_.grid_data_manager->get_grid_data(name.c_str());
            if (!stage_->put(x, y, z, rotation, *grid_data)) {
                if (listener) listener->ignored("piece \"" + name + "\" overlaps a raised cell and is not placed");
                continue;
            }
            GridObject* object = new GridObject(x, y, z, rotation, grid_data);
            float* color = object->get_color();
            if (!ended) {
                values >> color[0] >> color[1] >> color[2];
                check_values(values);
            } else if (grid_data->get_cell(0, 0).height > 0) {
                std::copy(palette[palette_index], palette[palette_index] + 4, color);
                palette_index = (palette_index + 1) % 5;
            }
            context_.grid_object_set->insert(object);
        } else if (ActiveObject* object = make_active_object(key)) {
            context_.active_object_set->insert(object);
            if (Enemy* enemy = dynamic_cast<Enemy*>(object)) enemy->set_target(player_);
            vector3 position;
            float direction = 0.0f;
            values >> position.x >> position.y >> position.z >> direction;
            check_values(values);
            object->set_model(load_model(key, "media/model/" + key + ".x"));
            place_at_start(object, stage_, position, direction);
        } else if (listener && !key.empty()) {
            listener->ignored("unknown key \"" + key + "\"");
        }
    }
}

void GamePlay::generate_random_stage() {
    std::set<GridObject*>& grid_objects = *context_.grid_object_set;
    for (GridObject* object : grid_objects) delete object;
    grid_objects.clear();

    GridDataManager& catalogue = *context_.grid_data_manager;
    GridData* building_50 = catalogue.get_grid_data("building-50");
    GridData* building_100 = catalogue.get_grid_data("building-100");
    GridData* building_200 = catalogue.get_grid_data("building-200");
    GridData* house_a = catalogue.get_grid_data("house-a");
    GridData* road = catalogue.get_grid_data("road");
    catalogue.get_grid_data("road-curve");  // loaded with the others, never placed

    bool player_placed = false;
    for (int z = 0; z < stage_->get_depth(); z += 10) {
        for (int x = 0; x < stage_->get_width(); x += 10) {
            int k = static_cast<int>(random_number() * (1.0f / 32768.0f) * 101.0f);
            GridData* piece = road;
            if (k <= 39) piece = building_50;
            else if (k == 40) piece = building_100;
            else if (k == 41) piece = building_200;
            else if (k <= 59) piece = house_a;

            if (piece == building_100 && !player_placed) {
                // The player starts on the corner of the first tall building.
                player_->start_position_ = vector3(static_cast<float>(x), piece->get_cell(0, 0).height, static_cast<float>(z));
                player_placed = true;
            }
            if (stage_->put(x, 0, z, 0, *piece)) grid_objects.insert(new GridObject(x, 0, z, 0, piece));
        }
    }
    if (!player_placed) {
        float start_z = random_number() / 32767.0f * 100.0f;
        float start_x = random_number() / 32767.0f * 100.0f;
        player_->start_position_ = vector3(start_x, 3.0f, start_z);
    }
    const vector3 start = player_->start_position_;
    goal_->start_position_ = start + vector3(0.0f, 0.0f, 10.0f);

    Enemy* enemy = new Enemy;
    enemy->set_model(load_model("enemy", "media/model/enemy-a.x"));
    enemy->set_target(player_);
    int k = static_cast<int>(random_number() * (1.0f / 32768.0f) * 101.0f);
    place_at_start(enemy, stage_, vector3(start.x, 300.0f, start.z + static_cast<float>(k)), 180.0f);
    context_.active_object_set->insert(enemy);

    for (int i = 0; i < 30; ++i) {
        Balloon* balloon = new Balloon;
        balloon->set_model(load_model("balloon", "media/model/balloon.x"));
        balloon->set_stage(stage_);
        balloon->position_ = start;
        balloon->position_.x += random_number() / 32767.0f * 100.0f - 50.0f;
        balloon->position_.y = random_number() / 32767.0f * 120.0f + 30.0f;
        balloon->position_.z += random_number() / 32767.0f * 100.0f - 50.0f;
        balloon->clamp_position();
        balloon->start_position_ = balloon->position_;
        context_.active_object_set->insert(balloon);
    }
}

}  // namespace pinwheel
