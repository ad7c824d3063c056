/*
 * Loads .x models into a fixed vertex layout with one material and one texture per subset, and
 * works out what instanced drawing and occlusion culling need. load() reads, optimizes and clones
 * the mesh, then describe_for_instances() records the bounds and subset ranges, and
 * pick_occluder_faces() chooses large flat faces and boxes. render() draws subset by subset
 * through D3DX. render_subset_instances() draws one subset straight through the device with the
 * mesh's own buffers, which it fetches on first use. Direct3D9MeshManager caches the meshes by
 * name and owns them.
 */
#include "graphics/Direct3D9Mesh.h"

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "base/Exception.h"
#include "graphics/Direct3D9.h"
#include "graphics/Direct3D9TextureManager.h"
#include "graphics/OccluderBoxes.h"

namespace {

void check(HRESULT result, int line) {
    if (FAILED(result)) throw common::exception<long>("Direct3D9Mesh", line, result);
}

}  // namespace

// Only the arrays are deleted, not the textures in them, which belong to the texture cache; the
// cached device buffers are let go before the mesh.
Direct3D9Mesh::~Direct3D9Mesh() {
    delete[] materials_;
    delete[] textures_;
    release_buffers();
    if (mesh_) mesh_->Release();
}

void Direct3D9Mesh::release_buffers() {
    if (vertex_buffer_) vertex_buffer_->Release();
    if (index_buffer_) index_buffer_->Release();
    vertex_buffer_ = nullptr;
    index_buffer_ = nullptr;
}

