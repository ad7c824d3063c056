#include "city_drawing/GridObjectBatches.h"

#include <algorithm>
#include <cstring>

#include "base/Exception.h"
#include "city_drawing/ViewFrustum.h"
#include "graphics/Direct3D9.h"
#include "graphics/Direct3D9Mesh.h"
#include "world/GridObject.h"

namespace pinwheel {

namespace {

void check(HRESULT result, int line) {
    if (FAILED(result)) throw common::exception<long>("GridObjectBatches", line, result);
}

// The opaque pieces are drawn into an occlusion buffer of so many cells.
constexpr int occlusion_columns = 128;
constexpr int occlusion_rows = 96;

// How far behind, in depth, a cross-fade's old level is drawn: a step of the
// 24-bit depth buffer a unit of the surface's slope, and four steps more.
constexpr float old_level_slope_bias = 1.0f;
constexpr float old_level_depth_bias = 4.0f / 16777216.0f;

DWORD float_bits(float value) {
    DWORD bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// A cross-fade that shows something: a change of level between two different meshes.
bool is_cross_fading(const GridObject& object) {
    return object.get_lod() != object.get_last_lod() &&
           object.get_lod_mesh(object.get_lod()) != object.get_lod_mesh(object.get_last_lod());
}

}  // namespace

GridObjectBatches::GridObjectBatches(Direct3D9* direct_3d) : direct_3d_(direct_3d), instances_(direct_3d) {}

void GridObjectBatches::add_subsets(Direct3D9Mesh* mesh, float distance, UINT piece, float alpha,
                                    std::vector<Entry>& entries, std::vector<Entry>* see_through) {
    if (!mesh) return;
    for (DWORD subset = 0; subset < mesh->get_material_count(); ++subset) {
        const bool blended = see_through && !mesh->is_subset_opaque(subset);
        (blended ? *see_through : entries).push_back(Entry{mesh, subset, distance, piece, alpha});
    }
}

void GridObjectBatches::add_draws(std::vector<Entry>& entries, bool nearest_first, bool depth_write,
                                  std::vector<Draw>& draws) {
    auto by_subset = [&](const Entry& a, const Entry& b) {
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.subset != b.subset) return a.subset < b.subset;
        return nearest_first ? a.distance < b.distance : a.distance > b.distance;
    };
    std::sort(entries.begin(), entries.end(), by_subset);
    // Each run of one subset is a group; the groups go in the order of their first entries.
    std::vector<std::pair<size_t, size_t>> groups;  // first entry, entries
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i == 0 || entries[i].mesh != entries[i - 1].mesh || entries[i].subset != entries[i - 1].subset) {
            groups.emplace_back(i, 0);
        }
        ++groups.back().second;
    }
    std::stable_sort(groups.begin(), groups.end(), [&](const auto& a, const auto& b) {
        return nearest_first ? entries[a.first].distance < entries[b.first].distance
                             : entries[a.first].distance > entries[b.first].distance;
    });
    for (const auto& [first, count] : groups) {
        draws.push_back(Draw{entries[first].mesh, entries[first].subset, instances_.size(), static_cast<UINT>(count),
                             depth_write});
        for (size_t i = first; i < first + count; ++i) {
            const PieceData& piece = pieces_[entries[i].piece];
            D3DXVECTOR4 color = piece.color;
            color.w = entries[i].alpha;
            instances_.add({piece.world_view_projection, color, D3DXVECTOR4(piece.hidden_below, 0, 0, 0)});
        }
    }
    entries.clear();
}

