/*
 * Lists the media names the game asks for by itself and scans the stage and story files of the
 * media tree for the names they refer to. media_folder roots every path at the PINWHEEL_SOURCE_DIR
 * macro, which must be defined when this compiles. read_lines splits a text file into white-space
 * tokens, and stage_and_story_references keys on each line's first token to sort what it finds.
 * Lists may hold the same name many times; callers gather them into sets.
 */
#include "MediaNames.h"

#include <fstream>
#include <sstream>

namespace media_test {

std::filesystem::path media_folder() { return std::filesystem::path(PINWHEEL_SOURCE_DIR) / "media"; }

const std::vector<std::string> game_models = {"goal",  "shadow", "ground", "scope", "balloon", "umbrella", "rocket",
                                              "aim",   "enemy",  "enemy-a", "medal", "poison", "sky-box"};
const std::vector<std::string> game_sounds = {"ok", "click", "enemy", "walk", "run", "clamber", "collision-wall", "jump",
                                              "super-jump", "land", "short-breath", "dead", "balloon-get",
                                              "balloon-burst", "rocket-get", "rocket", "rocket-burst", "umbrella-get",
                                              "medal-get", "fin", "door"};
const std::vector<std::string> random_city_pieces = {"building-50", "building-100", "building-200",
                                                     "house-a",     "road",         "road-curve"};
const std::vector<std::string> sky_faces = {"front", "back", "left", "right", "top", "bottom"};

// Blank lines stay as empty token lists, so callers check sizes before reading tokens; a file that
// cannot be opened gives no lines.
std::vector<std::vector<std::string>> read_lines(const std::filesystem::path& file) {
    std::vector<std::vector<std::string>> lines;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::vector<std::string> tokens;
        for (std::string word; words >> word;) tokens.push_back(word);
        lines.push_back(tokens);
    }
    return lines;
}

References stage_and_story_references() {
    namespace fs = std::filesystem;
    References found;
    const fs::path root = media_folder();
    // Either folder may be missing and is then skipped.
    for (const char* folder : {"stage", "stage_ext"}) {
        if (!fs::is_directory(root / folder)) continue;
        for (const auto& entry : fs::directory_iterator(root / folder)) {
            const fs::path path = entry.path();
            const std::string extension = path.extension().string();
            if (extension == ".stage") {
                // Lines need a key and a name; a sky-box line named none adds no sky, and its
                // optional third token is the picture extension, empty when absent.
                for (const auto& tokens : read_lines(path)) {
                    if (tokens.size() < 2) continue;
                    const std::string& key = tokens[0];
                    if (key == "object") found.pieces.push_back(tokens[1]);
                    else if (key == "bgm") found.music.push_back(tokens[1]);
                    else if (key == "sky-box" && tokens[1] != "none")
                        found.skies.push_back({tokens[1], tokens.size() > 2 ? tokens[2] : ""});
                }
                // The file is read again for each item key; the break records a key at most once
                // for each stage file, however many lines name it.
                for (const char* key : {"enemy", "balloon", "rocket", "umbrella", "medal", "poison"})
                    for (const auto& tokens : read_lines(path))
                        if (!tokens.empty() && tokens[0] == key) {
                            found.models.push_back(key);
                            break;
                        }
            } else if (extension == ".intro" || extension == ".outro") {
                for (const auto& tokens : read_lines(path)) {
                    // Only the lines before the first text line are scanned, so a bg or bgm after
                    // it is not collected.
                    if (!tokens.empty() && tokens[0] == "text") break;
                    if (tokens.size() < 2) continue;
                    if (tokens[0] == "bg") found.images.push_back(tokens[1]);
                    else if (tokens[0] == "bgm") found.music.push_back(tokens[1]);
                }
            }
        }
    }
    return found;
}

}  // namespace media_test
