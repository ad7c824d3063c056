// A stage built from its description, and the random city.

#include <algorithm>
#include <array>

#include "base/MediaPath.h"
#include "base/Random.h"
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
#include "stages/StageReader.h"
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

// An item kind not listed here yields null.
ActiveObject* make_active_object(StageItem item) {
    switch (item) {
    case StageItem::enemy: return new Enemy;
    case StageItem::balloon: return new Balloon;
    case StageItem::rocket: return new Rocket;
    case StageItem::umbrella: return new Umbrella;
    case StageItem::medal: return new Medal;
    case StageItem::poison: return new Poison;
    }
    return nullptr;
}

void place_at_start(ActiveObject* object, Stage* stage, const vector3& position, float direction) {
    object->set_stage(stage);
    object->start_position_ = position;
    // The heading the stage gives is where the object faces after every restart.
    object->set_direction(direction);
    // The start heading is read back from direction_ after set_direction, so it is whatever value
    // the object stored, not the raw argument.
    object->start_direction_ = object->direction_;
}

// Sets the parts of `target` a line gave in its first `given` values; a value
// it did not give leaves its part as it was.
void set_given(vector3& target, const std::array<float, 3>& values, int given) {
    // For example, given = 2 sets x and y and keeps z.
    if (given > 0) target.x = values[0];
    if (given > 1) target.y = values[1];
    if (given > 2) target.z = values[2];
}

// Only the first three channels can be set, so the alpha keeps its value.
void set_given(float* target, const std::array<float, 3>& values, int given) {
    for (int i = 0; i < 3 && i < given; ++i) target[i] = values[i];
}

// A line's first value when it is a word, or "" when the line gave none.
std::string first_word(const StageLine& line) { return line.given > 0 ? line.name : std::string(); }

}  // namespace

void GamePlay::load_stage_file(const std::string& path) {
    // A file that cannot be opened throws before anything is built.
    const StageDescription stage = read_stage_file(path);
    // A kept run is only played again on these very bytes.
    if (recorder_) recorder_->replay().stage_digest = stage_file_digest(path);
    build_stage(stage);
}

void GamePlay::build_stage(const StageDescription& stage) {
    // The palette restarts at its first shade on each build.
    int palette_index = 0;
    for (const StageLine& line : stage.lines) {
        switch (line.kind) {
        case StageLineKind::lens:
            // Any other word leaves the lens as an earlier line set it.
            if (first_word(line) == "fish-eye") lens_type_ = 1;
            else if (first_word(line) == "crazy") lens_type_ = 2;
            break;
        case StageLineKind::music: {
            const std::string name = first_word(line);
            // A name that leaves the media folder is reported as missing music at the path it
            // would have had.
            if (leaves_media_folder(name)) throw_missing_music("media/music/" + name + ".ogg");
            load_music("bgm", name);
            break;
        }
        case StageLineKind::ambient_light:
            set_given(ambient_color_, line.colour, line.given);
            break;
        case StageLineKind::start:
            set_given(player_->start_position_, line.position, line.given);
            // The pitch is copied into its target even when no pitch was given, so the camera does
            // not ease away from a stale target.
            if (asks_optional_values(line)) {
                if (line.given > 3) camera_->rotation_.x = line.pitch;
                camera_->rotation_target_.x = camera_->rotation_.x;
            }
            break;
        case StageLineKind::goal:
            set_given(goal_->start_position_, line.position, line.given);
            break;
        case StageLineKind::sky: {
            const std::string name = first_word(line);
            const std::string extension = line.given > 1 ? line.extension : "";
            // The old sky is always removed, so "none" leaves the stage without a sky.
            delete_sky_box();
            if (name != "none") {
                if (leaves_media_folder(name + "-face." + extension)) throw_missing_picture();
                create_sky_box(name, extension);
            }
            break;
        }
        case StageLineKind::piece:
            build_piece(line, palette_index);
            break;
        case StageLineKind::item:
            build_item(line);
            break;
        case StageLineKind::other:
            break;
        }
    }
}