void GridObjectBatches::add_cross_fades(const std::vector<VisiblePiece>& pieces, const ViewFrustum& frustum) {
    std::sort(fading_.begin(), fading_.end(),
              [&](UINT a, UINT b) { return pieces[a].distance > pieces[b].distance; });
    // A piece goes one layer above every farther piece it overlaps, so that
    // its old level is drawn over theirs and its new level blended after.
    std::vector<ScreenRect> rects;
    std::vector<int> layers;
    int top_layer = -1;
    for (UINT index : fading_) {
        const ScreenRect rect = frustum.screen_rect(*pieces[index].bounds);
        int layer = 0;
        for (size_t j = 0; j < rects.size(); ++j) {
            if (rect.overlaps(rects[j])) layer = std::max(layer, layers[j] + 1);
        }
        rects.push_back(rect);
        layers.push_back(layer);
        top_layer = std::max(top_layer, layer);
    }
    for (int layer = 0; layer <= top_layer; ++layer) {
        for (size_t i = 0; i < fading_.size(); ++i) {
            if (layers[i] != layer) continue;
            const GridObject& object = *pieces[fading_[i]].object;
            // Its opaque old subsets go with the opaque city, the others here.
            add_subsets(object.get_lod_mesh(object.get_last_lod()), pieces[fading_[i]].distance, fading_[i], 1.0f,
                        old_level_entries_, &scratch_entries_);
        }
        add_draws(scratch_entries_, false, false, blended_draws_);
        for (size_t i = 0; i < fading_.size(); ++i) {
            if (layers[i] != layer) continue;
            const GridObject& object = *pieces[fading_[i]].object;
            add_subsets(object.get_lod_mesh(object.get_lod()), pieces[fading_[i]].distance, fading_[i],
                        object.get_lod_blend(), scratch_entries_, nullptr);
        }
        add_draws(scratch_entries_, false, true, blended_draws_);
    }
    add_draws(old_level_entries_, true, true, old_level_draws_);
}

void GridObjectBatches::find_hidden(const std::vector<VisiblePiece>& pieces, const D3DXMATRIX& view_projection) {
    hidden_.assign(pieces.size(), 0);
    // Nearest first, each piece tested against the nearer ones already drawn
    // into the buffer and, if it shows, drawn into it in turn.
    nearest_.resize(pieces.size());
    for (UINT i = 0; i < pieces.size(); ++i) nearest_[i] = i;
    std::sort(nearest_.begin(), nearest_.end(),
              [&](UINT a, UINT b) { return pieces[a].distance < pieces[b].distance; });
    occlusion_.reset(occlusion_columns, occlusion_rows);
    old_level_.reset(occlusion_columns, occlusion_rows);
    new_level_.reset(occlusion_columns, occlusion_rows);
    for (UINT i : nearest_) {
        const OcclusionBuffer::Footprint footprint = occlusion_.footprint(*pieces[i].bounds, view_projection);
        if (occlusion_.hides(footprint)) {
            hidden_[i] = 1;
            continue;
        }
        const GridObject& object = *pieces[i].object;
        // What nearer pieces hide of its lower part is not drawn: seen from
        // above, the far city shows its roofs and little of its walls. Its
        // old level in a cross-fade is drawn whole, as piece by piece.
        if (!is_cross_fading(object)) {
            pieces_[i].hidden_below = hidden_below(*pieces[i].bounds, *pieces[i].world, view_projection);
        }
        // A piece smaller than a cell has no face that covers one.
        if (footprint.valid && !footprint.spans_cells) continue;
        const D3DXMATRIX& world_view_projection = pieces_[i].world_view_projection;
        Direct3D9Mesh* mesh = object.get_lod_mesh(object.get_lod());
        if (!is_cross_fading(object)) {
            if (mesh) add_occluder(*mesh, world_view_projection, occlusion_);
            continue;
        }
        // A cross-fade draws its old level whole and blends its new level
        // over it, writing depth: what both cover hides what lies behind.
        Direct3D9Mesh* old_mesh = object.get_lod_mesh(object.get_last_lod());
        if (!mesh || !old_mesh) continue;
        old_level_.clear(footprint);
        new_level_.clear(footprint);
        add_occluder(*old_mesh, world_view_projection, old_level_);
        add_occluder(*mesh, world_view_projection, new_level_);
        occlusion_.add_covered_by_both(old_level_, new_level_, footprint);
    }
}

