#pragma once

// The city pieces a frame sees, drawn in few draws: every subset of a mesh
// once for all the pieces that show it (instances, see Direct3D9MeshInstances
// and the effect's technique_city). Pieces wholly hidden behind nearer
// opaque ones (an occlusion buffer of their largest faces) are left out.
// Opaque subsets come first, nearest first and unblended, so that the depth
// test rejects what they hide before it is shaded: the old levels of pieces in
// a cross-fade between their two levels of detail (drawn whole, as the
// piece-by-piece drawing draws them) among them. Then what must be blended as
// the piece-by-piece drawing blends it: the cross-fades' new levels and
// subsets that can be seen through.

#include <vector>

#include "city_drawing/GridObjectChunks.h"
#include "city_drawing/OcclusionBuffer.h"
#include "graphics/Direct3D9MeshInstances.h"

class Direct3D9;
class Direct3D9Mesh;
class ViewFrustum;

namespace pinwheel {

class GridObject;

class GridObjectBatches {
public:
    explicit GridObjectBatches(Direct3D9* direct_3d);

    // Sorts the frame's pieces into draws and sends their instance data to
    // the device. A frame that sees the very pieces of the last one, in the
    // same states, from the same view keeps the last one's draws: the
    // search for hidden pieces is the same every frame of a still view.
    // Pieces are known by address: pieces made anew need new batches.
    void prepare(const std::vector<VisiblePiece>& pieces, const D3DXMATRIX& view, const D3DXMATRIX& projection,
                 const ViewFrustum& frustum);
    // With technique_city's pass 0 begun: the opaque subsets, depth written
    // (the cross-fades' old levels a little behind where they lie).
    void draw_opaque();
    // With technique_city's pass 2 begun: the cross-fades' new levels (and
    // their old levels' see-through subsets) and the see-through subsets;
    // depth writes are on again afterwards.
    void draw_blended();
    // The depth bias the cross-fades' old levels are drawn with, set or taken off.
    static void set_old_level_bias(IDirect3DDevice9* device, bool on);

private:
    // One subset of one piece to draw.
    struct Entry {
        Direct3D9Mesh* mesh;
        DWORD subset;
        float distance;
        UINT piece;   // in pieces_
        float alpha;  // of the piece's colour
    };
    struct Draw {
        Direct3D9Mesh* mesh;
        DWORD subset;
        UINT first;
        UINT count;
        bool depth_write;
    };
    struct PieceData {
        D3DXMATRIX world_view_projection;
        D3DXVECTOR4 color;  // its alpha is the entry's
        // The height in the model below which nearer pieces hide it wholly:
        // what lies below is cut away as its opaque subsets are drawn.
        float hidden_below = no_cut;
    };
    static constexpr float no_cut = -1e30f;
    // What the draws of a frame are made from, of each piece: compared
    // whole, so that the last frame's draws are kept only for the same bits.
    struct PieceState {
        const GridObject* object;
        const D3DXMATRIX* world;
        float distance;
        int lod, last_lod;
        float lod_blend;
        float color[4];
        bool operator==(const PieceState& other) const;
    };
    struct FrameState {
        D3DXMATRIX view, projection;
        std::vector<PieceState> pieces;
        bool operator==(const FrameState& other) const;
    };
    static void describe(const std::vector<VisiblePiece>& pieces, const D3DXMATRIX& view,
                         const D3DXMATRIX& projection, FrameState& state);

    // Adds an entry for every subset of the mesh (none without a mesh).
    void add_subsets(Direct3D9Mesh* mesh, float distance, UINT piece, float alpha, std::vector<Entry>& entries,
                     std::vector<Entry>* see_through);
    // Turns entries into one draw a subset, each draw's instances ordered
    // by distance, the draws by their first instance's distance.
    void add_draws(std::vector<Entry>& entries, bool nearest_first, bool depth_write, std::vector<Draw>& draws);
    // The cross-fading pieces: their old levels' opaque subsets with the
    // opaque city; the rest farthest first, in layers whose pieces do not
    // overlap in the picture: within a layer all old levels, then all new ones.
    void add_cross_fades(const std::vector<VisiblePiece>& pieces, const ViewFrustum& frustum);
    void draw(const std::vector<Draw>& draws);
    // Draws the opaque pieces, nearest first, into the occlusion buffer and
    // marks the pieces that nearer ones hide wholly.
    void find_hidden(const std::vector<VisiblePiece>& pieces, const D3DXMATRIX& view_projection);
    // The highest of a few heights of a piece standing upright below which
    // its box lies wholly behind what the occlusion buffer holds, in the
    // model's own coordinates; no_cut when not even its lowest eighth does.
    float hidden_below(const BoundingBox& bounds, const D3DXMATRIX& world, const D3DXMATRIX& view_projection) const;
    // Draws a mesh's opaque occluder faces and boxes into a buffer.
    static void add_occluder(Direct3D9Mesh& mesh, const D3DXMATRIX& world_view_projection, OcclusionBuffer& buffer);

    Direct3D9* direct_3d_;
    Direct3D9MeshInstances instances_;
    std::vector<PieceData> pieces_;
    std::vector<UINT> fading_;  // indices into the frame's pieces
    OcclusionBuffer occlusion_;
    OcclusionBuffer old_level_, new_level_;  // a cross-fading piece's two levels
    std::vector<char> hidden_;  // a frame's pieces hidden by nearer ones
    std::vector<UINT> nearest_;
    std::vector<Entry> opaque_entries_, see_through_entries_, scratch_entries_, old_level_entries_;
    std::vector<Draw> opaque_draws_, old_level_draws_, blended_draws_;
    FrameState drawn_, asked_;  // the frame the draws were made for, and the one asked for now
    bool has_drawn_ = false;
};

}  // namespace pinwheel
