/*
 * Tests how a GridObject fades in and out and cross-fades between its two mesh levels. Fake meshes
 * are pointers into a two-byte array, so mesh identity can be compared without drawing, and each
 * fade is checked by the number of calls it takes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/TestSupport.h"
#include "world/GridData.h"
#include "world/GridObject.h"

using pinwheel::GridData;
using pinwheel::GridObject;

namespace {

// Stand-ins for meshes: only their identity matters to the fades, they are
// never drawn or dereferenced.
unsigned char fake_mesh_storage[2];

pinwheel::MeshLoader fake_meshes() {
    return [](const std::string& path) {
        // A path containing far maps to the second byte, so near.x and far.x get different
        // pointers; the deleter does nothing because the storage is static.
        int index = path.find("far") != std::string::npos ? 1 : 0;
        return pinwheel::MeshHandle(reinterpret_cast<Direct3D9Mesh*>(&fake_mesh_storage[index]), [](Direct3D9Mesh*) {});
    };
}

std::unique_ptr<GridData> piece_with(const std::string& mesh_lines) {
    test_support::TempFolder folder;
    folder.write("piece", "width 1\ndepth 1\n" + mesh_lines);
    // The folder is removed on return, after load has read the file and asked the loader for its
    // meshes.
    return std::unique_ptr<GridData>(GridData::load((folder / "piece").string(), fake_meshes()));
}

}  // namespace

TEST(GridObject, StartsFarInvisibleAndWhite) {
    GridData piece(1, 1);
    GridObject object(1, 2, 3, 90, &piece);
    EXPECT_EQ(object.get_lod(), 1);
    EXPECT_EQ(object.get_last_lod(), 1);
    EXPECT_EQ(object.get_visibility(), 0.0f);
    EXPECT_EQ(object.get_lod_blend(), 0.0f);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(object.get_color()[i], 1.0f);
}

TEST(GridObject, VisibilityTakes101CallsEachWay) {
    GridData piece(1, 1);
    GridObject object(0, 0, 0, 0, &piece);
    // Visibility reaches 1 on the 101st call, not the 100th, and then stays at 1; falling back to
    // 0 takes 101 calls too.
    for (int i = 0; i < 100; ++i) object.update_visibility(true);
    EXPECT_LT(object.get_visibility(), 1.0f);
    object.update_visibility(true);
    EXPECT_EQ(object.get_visibility(), 1.0f);
    object.update_visibility(true);
    EXPECT_EQ(object.get_visibility(), 1.0f);

    for (int i = 0; i < 100; ++i) object.update_visibility(false);
    EXPECT_GT(object.get_visibility(), 0.0f);
    object.update_visibility(false);
    EXPECT_EQ(object.get_visibility(), 0.0f);
}

TEST(GridObject, ACrossFadeBetweenTwoMeshesTakes101Calls) {
    auto piece = piece_with("mesh 0 near.x\nmesh 1 far.x\n");
    GridObject object(0, 0, 0, 0, piece.get());
    // The first call for level 0 records 1 as the level left and starts the blend at 0.01; the
    // blend reaches 1 on the 101st call, and only then does the last level become 0.
    object.set_lod(0);
    EXPECT_EQ(object.get_last_lod(), 1);
    EXPECT_EQ(object.get_lod(), 0);
    EXPECT_FLOAT_EQ(object.get_lod_blend(), 0.01f);
    for (int i = 2; i <= 100; ++i) object.set_lod(0);
    EXPECT_LT(object.get_lod_blend(), 1.0f);
    EXPECT_EQ(object.get_last_lod(), 1);
    object.set_lod(0);
    EXPECT_EQ(object.get_lod_blend(), 1.0f);
    EXPECT_EQ(object.get_last_lod(), 0);
}

TEST(GridObject, ALevelChangeMidFadeRestartsFromTheLevelBeingLeft) {
    auto piece = piece_with("mesh 0 near.x\nmesh 1 far.x\n");
    GridObject object(0, 0, 0, 0, piece.get());
    for (int i = 0; i < 50; ++i) object.set_lod(0);
    // Switching back after 50 calls makes 0 the level left and restarts the blend at 0.01 rather
    // than running it backwards from where it stood.
    object.set_lod(1);
    EXPECT_EQ(object.get_last_lod(), 0);
    EXPECT_EQ(object.get_lod(), 1);
    EXPECT_FLOAT_EQ(object.get_lod_blend(), 0.01f);
}

TEST(GridObject, WithOnlyANearMeshTheBlendStillRunsButNoFadeStarts) {
    auto piece = piece_with("mesh 0 near.x\n");
    GridObject object(0, 0, 0, 0, piece.get());
    // With no far mesh, level 1 gives the same mesh as level 0.
    EXPECT_EQ(object.get_lod_mesh(1), object.get_lod_mesh(0));
    object.set_lod(0);
    EXPECT_EQ(object.get_last_lod(), 1);
    EXPECT_FLOAT_EQ(object.get_lod_blend(), 0.01f);
    for (int i = 2; i <= 101; ++i) object.set_lod(0);
    EXPECT_EQ(object.get_lod_blend(), 1.0f);
    EXPECT_EQ(object.get_last_lod(), 0);

    // Going back far picks the same mesh: the change is over at once.
    object.set_lod(1);
    EXPECT_EQ(object.get_last_lod(), 1);
    EXPECT_EQ(object.get_lod_blend(), 1.0f);
}

TEST(GridObject, APieceWithoutMeshesHasNothingToDraw) {
    GridData piece(1, 1);
    GridObject object(0, 0, 0, 0, &piece);
    EXPECT_EQ(object.get_lod_mesh(0), nullptr);
    EXPECT_EQ(object.get_lod_mesh(1), nullptr);
}
