#pragma once

// The city's pieces sorted into square chunks of the field, each chunk with a
// box around its pieces, so that a frame looks at whole chunks before it
// looks at pieces. Every piece still takes its fade steps each frame exactly
// as when the city is drawn piece by piece (the fades count drawn frames,
// whether or not the piece is in view); only a chunk beyond the visible length
// whose pieces have all faded out is passed over, as nothing in it would change.

#include <set>
#include <vector>

#include "graphics/BoundingBox.h"
#include "platform/d3dx9.h"

class ViewFrustum;

namespace pinwheel {

class GridObject;

// A piece with something to draw that the view may show.
struct VisiblePiece {
    GridObject* object;
    const D3DXMATRIX* world;
    const BoundingBox* bounds;  // in the world
    float distance;             // squared, from the eye to the middle of the bounds
};

class GridObjectChunks {
public:
    // The pieces' meshes must be loaded: the boxes come from them.
    explicit GridObjectChunks(const std::set<GridObject*>& objects);

    // One frame: steps every piece's fades as the renderer always has (the
    // visible and level-of-detail lengths are read afresh each frame), and
    // lists in `visible` the pieces still drawn whose box meets the frustum.
    // The fades take `fade_steps` steps: one for each step of the rules since
    // the last picture (none for a second picture between the same two steps).
    void update(float player_x, float player_z, float visible_length, float lod_0_length, const ViewFrustum& frustum,
                const D3DXVECTOR3& eye, std::vector<VisiblePiece>& visible, int fade_steps = 1);

    // Field units along x and z a chunk covers.
    static constexpr int chunk_size = 64;

private:
    struct Piece {
        GridObject* object;
        D3DXMATRIX world;
        BoundingBox bounds;
    };
    struct Chunk {
        std::vector<Piece> pieces;
        BoundingBox bounds;
        // The grid points its pieces stand on span these.
        float min_x = 0, max_x = 0, min_z = 0, max_z = 0;
        // Whether a piece of it was still visible (faded in at all) last frame.
        bool any_visible = true;
    };

    // Whether no piece of the chunk can be within `length` of the player by
    // the renderer's two biased axis distances.
    static bool beyond(const Chunk& chunk, float player_x, float player_z, float length);

    std::vector<Chunk> chunks_;
};

}  // namespace pinwheel
