// The chunks step every piece's fades exactly as the piece-by-piece loop
// does, frame after frame, although they pass over chunks far away.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "city_drawing/GridObjectChunks.h"
#include "city_drawing/GridObjectRange.h"
#include "city_drawing/ViewFrustum.h"
#include "graphics/Direct3D9Mesh.h"
#include "support/TestSupport.h"
#include "world/GridData.h"
#include "world/GridObject.h"

using pinwheel::GridObject;
using pinwheel::GridObjectRange;

namespace {

// A piece with two different (empty, never drawn) meshes, so that changes of
// level start cross-fades.
std::unique_ptr<pinwheel::GridData> piece_with_two_meshes() {
    test_support::TempFolder folder;
    folder.write("piece", "width 1\ndepth 1\nmesh 0 near.x\nmesh 1 far.x\n");
    auto empty_meshes = [](const std::string&) {
        return pinwheel::MeshHandle(new Direct3D9Mesh(nullptr), [](Direct3D9Mesh* mesh) { delete mesh; });
    };
    return std::unique_ptr<pinwheel::GridData>(pinwheel::GridData::load((folder / "piece").string(), empty_meshes));
}

// The renderer's loop over every piece, one frame.
void step_piece_by_piece(const std::vector<std::unique_ptr<GridObject>>& objects, float x, float z, float visible,
                         float near) {
    for (const auto& object : objects) {
        const GridObjectRange range(x, z, static_cast<float>(object->get_x()), static_cast<float>(object->get_z()));
        object->update_visibility(range.within(visible));
        if (object->get_visibility() == 0.0f) continue;
        object->set_lod(range.within(near) ? 0 : 1);
        object->get_color()[3] = object->get_lod() == object->get_last_lod() ? 1.0f : object->get_lod_blend();
    }
}

struct Leg {
    float to_x, to_z;
    int frames;      // walked in equal steps; 1 is a jump
    float visible;   // the lengths in force, as the settings may change them
    float near;
};

TEST(GridObjectChunks, StepEveryFadeAsThePieceByPieceLoop) {
    auto piece = piece_with_two_meshes();
    std::vector<std::unique_ptr<GridObject>> reference, chunked;
    std::set<GridObject*> chunked_set;
    // A field of pieces, some at negative grid points, the far corner beyond 1000.
    for (int z = -40; z <= 1020; z += 30) {
        for (int x = -40; x <= 1020; x += 30) {
            reference.push_back(std::make_unique<GridObject>(x, 0, z, 0, piece.get()));
            chunked.push_back(std::make_unique<GridObject>(x, 0, z, 0, piece.get()));
            chunked_set.insert(chunked.back().get());
        }
    }
    pinwheel::GridObjectChunks chunks(chunked_set);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    const ViewFrustum frustum(identity);
    std::vector<pinwheel::VisiblePiece> visible;

    const Leg route[] = {
        {50, 50, 1, 500, 100},      // the start, then a long walk while pieces fade in and out
        {900, 300, 400, 500, 100},
        {900, 950, 200, 120, 40},   // shorter lengths: far chunks fade out and are passed over
        {20, 20, 1, 120, 40},       // back to the start at once, as a retry does
        {20, 20, 150, 30, 10},
        {980, 980, 1, 500, 100},    // to the far corner, the lengths back to the defaults
        {980, 980, 120, 500, 100},
    };
    float x = 0, z = 0;
    int frame = 0;
    for (const Leg& leg : route) {
        const float from_x = x, from_z = z;
        for (int i = 1; i <= leg.frames; ++i, ++frame) {
            x = from_x + (leg.to_x - from_x) * i / leg.frames;
            z = from_z + (leg.to_z - from_z) * i / leg.frames;
            step_piece_by_piece(reference, x, z, leg.visible, leg.near);
            chunks.update(x, z, leg.visible, leg.near, frustum, D3DXVECTOR3(x, 2, z), visible);
            for (size_t k = 0; k < reference.size(); ++k) {
                const GridObject& a = *reference[k];
                const GridObject& b = *chunked[k];
                ASSERT_EQ(a.get_visibility(), b.get_visibility()) << "frame " << frame << ", piece " << a.get_x() << ", " << a.get_z();
                ASSERT_EQ(a.get_lod(), b.get_lod()) << "frame " << frame;
                ASSERT_EQ(a.get_last_lod(), b.get_last_lod()) << "frame " << frame;
                ASSERT_EQ(a.get_lod_blend(), b.get_lod_blend()) << "frame " << frame;
                ASSERT_EQ(a.get_color()[3], b.get_color()[3]) << "frame " << frame;
            }
        }
    }
    EXPECT_TRUE(visible.empty()) << "pieces without a shape are never in view";
}

}  // namespace
