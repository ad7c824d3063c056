/*
 * Sorts grid objects into square chunks by their grid x and z, keeping each piece's world matrix
 * and world box, and each chunk's union of those boxes and the span of its pieces' grid points.
 * Each update walks the chunks in a fixed order. It skips a chunk only when last frame left none
 * of its pieces visible and beyond() rules them all out. Otherwise it fades each piece, gives it a
 * level of detail, and lists it when both its chunk box and its own box meet the frustum;
 * any_visible carries each chunk's result to the next frame.
 */
#include "city_drawing/GridObjectChunks.h"

#include <algorithm>
#include <map>
#include <utility>

#include "city_drawing/GridObjectRange.h"
#include "city_drawing/ViewFrustum.h"
#include "city_drawing/WorldTransforms.h"
#include "world/GridObject.h"

namespace pinwheel {

namespace {

// With a size of 64, 63 gives 0, −1 gives 0 − 1 = −1, and −64 gives −1 − 0 = −1, so every chunk
// holds exactly 64 coordinates per axis.
int chunk_index(int coordinate) {
    // Rounds toward minus infinity, so that negative positions get chunks of their own.
    const int size = GridObjectChunks::chunk_size;
    return coordinate / size - (coordinate % size < 0 ? 1 : 0);
}

}  // namespace

GridObjectChunks::GridObjectChunks(const std::set<GridObject*>& objects) {
    std::map<std::pair<int, int>, Chunk> by_place;
    for (GridObject* object : objects) {
        // A new key default-constructs a chunk whose any_visible starts true, so the first update
        // always visits it.
        Chunk& chunk = by_place[{chunk_index(object->get_x()), chunk_index(object->get_z())}];
        Piece piece{object, grid_object_world(*object), {}};
        piece.bounds = grid_object_model_bounds(*object).transformed(piece.world);
        const float x = static_cast<float>(object->get_x());
        const float z = static_cast<float>(object->get_z());
        // The first piece seeds the span so that the default zeros never stretch it to the origin.
        if (chunk.pieces.empty()) {
            chunk.min_x = chunk.max_x = x;
            chunk.min_z = chunk.max_z = z;
        }
        chunk.min_x = std::min(chunk.min_x, x);
        chunk.max_x = std::max(chunk.max_x, x);
        chunk.min_z = std::min(chunk.min_z, z);
        chunk.max_z = std::max(chunk.max_z, z);
        chunk.bounds.add(piece.bounds);
        chunk.pieces.push_back(piece);
    }
    // The map orders the chunks by x chunk, then z chunk.
    for (auto& entry : by_place) chunks_.push_back(std::move(entry.second));
}

bool GridObjectChunks::beyond(const Chunk& chunk, float player_x, float player_z, float length) {
    // Each axis distance at its smallest over the chunk: the nearest grid
    // point of its span on that axis with the smallest bias, by the
    // renderer's own sums (which only grow with either part).
    const float nearest_x = std::clamp(player_x, chunk.min_x, chunk.max_x);
    const float nearest_z = std::clamp(player_z, chunk.min_z, chunk.max_z);
    const float along_x = GridObjectRange(player_x, player_z, nearest_x, chunk.min_z).along_x;
    const float along_z = GridObjectRange(player_x, player_z, chunk.min_x, nearest_z).along_z;
    // The negated comparisons count a NaN distance as beyond. For example, player x 10 against a
    // chunk spanning x 64 … 120 with min z 0 gives along_x 54, which is beyond a length of 50.
    return !(along_x < length) || !(along_z < length);
}

void GridObjectChunks::update(float player_x, float player_z, float visible_length, float lod_0_length,
                              const ViewFrustum& frustum, const D3DXVECTOR3& eye, std::vector<VisiblePiece>& visible,
                              int fade_steps) {
    visible.clear();
    for (Chunk& chunk : chunks_) {
        if (!chunk.any_visible && beyond(chunk, player_x, player_z, visible_length)) continue;
        // Tested once per chunk; pieces of a chunk outside the view are still faded but never
        // listed.
        const bool chunk_in_view = frustum.intersects(chunk.bounds);
        // Recomputed from this frame's pieces alone.
        chunk.any_visible = false;
        for (Piece& piece : chunk.pieces) {
            GridObject& object = *piece.object;
            const GridObjectRange range(player_x, player_z, static_cast<float>(object.get_x()),
                                        static_cast<float>(object.get_z()));
            // The same input is fed fade_steps times, and with zero steps the fade does not move.
            for (int i = 0; i < fade_steps; ++i) object.update_visibility(range.within(visible_length));
            // A fully faded piece takes no level of detail, is not listed and does not keep its
            // chunk from being skipped.
            if (object.get_visibility() == 0.0f) continue;
            chunk.any_visible = true;
            for (int i = 0; i < fade_steps; ++i) object.set_lod(range.within(lod_0_length) ? 0 : 1);
            // The colour's alpha as the piece-by-piece drawing leaves it.
            object.get_color()[3] = object.get_lod() == object.get_last_lod() ? 1.0f : object.get_lod_blend();
            if (!chunk_in_view || !frustum.intersects(piece.bounds)) continue;
            // The pointers reach into chunks_, which only the constructor fills.
            visible.push_back(VisiblePiece{&object, &piece.world, &piece.bounds, piece.bounds.squared_distance(eye)});
        }
    }
}

}  // namespace pinwheel