void GamePlay::build_piece(const StageLine& line, int& palette_index) {
    // given counts the piece's name first, so place[i] needs given > i + 1: a line with given = 3
    // sets x and y and leaves z at 0.
    int place[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i)
        if (line.given > i + 1) place[i] = line.place[i];
    const int turn = line.given > 4 ? line.turn : 0;
    GridData* grid_data = context_.grid_data_manager->get_grid_data(first_word(line).c_str());
    // A piece on cells already built on is passed over.
    if (!stage_->put(place[0], place[1], place[2], turn, *grid_data)) return;
    GridObject* object = new GridObject(place[0], place[1], place[2], turn, grid_data);
    float* color = object->get_color();
    if (asks_optional_values(line)) {
        for (int i = 0; i < 3; ++i)
            if (line.given > 5 + i) color[i] = line.colour[i];
    } else if (grid_data->get_cell(0, 0).height > 0) {
        std::copy(palette[palette_index], palette[palette_index] + 4, color);
        palette_index = (palette_index + 1) % 5;
    }
    // The object now belongs to the context's set.
    context_.grid_object_set->insert(object);
}

void GamePlay::build_item(const StageLine& line) {
    ActiveObject* object = make_active_object(line.item);
    context_.active_object_set->insert(object);
    // Every enemy chases the player.
    if (Enemy* enemy = dynamic_cast<Enemy*>(object)) enemy->set_target(player_);
    vector3 position;
    set_given(position, line.position, line.given);
    // The heading is the fourth value, after the three position values, and defaults to 0.
    const float direction = line.given > 3 ? line.heading : 0.0f;
    // The key is also the name the item's model is kept under, and its file's.
    const std::string key = stage_line_key(StageLineKind::item, line.item);
    object->set_model(load_model(key, "media/model/" + key + ".x"));
    place_at_start(object, stage_, position, direction);
}

void GamePlay::generate_random_stage() {
    std::set<GridObject*>& grid_objects = *context_.grid_object_set;
    // Grid objects from an earlier build are deleted before the city is laid out.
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
    // Pieces go on a 10-cell grid, row by row along z, with x inner.
    for (int z = 0; z < stage_->get_depth(); z += 10) {
        for (int x = 0; x < stage_->get_width(); x += 10) {
            // k scales a draw into 0 to 100. A draw of 16384 gives 50, which picks house-a. 0 to
            // 39 is building-50, 40 is building-100, 41 is building-200, 42 to 59 is house-a, and
            // higher values are road.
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
        // The fallback start draws z before x. Swapping the draws would change the start that a
        // given seed produces.
        float start_z = random_number() / 32767.0f * 100.0f;
        float start_x = random_number() / 32767.0f * 100.0f;
        player_->start_position_ = vector3(start_x, 3.0f, start_z);
    }
    const vector3 start = player_->start_position_;
    // The goal is 10 units along +z from the start.
    goal_->start_position_ = start + vector3(0.0f, 0.0f, 10.0f);

    Enemy* enemy = new Enemy;
    enemy->set_model(load_model("enemy", "media/model/enemy-a.x"));
    enemy->set_target(player_);
    int k = static_cast<int>(random_number() * (1.0f / 32768.0f) * 101.0f);
    // The enemy drops from 300 up, 0 to 100 units along +z from the start, with heading 180 facing
    // back toward -z.
    place_at_start(enemy, stage_, vector3(start.x, 300.0f, start.z + static_cast<float>(k)), 180.0f);
    context_.active_object_set->insert(enemy);

    for (int i = 0; i < 30; ++i) {
        Balloon* balloon = new Balloon;
        balloon->set_model(load_model("balloon", "media/model/balloon.x"));
        balloon->set_stage(stage_);
        balloon->position_ = start;
        balloon->position_.x += random_number() / 32767.0f * 100.0f - 50.0f;
        // Height is absolute (30 to 150), while x and z fall within ±50 of the start.
        balloon->position_.y = random_number() / 32767.0f * 120.0f + 30.0f;
        balloon->position_.z += random_number() / 32767.0f * 100.0f - 50.0f;
        balloon->clamp_position();
        // The start is taken after clamping, so a restart returns the balloon to its clamped
        // place.
        balloon->start_position_ = balloon->position_;
        context_.active_object_set->insert(balloon);
    }
}

}  // namespace pinwheel
