// Every file the stage files, the story files and the random city name is in
// the media tree and loads.
#include <gtest/gtest.h>

#include <set>

#include "MediaFiles.h"
#include "MediaNames.h"

namespace media_test {
namespace {

TEST(References, EveryPieceHasItsGridDataAndMeshes) {
    std::set<std::string> pieces(random_city_pieces.begin(), random_city_pieces.end());
    const References references = stage_and_story_references();
    pieces.insert(references.pieces.begin(), references.pieces.end());
    for (const std::string& piece : pieces) {
        const std::filesystem::path file = media_folder() / "object" / piece;
        ASSERT_TRUE(std::filesystem::is_regular_file(file)) << file;
        const GridData grid = read_grid_data(file);
        EXPECT_GE(grid.width, 1) << piece;
        EXPECT_GE(grid.depth, 1) << piece;
        for (const std::string& mesh : grid.meshes)
            EXPECT_TRUE(load_model(media_folder() / "model" / mesh).loaded) << piece << ": " << mesh;
    }
}

TEST(References, EveryFileTheStagesAndStoriesNameLoads) {
    const References references = stage_and_story_references();
    for (const std::string& model : references.models)
        EXPECT_TRUE(load_model(media_folder() / "model" / (model + ".x")).loaded) << model;
    for (const std::string& music : references.music)
        EXPECT_TRUE(decode_ogg(media_folder() / "music" / (music + ".ogg")).loaded) << music;
    for (const std::string& image : references.images)
        EXPECT_FALSE(load_picture(media_folder() / "image" / image).rgba.empty()) << image;
    // Sky faces are checked with the models.
}

}  // namespace
}  // namespace media_test