bool Direct3D9Mesh::load(const char* file) {
    IDirect3DDevice9* device = direct_3d_->get_device();
    ID3DXBuffer* adjacency = nullptr;
    ID3DXBuffer* material_buffer = nullptr;
    ID3DXMesh* loaded = nullptr;
    // D3DXMESH_MANAGED keeps the mesh in managed memory, so it survives a device reset without
    // being reloaded.
    HRESULT result = D3DXLoadMeshFromXA(file, D3DXMESH_MANAGED, device, &adjacency, &material_buffer, nullptr,
                                        &material_count_, &loaded);
    if (FAILED(result)) {
        throw common::exception<std::string>("Direct3D9Mesh", 45, std::string("load x file ") + file + " failed.");
    }
    // The buffers and the loaded mesh are let go on every way out.
    struct Holder {
        // These are references to the locals, so nulling a local after releasing it early stops a
        // second release here.
        ID3DXBuffer*& adjacency;
        ID3DXBuffer*& materials;
        ID3DXMesh*& mesh;
        ~Holder() {
            if (adjacency) adjacency->Release();
            if (materials) materials->Release();
            if (mesh) mesh->Release();
        }
    } holder{adjacency, material_buffer, loaded};

    // Attribute sorting is what lets describe_for_instances() read an attribute table of
    // contiguous face ranges per subset; the adjacency from loading is required input.
    result = loaded->OptimizeInplace(D3DXMESHOPT_COMPACT | D3DXMESHOPT_ATTRSORT | D3DXMESHOPT_VERTEXCACHE,
                                     static_cast<const DWORD*>(adjacency->GetBufferPointer()), nullptr, nullptr,
                                     nullptr);
    if (FAILED(result)) throw common::exception<long>("Direct3D9Mesh", 53, result);

    delete[] materials_;
    delete[] textures_;
    materials_ = new D3DMATERIAL9[material_count_];
    textures_ = new IDirect3DTexture9*[material_count_]();
    const auto* materials = static_cast<const D3DXMATERIAL*>(material_buffer->GetBufferPointer());
    for (DWORD i = 0; i < material_count_; ++i) {
        materials_[i] = materials[i].MatD3D;
        // Ambient is taken from diffuse, so ambient light tints each surface in its own colour.
        materials_[i].Ambient = materials_[i].Diffuse;
        textures_[i] = load_texture(materials[i].pTextureFilename);
    }
    adjacency->Release();
    adjacency = nullptr;
    material_buffer->Release();
    material_buffer = nullptr;

    // Position sits at byte 0 and a three-float texture coordinate at byte 12, 24 bytes per
    // vertex; the bounds and occluder code read positions from byte 0 of each vertex.
    const D3DVERTEXELEMENT9 layout[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {0, 12, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
        D3DDECL_END(),
    };
    ID3DXMesh* clone = nullptr;
    result = loaded->CloneMesh(D3DXMESH_MANAGED, layout, device, &clone);
    if (FAILED(result)) throw common::exception<long>("Direct3D9Mesh", 81, result);
    // The old mesh is let go only once the clone exists; the loaded mesh itself is released by the
    // holder on return.
    if (mesh_) mesh_->Release();
    mesh_ = clone;
    describe_for_instances();
    return true;
}

void Direct3D9Mesh::describe_for_instances() {
    // Buffers fetched from a previous mesh would hold the wrong data, so they go first; opacity
    // goes back to unknown for every material.
    release_buffers();
    subset_ranges_.clear();
    subset_opaque_.assign(material_count_, -1);
    bounds_ = BoundingBox();
    vertex_stride_ = mesh_->GetNumBytesPerVertex();
    void* vertices = nullptr;
    check(mesh_->LockVertexBuffer(D3DLOCK_READONLY, &vertices), __LINE__);
    HRESULT result = D3DXComputeBoundingBox(static_cast<const D3DXVECTOR3*>(vertices), mesh_->GetNumVertices(),
                                            vertex_stride_, &bounds_.min, &bounds_.max);
    mesh_->UnlockVertexBuffer();
    bounds_.empty = FAILED(result);
    DWORD ranges = 0;
    // Called twice: first with no array to learn how many ranges there are, then to fill them.
    check(mesh_->GetAttributeTable(nullptr, &ranges), __LINE__);
    subset_ranges_.resize(ranges);
    check(mesh_->GetAttributeTable(subset_ranges_.data(), &ranges), __LINE__);
    pick_occluder_faces();
}

namespace {

D3DXVECTOR3 minus(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return D3DXVECTOR3(a.x - b.x, a.y - b.y, a.z - b.z); }
D3DXVECTOR3 cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return D3DXVECTOR3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
float dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float length(const D3DXVECTOR3& a) { return std::sqrt(dot(a, a)); }
bool same(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Fans triangles out from corner 0 and halves the length of the summed cross products: the unit
// square (0,0,0), (1,0,0), (1,1,0), (0,1,0) gives two cross products of (0,0,1), a sum of (0,0,2)
// and an area of 1.
float face_area(const Direct3D9Mesh::OccluderFace& face) {
    D3DXVECTOR3 sum(0, 0, 0);
    for (int i = 1; i + 1 < face.corner_count; ++i) {
        const D3DXVECTOR3 n = cross(minus(face.corners[i], face.corners[0]), minus(face.corners[i + 1], face.corners[0]));
        sum = D3DXVECTOR3(sum.x + n.x, sum.y + n.y, sum.z + n.z);
    }
    return 0.5f * length(sum);
}

// Joins triangle `second` to `first` when they share an edge (run the other
// way round) and make a flat convex quad; true when joined.
bool join(Direct3D9Mesh::OccluderFace& first, const Direct3D9Mesh::OccluderFace& second) {
    for (int i = 0; i < 3; ++i) {
        const D3DXVECTOR3& a = first.corners[i];
        const D3DXVECTOR3& b = first.corners[(i + 1) % 3];
        const D3DXVECTOR3& c = first.corners[(i + 2) % 3];
        for (int j = 0; j < 3; ++j) {
            // The second triangle's edge must run from b to a, opposite to the first's a to b, so
            // both triangles wind the same way around the shared edge.
            if (!same(second.corners[j], b) || !same(second.corners[(j + 1) % 3], a)) continue;
            const D3DXVECTOR3& d = second.corners[(j + 2) % 3];
            // Flat: d on the first triangle's plane, within a millionth of the size.
            const D3DXVECTOR3 normal = cross(minus(b, a), minus(c, a));
            const float size = length(normal);
            // Compares d's distance from the plane, |normal·(d−a)|/|normal|, with a millionth of
            // |d−a|; a degenerate first triangle (zero normal) never joins.
            if (!(size > 0) || std::fabs(dot(normal, minus(d, a))) > 1e-6f * size * length(minus(d, a))) return false;
            // The quad a, d, b, c in the triangles' winding; convex when every corner turns the same way.
            const D3DXVECTOR3 quad[4] = {a, d, b, c};
            for (int k = 0; k < 4; ++k) {
                // Each turn's cross product must point along the first triangle's normal; a zero
                // or reversed turn means a straight or reflex corner, and the pair stays as two
                // triangles.
                const D3DXVECTOR3 turn = cross(minus(quad[(k + 1) % 4], quad[k]), minus(quad[(k + 2) % 4], quad[(k + 1) % 4]));
                if (!(dot(turn, normal) > 0)) return false;
            }
            first.corner_count = 4;
            std::copy(quad, quad + 4, first.corners);
            return true;
        }
    }
    return false;
}

}  // namespace

void Direct3D9Mesh::pick_occluder_faces() {
    occluder_faces_.clear();
    occluder_boxes_.clear();
    // Nothing is picked for an empty box or for a mesh with 16-bit indices, since the index buffer
    // is read as 32-bit values.
    if (bounds_.empty || !(mesh_->GetOptions() & D3DXMESH_32BIT)) return;
    void* vertex_data = nullptr;
    void* index_data = nullptr;
    check(mesh_->LockVertexBuffer(D3DLOCK_READONLY, &vertex_data), __LINE__);
    HRESULT result = mesh_->LockIndexBuffer(D3DLOCK_READONLY, &index_data);
    if (FAILED(result)) {
        mesh_->UnlockVertexBuffer();
        check(result, __LINE__);
    }
    const auto* vertices = static_cast<const std::uint8_t*>(vertex_data);
    const auto* indices = static_cast<const std::uint32_t*>(index_data);
    const DWORD vertex_count = mesh_->GetNumVertices();
    auto position = [&](std::uint32_t index) {
        D3DXVECTOR3 p;
        std::memcpy(&p, vertices + static_cast<size_t>(index) * vertex_stride_, sizeof(D3DVECTOR));
        return p;
    };
    // Only faces of some size can cover a whole cell of the occlusion
    // buffer: at least a hundredth of the box's largest side for a quad.
    const D3DXVECTOR3 size = minus(bounds_.max, bounds_.min);
    // For a 10 × 2 × 4 box the side areas are 20, 8 and 40, so smallest is 0.4 and a triangle
    // needs an area of at least 0.2.
    const float smallest = 0.01f * std::max({size.x * size.y, size.y * size.z, size.z * size.x});
    // A face flat on the bottom of the model lies on what the model stands
    // on: it could hide only what lies below the ground.
    const float ground = bounds_.min.y + 0.01f * size.y;
    auto on_the_ground = [&](const OccluderFace& face) {
        return face.corners[0].y <= ground && face.corners[1].y <= ground && face.corners[2].y <= ground;
    };
    std::vector<OccluderFace> faces;
    for (const D3DXATTRIBUTERANGE& range : subset_ranges_) {
        std::vector<OccluderFace> triangles;
        for (DWORD face = range.FaceStart; face < range.FaceStart + range.FaceCount; ++face) {
            const std::uint32_t* corner = indices + static_cast<size_t>(face) * 3;
            if (corner[0] >= vertex_count || corner[1] >= vertex_count || corner[2] >= vertex_count) continue;
            OccluderFace triangle{range.AttribId, 3, {position(corner[0]), position(corner[1]), position(corner[2]), {}}};
            if (face_area(triangle) >= smallest * 0.5f && !on_the_ground(triangle)) triangles.push_back(triangle);
        }
        std::vector<bool> used(triangles.size());
        // Greedy pairing within one subset: each unused triangle takes the first later unused
        // triangle it joins, and at most one, so faces of different subsets never merge.
        for (size_t i = 0; i < triangles.size(); ++i) {
            if (used[i]) continue;
            used[i] = true;
            OccluderFace face = triangles[i];
            for (size_t j = i + 1; j < triangles.size(); ++j) {
                if (!used[j] && join(face, triangles[j])) {
                    used[j] = true;
                    break;
                }
            }
            faces.push_back(face);
        }
    }
    mesh_->UnlockIndexBuffer();
    mesh_->UnlockVertexBuffer();
    // Boxes are gathered from the full face list, with the same size threshold, before the ranking
    // below.
    occluder_boxes_ = take_occluder_boxes(faces, smallest);
    constexpr size_t most = 48;
    std::vector<std::pair<float, size_t>> by_area;
    for (size_t i = 0; i < faces.size(); ++i) by_area.emplace_back(face_area(faces[i]), i);
    // Largest first; the stable sort keeps mesh order among equal areas, and at most 48 faces are
    // kept.
    std::stable_sort(by_area.begin(), by_area.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t k = 0; k < by_area.size() && k < most; ++k) occluder_faces_.push_back(faces[by_area[k].second]);
}

namespace {

// Whether every pixel of the texture's picture is fully opaque (its smaller
// levels, averages of it, then are too).
bool is_texture_opaque(IDirect3DTexture9* texture) {
    D3DSURFACE_DESC desc{};
    if (FAILED(texture->GetLevelDesc(0, &desc))) return false;
    // Formats without an alpha channel count as opaque at once; any other format but A8R8G8B8,
    // compressed ones included, counts as not opaque.
    if (desc.Format == D3DFMT_X8R8G8B8 || desc.Format == D3DFMT_R5G6B5 || desc.Format == D3DFMT_R8G8B8) return true;
    if (desc.Format != D3DFMT_A8R8G8B8) return false;
    D3DLOCKED_RECT locked{};
    if (FAILED(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY))) return false;
    bool opaque = true;
    for (UINT y = 0; y < desc.Height && opaque; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch;
        for (UINT x = 0; x < desc.Width; ++x) {
            if (row[x * 4 + 3] != 0xFF) {  // B, G, R, A in memory
                opaque = false;
                break;
            }
        }
    }
    texture->UnlockRect(0);
    return opaque;
}

}  // namespace

IDirect3DTexture9* Direct3D9Mesh::load_texture(const char* texture_file_name) {
    if (!texture_file_name) return nullptr;
    std::string path = get_texture_file_path(texture_file_name);
    // Cached under the bare file name, whatever folder the material names.
    std::vector<std::string> pieces;
    // "tex\\wall.png" becomes the path "media/model/tex\\wall.png" and the key "wall.png", so
    // materials that name the same file from different folders share one texture.
    boost::algorithm::split(pieces, path, boost::algorithm::is_any_of("\\/"));
    return direct_3d_->get_texture_manager()->load(pieces.back().c_str(), path.c_str());
}

std::string Direct3D9Mesh::get_texture_file_path(const char* texture_file_name) {
    return std::string("media/model/") + texture_file_name;
}

// These numbers tag the errors; render_subset_instances() uses the same three for its material,
// texture and draw calls.
void Direct3D9Mesh::render() { render_subsets("Direct3D9Mesh", 112, 113, 115); }

void Direct3D9Mesh::render_subsets(const char* module, int material_line, int texture_line, int draw_line) {
    IDirect3DDevice9* device = direct_3d_->get_device();
    // Subset i is drawn with material i and texture i; a null texture unbinds stage 0, so an
    // untextured subset does not draw with the previous texture.
    for (DWORD i = 0; i < material_count_; ++i) {
        HRESULT result = device->SetMaterial(&materials_[i]);
        if (FAILED(result)) throw common::exception<long>(module, material_line, result);
        result = device->SetTexture(0, textures_[i]);
        if (FAILED(result)) throw common::exception<long>(module, texture_line, result);
        result = mesh_->DrawSubset(i);
        if (FAILED(result)) throw common::exception<long>(module, draw_line, result);
    }
}

bool Direct3D9Mesh::is_subset_opaque(DWORD subset) {
    if (subset >= material_count_) return false;
    // Worked out once per subset and kept; only a fully opaque diffuse alpha leads on to the
    // texture scan, which is the costly part.
    if (subset_opaque_[subset] < 0) {
        bool opaque = materials_[subset].Diffuse.a >= 1.0f;
        if (opaque && textures_[subset]) opaque = is_texture_opaque(textures_[subset]);
        subset_opaque_[subset] = opaque ? 1 : 0;
    }
    return subset_opaque_[subset] == 1;
}

void Direct3D9Mesh::render_subset_instances(DWORD subset, UINT instance_count) {
    const D3DXATTRIBUTERANGE* range = nullptr;
    // The attribute table may hold no range for a subset; without one, nothing is drawn.
    for (const auto& candidate : subset_ranges_) {
        if (candidate.AttribId == subset) range = &candidate;
    }
    if (!range || range->FaceCount == 0 || instance_count == 0) return;
    IDirect3DDevice9* device = direct_3d_->get_device();
    if (!vertex_buffer_) {
        // Fetched once and kept, with the references they add, until release_buffers().
        check(mesh_->GetVertexBuffer(&vertex_buffer_), __LINE__);
        check(mesh_->GetIndexBuffer(&index_buffer_), __LINE__);
    }
    check(device->SetMaterial(&materials_[subset]), 112);
    check(device->SetTexture(0, textures_[subset]), 113);
    check(device->SetStreamSource(0, vertex_buffer_, 0, vertex_stride_), __LINE__);
    // Stream 0 repeats the subset's geometry instance_count times, while the caller's stream 1
    // supplies the per-copy data.
    check(device->SetStreamSourceFreq(0, D3DSTREAMSOURCE_INDEXEDDATA | instance_count), __LINE__);
    check(device->SetIndices(index_buffer_), __LINE__);
    // Indices start at the range's first face times three, so FaceStart 10 starts at index 30;
    // VertexStart and VertexCount bound the vertices those indices reach.
    check(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, range->VertexStart, range->VertexCount,
                                       range->FaceStart * 3, range->FaceCount),
          115);
    // Restores a frequency of 1 so that later ordinary draws are not instanced.
    check(device->SetStreamSourceFreq(0, 1), __LINE__);
}

Direct3D9MeshManager::~Direct3D9MeshManager() { clear(); }

// The name alone is the key: a later call with the same name and another file returns the first
// mesh.
Direct3D9Mesh* Direct3D9MeshManager::load(const char* name, const char* file) {
    auto found = mesh_map_.find(name);
    if (found != mesh_map_.end()) return found->second;
    auto* mesh = new Direct3D9Mesh(direct_3d_);
    mesh_map_[name] = mesh;
    try {
        mesh->load(file);
    } catch (...) {
        // A mesh that failed to load does not stay in the cache half-made.
        mesh_map_.erase(name);
        delete mesh;
        throw;
    }
    return mesh;
}

void Direct3D9MeshManager::clear() {
    // Deletes every cached mesh; pointers handed out by load() must not be used afterwards.
    for (auto& entry : mesh_map_) delete entry.second;
    mesh_map_.clear();
}