float GridObjectBatches::hidden_below(const BoundingBox& bounds, const D3DXMATRIX& world,
                                      const D3DXMATRIX& view_projection) const {
    // Upright: the model's y is the world's, scaled and lifted.
    if (world._12 != 0 || world._32 != 0 || world._21 != 0 || world._23 != 0 || !(world._22 > 0)) return no_cut;
    // The box's lower eighths hidden, sought by halves: a part hidden hides every lower part too.
    constexpr int eighths = 8;
    int hidden = 0, shows = eighths;
    const float height = bounds.max.y - bounds.min.y;
    while (shows - hidden > 1) {
        const int middle = (hidden + shows) / 2;
        BoundingBox part = bounds;
        part.max.y = bounds.min.y + height * middle / eighths;
        if (occlusion_.hides(part, view_projection)) hidden = middle;
        else shows = middle;
    }
    if (hidden == 0) return no_cut;
    return (bounds.min.y + height * hidden / eighths - world._42) / world._22;
}

void GridObjectBatches::add_occluder(Direct3D9Mesh& mesh, const D3DXMATRIX& world_view_projection,
                                     OcclusionBuffer& buffer) {
    const D3DXMATRIX& m = world_view_projection;
    auto to_clip = [&](const D3DXVECTOR3& p) {
        return D3DXVECTOR4(p.x * m._11 + p.y * m._21 + p.z * m._31 + m._41, p.x * m._12 + p.y * m._22 + p.z * m._32 + m._42,
                           p.x * m._13 + p.y * m._23 + p.z * m._33 + m._43, p.x * m._14 + p.y * m._24 + p.z * m._34 + m._44);
    };
    auto add_face = [&](const Direct3D9Mesh::OccluderFace& face) {
        if (!mesh.is_subset_opaque(face.subset)) return;
        D3DXVECTOR4 clip[4];
        for (int c = 0; c < face.corner_count; ++c) clip[c] = to_clip(face.corners[c]);
        buffer.add_face(clip, face.corner_count);
    };
    for (const Direct3D9Mesh::OccluderBox& box : mesh.get_occluder_boxes()) {
        const bool opaque = std::all_of(box.sides.begin(), box.sides.end(), [&](const Direct3D9Mesh::OccluderFace& side) {
            return mesh.is_subset_opaque(side.subset);
        });
        D3DXVECTOR3 corners[8];
        box.box.corners(corners);
        D3DXVECTOR4 clip[8];
        for (int c = 0; c < 8; ++c) clip[c] = to_clip(corners[c]);
        // A box that cannot be taken whole still hides what its sides do.
        if (!opaque || !buffer.add_box(clip, box.outward_wound, box.closed_below)) {
            for (const Direct3D9Mesh::OccluderFace& side : box.sides) add_face(side);
        }
    }
    for (const Direct3D9Mesh::OccluderFace& face : mesh.get_occluder_faces()) add_face(face);
}

bool GridObjectBatches::PieceState::operator==(const PieceState& other) const {
    // Bit for bit (a float's bits, not its value); there is no padding to differ.
    static_assert(sizeof(PieceState) == 2 * sizeof(void*) + 4 * sizeof(float) + 4 * sizeof(float), "PieceState has padding");
    return std::memcmp(this, &other, sizeof *this) == 0;
}

bool GridObjectBatches::FrameState::operator==(const FrameState& other) const {
    return std::memcmp(&view, &other.view, sizeof view) == 0 &&
           std::memcmp(&projection, &other.projection, sizeof projection) == 0 && pieces == other.pieces;
}

