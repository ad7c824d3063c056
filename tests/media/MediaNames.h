#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace media_test {

// The media tree of the source folder (made by the build's media target).
std::filesystem::path media_folder();

// Names the game asks for by itself, whatever the stages say.
extern const std::vector<std::string> game_models;      // media/model/NAME.x
extern const std::vector<std::string> game_sounds;      // media/sound/NAME.ogg
extern const std::vector<std::string> random_city_pieces;  // media/object/NAME
extern const std::vector<std::string> sky_faces;        // the face names of sky-box.x

// What the stage and story files in the tree refer to.
struct References {
    std::vector<std::string> pieces, models, music, images;
    std::vector<std::pair<std::string, std::string>> skies;  // name, extension
};
References stage_and_story_references();

// Every line split at white space.
std::vector<std::vector<std::string>> read_lines(const std::filesystem::path& file);

}  // namespace media_test