void GridObjectBatches::describe(const std::vector<VisiblePiece>& pieces, const D3DXMATRIX& view,
                                 const D3DXMATRIX& projection, FrameState& state) {
    state.view = view;
    state.projection = projection;
    state.pieces.clear();
    for (const VisiblePiece& piece : pieces) {
        const GridObject& object = *piece.object;
        PieceState described;
        described.object = &object;
        described.world = piece.world;
        described.distance = piece.distance;
        described.lod = object.get_lod();
        described.last_lod = object.get_last_lod();
        described.lod_blend = object.get_lod_blend();
        std::copy(object.get_color(), object.get_color() + 4, described.color);
        state.pieces.push_back(described);
    }
}

void GridObjectBatches::prepare(const std::vector<VisiblePiece>& pieces, const D3DXMATRIX& view,
                                const D3DXMATRIX& projection, const ViewFrustum& frustum) {
    describe(pieces, view, projection, asked_);
    if (has_drawn_ && asked_ == drawn_) {
        // The same draws as the last frame's; sent again, in case the device
        // let go of its buffer since.
        instances_.upload();
        return;
    }
    std::swap(asked_, drawn_);
    has_drawn_ = true;
    instances_.clear();
    pieces_.clear();
    fading_.clear();
    opaque_draws_.clear();
    old_level_draws_.clear();
    blended_draws_.clear();
    for (UINT i = 0; i < pieces.size(); ++i) {
        const float* color = pieces[i].object->get_color();
        pieces_.push_back(PieceData{*pieces[i].world * view * projection,
                                    D3DXVECTOR4(color[0], color[1], color[2], 1.0f)});
    }
    find_hidden(pieces, view * projection);
    for (UINT i = 0; i < pieces.size(); ++i) {
        GridObject& object = *pieces[i].object;
        if (hidden_[i]) continue;
        if (is_cross_fading(object)) {
            fading_.push_back(i);
        } else {
            add_subsets(object.get_lod_mesh(object.get_lod()), pieces[i].distance, i, 1.0f, opaque_entries_,
                        &see_through_entries_);
        }
    }
    add_draws(opaque_entries_, true, true, opaque_draws_);
    add_cross_fades(pieces, frustum);
    add_draws(see_through_entries_, false, true, blended_draws_);
    instances_.upload();
}

void GridObjectBatches::draw(const std::vector<Draw>& draws) {
    for (const Draw& draw : draws) instances_.draw(*draw.mesh, draw.subset, draw.first, draw.count);
}

void GridObjectBatches::draw_opaque() {
    if (!old_level_draws_.empty()) {
        // The cross-fades' old levels lie a little behind where they are
        // drawn, so that their new levels, mostly the same surfaces cut into
        // other triangles, are blended over them and not lost to rounding.
        set_old_level_bias(direct_3d_->get_device(), true);
        draw(old_level_draws_);
        set_old_level_bias(direct_3d_->get_device(), false);
    }
    draw(opaque_draws_);
}

void GridObjectBatches::set_old_level_bias(IDirect3DDevice9* device, bool on) {
    check(device->SetRenderState(D3DRS_SLOPESCALEDEPTHBIAS, on ? float_bits(old_level_slope_bias) : 0), __LINE__);
    check(device->SetRenderState(D3DRS_DEPTHBIAS, on ? float_bits(old_level_depth_bias) : 0), __LINE__);
}

void GridObjectBatches::draw_blended() {
    IDirect3DDevice9* device = direct_3d_->get_device();
    bool depth_write = true;
    for (const Draw& draw : blended_draws_) {
        if (draw.depth_write != depth_write) {
            // An old level in a cross-fade writes no depth, so that its new level shows over it.
            depth_write = draw.depth_write;
            check(device->SetRenderState(D3DRS_ZWRITEENABLE, depth_write ? TRUE : FALSE), __LINE__);
        }
        instances_.draw(*draw.mesh, draw.subset, draw.first, draw.count);
    }
    if (!depth_write) check(device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE), __LINE__);
}

}  // namespace pinwheel
