// `.x` meshes through our own reader (x_file.h): frame transforms applied,
// one subset per material in file order, faces sorted by subset. The mesh
// keeps its vertices in memory in its declaration's layout and one vertex
// array for drawing.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/d3d9/internal.h"
#include "platform/d3d9/x_file.h"

namespace platform::d3d9 {
namespace {

// Keeps vertex bytes and 32-bit indices in its own vectors until make_buffers moves them into
// device buffers. From then on, vertex_bytes and index_bytes read from the buffers, so any reader
// must go through those two accessors rather than the vectors.
class Mesh final : public RefCounted<ID3DXMesh> {
public:
    Mesh(Device* device, std::vector<D3DVERTEXELEMENT9> declaration, std::vector<std::uint8_t> vertices,
         std::vector<std::uint32_t> indices, std::vector<D3DXATTRIBUTERANGE> attributes)
        : device_(device), declaration_(std::move(declaration)), attributes_(std::move(attributes)),
          vertices_(std::move(vertices)), indices_(indices.size() * 4) {
        stride_ = declaration_stride(declaration_, 0);
        // Trailing indices that do not make a whole triangle are left out of the face count.
        face_count_ = static_cast<DWORD>(indices.size() / 3);
        std::memcpy(indices_.data(), indices.data(), indices_.size());
    }

    // The vertex array exists only after a first draw. The context is made current before the GL
    // delete, and the device is told to forget the array before it is deleted.
    ~Mesh() override {
        if (vertex_array_) {
            device_->make_current();
            device_->forget_vertex_array(vertex_array_);
            glDeleteVertexArrays(1, &vertex_array_);
        }
        if (vertex_buffer_) vertex_buffer_->Release();
        if (index_buffer_) index_buffer_->Release();
    }

    HRESULT DrawSubset(DWORD attribute_id) override {
        const D3DXATTRIBUTERANGE* range = nullptr;
        // The loop does not stop at a match, so if two ranges share an id, the last one is drawn.
        for (const auto& candidate : attributes_) {
            if (candidate.AttribId == attribute_id) range = &candidate;
        }
        // An unknown subset or an empty one draws nothing and still reports success.
        if (!range || range->FaceCount == 0) return D3D_OK;
        device_->prepare_draw(device_->effect_program() ? device_->effect_program() : device_->plain_program());
        bind_vertex_array();
        // The offset is in bytes: three indices per face at four bytes each, so a FaceStart of 10
        // starts at byte 120.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range->FaceCount * 3), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::uintptr_t>(range->FaceStart) * 3 * 4));
        count_draw(GL_TRIANGLES, static_cast<GLsizei>(range->FaceCount * 3));
        return D3D_OK;
    }

    DWORD GetNumFaces() override { return face_count_; }
    DWORD GetNumVertices() override {
        // A stride of 0 reports no vertices rather than dividing by zero.
        return stride_ ? static_cast<DWORD>(vertex_bytes().size() / stride_) : 0;
    }
    DWORD GetNumBytesPerVertex() override { return stride_; }
    DWORD GetOptions() override { return D3DXMESH_32BIT | D3DXMESH_MANAGED; }

    // The caller's array needs room for every element plus the end marker written after them.
    HRESULT GetDeclaration(D3DVERTEXELEMENT9 declaration[MAXD3DDECLLENGTH]) override {
        if (!declaration) return D3DERR_INVALIDCALL;
        std::copy(declaration_.begin(), declaration_.end(), declaration);
        declaration[declaration_.size()] = D3DVERTEXELEMENT9 D3DDECL_END();
        return D3D_OK;
    }

    HRESULT GetAttributeTable(D3DXATTRIBUTERANGE* table, DWORD* size) override {
        if (!size) return D3DERR_INVALIDCALL;
        // A null table only reports the size, so a caller can ask for the count before allocating.
        if (table) std::copy(attributes_.begin(), attributes_.end(), table);
        *size = static_cast<DWORD>(attributes_.size());
        return D3D_OK;
    }

    HRESULT GetVertexBuffer(IDirect3DVertexBuffer9** buffer) override {
        if (!buffer) return D3DERR_INVALIDCALL;
        // Asking for a buffer creates the device buffers if needed, which moves the memory copies
        // into them. The AddRef gives the caller its own reference to release.
        make_buffers();
        vertex_buffer_->AddRef();
        *buffer = vertex_buffer_;
        return D3D_OK;
    }

    HRESULT GetIndexBuffer(IDirect3DIndexBuffer9** buffer) override {
        if (!buffer) return D3DERR_INVALIDCALL;
        make_buffers();
        index_buffer_->AddRef();
        *buffer = index_buffer_;
        return D3D_OK;
    }

    HRESULT LockVertexBuffer(DWORD flags, void** data) override {
        // Before the buffers exist, this hands out the in-memory bytes directly and ignores the
        // flags; after that, the buffer's own Lock is used.
        if (vertex_buffer_) return vertex_buffer_->Lock(0, 0, data, flags);
        if (!data) return D3DERR_INVALIDCALL;
        *data = vertices_.data();
        return D3D_OK;
    }
    HRESULT UnlockVertexBuffer() override { return vertex_buffer_ ? vertex_buffer_->Unlock() : D3D_OK; }
    HRESULT LockIndexBuffer(DWORD flags, void** data) override {
        if (index_buffer_) return index_buffer_->Lock(0, 0, data, flags);
        if (!data) return D3DERR_INVALIDCALL;
        *data = indices_.data();
        return D3D_OK;
    }
    HRESULT UnlockIndexBuffer() override { return index_buffer_ ? index_buffer_->Unlock() : D3D_OK; }

    // Faces are sorted by subset when the mesh is made and vertices are
    // not shared between subsets, so there is nothing left to reorder.
    HRESULT OptimizeInplace(DWORD flags, const DWORD* adjacency_in, DWORD* adjacency_out, DWORD* face_remap,
                            ID3DXBuffer** vertex_remap) override {
        // No vertex remap buffer is returned, the adjacency (three entries per face) is copied
        // through unchanged, and the face remap is the identity.
        if (vertex_remap) *vertex_remap = nullptr;
        if (adjacency_out && adjacency_in) std::copy(adjacency_in, adjacency_in + face_count_ * 3, adjacency_out);
        if (face_remap) {
            for (DWORD i = 0; i < GetNumFaces(); ++i) face_remap[i] = i;
        }
        return D3D_OK;
    }

    // Accepts only stream 0 elements, at most MAXD3DDECLLENGTH of them, with a type
    // attribute_format knows and not UBYTE4. options is not used.
    HRESULT CloneMesh(DWORD options, const D3DVERTEXELEMENT9* declaration, IDirect3DDevice9* device,
                      ID3DXMesh** clone) override {
        if (!declaration || !clone) return D3DERR_INVALIDCALL;
        *clone = nullptr;
        std::vector<D3DVERTEXELEMENT9> target;
        for (const D3DVERTEXELEMENT9* e = declaration; e->Stream != 0xFF; ++e) {
            GLint size;
            GLenum type;
            GLboolean normalized;
            UINT bytes;
            if (e->Stream != 0 || target.size() >= MAXD3DDECLLENGTH ||
                !attribute_format(e->Type, size, type, normalized, bytes) || e->Type == D3DDECLTYPE_UBYTE4) {
                return D3DERR_INVALIDCALL;
            }
            target.push_back(*e);
        }
        UINT target_stride = declaration_stride(target, 0);
        if (target_stride == 0) return D3DERR_INVALIDCALL;
        size_t count = GetNumVertices();
        const std::uint8_t* vertices = vertex_bytes().data();
        std::vector<std::uint8_t> converted(count * target_stride, 0);
        for (const auto& to : target) {
            // Each target element takes its data from the source element with the same usage and
            // usage index. With no match it gets (0,0,0,1). For example, an added D3DCOLOR diffuse
            // is written as opaque black.
            auto from = std::find_if(declaration_.begin(), declaration_.end(), [&](const D3DVERTEXELEMENT9& e) {
                return e.Usage == to.Usage && e.UsageIndex == to.UsageIndex;
            });
            for (size_t v = 0; v < count; ++v) {
                float values[4] = {0, 0, 0, 1};
                if (from != declaration_.end()) read(vertices + v * stride_ + from->Offset, from->Type, values);
                write(converted.data() + v * target_stride + to.Offset, to.Type, values);
            }
        }
        // Indices are read from whichever storage holds them now. The attribute table is copied,
        // so the clone has its own.
        std::vector<std::uint32_t> indices(face_count_ * 3);
        std::memcpy(indices.data(), index_bytes().data(), indices.size() * 4);
        *clone = new Mesh(static_cast<Device*>(device), std::move(target), std::move(converted), std::move(indices),
                          attributes_);
        return D3D_OK;
    }

private:
    // FLOAT1 to FLOAT4 are 0 to 3 in D3DDECLTYPE, so adding 1 gives their float count; D3DCOLOR
    // unpacks to 4 channels.
    static int components(BYTE type) { return type == D3DDECLTYPE_D3DCOLOR ? 4 : static_cast<int>(type) + 1; }

    // Unpacks D3DCOLOR from ARGB into RGBA floats in 0..1, so 0xFF804000 reads as about (0.502,
    // 0.251, 0, 1). Float types copy only their own components, so reading FLOAT3 leaves the
    // default w of 1 in values[3].
    static void read(const std::uint8_t* at, BYTE type, float (&values)[4]) {
        if (type == D3DDECLTYPE_D3DCOLOR) {
            D3DCOLOR c;
            std::memcpy(&c, at, 4);
            values[0] = ((c >> 16) & 0xFF) / 255.0f;
            values[1] = ((c >> 8) & 0xFF) / 255.0f;
            values[2] = (c & 0xFF) / 255.0f;
            values[3] = ((c >> 24) & 0xFF) / 255.0f;
            return;
        }
        std::memcpy(values, at, components(type) * sizeof(float));
    }

    static void write(std::uint8_t* at, BYTE type, const float (&values)[4]) {
        if (type == D3DDECLTYPE_D3DCOLOR) {
            // Each channel is clamped, scaled and rounded, so 0.5 becomes 128 and 1.5 becomes 255.
            auto channel = [](float v) { return static_cast<DWORD>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
            D3DCOLOR c = D3DCOLOR_ARGB(channel(values[3]), channel(values[0]), channel(values[1]), channel(values[2]));
            std::memcpy(at, &c, 4);
            return;
        }
        std::memcpy(at, values, components(type) * sizeof(float));
    }

    // The device buffers are made when the mesh is first drawn or asked for
    // them (a mesh that is only converted never gets any); the memory copies
    // move into them.
    void make_buffers() {
        // Both buffers are made together, so checking the vertex buffer alone is enough.
        if (vertex_buffer_) return;
        device_->make_current();
        vertex_buffer_ = new VertexBuffer(device_, std::move(vertices_));
        index_buffer_ = new IndexBuffer(device_, std::move(indices_), D3DFMT_INDEX32);
    }
    const std::vector<std::uint8_t>& vertex_bytes() const { return vertex_buffer_ ? vertex_buffer_->bytes() : vertices_; }
    const std::vector<std::uint8_t>& index_bytes() const { return index_buffer_ ? index_buffer_->bytes() : indices_; }

    // The mesh's own vertex array over its two buffers, made at the first draw.
    void bind_vertex_array() {
        if (vertex_array_) {
            device_->bind_vertex_array(vertex_array_);
            return;
        }
        make_buffers();
        glGenVertexArrays(1, &vertex_array_);
        device_->bind_vertex_array(vertex_array_);
        // The element array binding is stored in the vertex array, so it must be bound while this
        // array is bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer_->id());
        point_attributes(declaration_, 0, vertex_buffer_->id(), 0, stride_, 0, true);
    }

    Device* device_;
    std::vector<D3DVERTEXELEMENT9> declaration_;
    std::vector<D3DXATTRIBUTERANGE> attributes_;
    UINT stride_ = 0;
    DWORD face_count_ = 0;
    std::vector<std::uint8_t> vertices_;  // until the buffers are made
    std::vector<std::uint8_t> indices_;   // 32-bit, likewise
    VertexBuffer* vertex_buffer_ = nullptr;
    IndexBuffer* index_buffer_ = nullptr;
    GLuint vertex_array_ = 0;
};

}  // namespace
}  // namespace platform::d3d9

// Refuses null arguments, reads the whole file into a string and parses it with read_x_file. It
// then fills only the output buffers the caller asked for and builds the mesh from the parsed
// vertices and indices.
HRESULT WINAPI D3DXLoadMeshFromXA(LPCSTR file, DWORD options, IDirect3DDevice9* device, ID3DXBuffer** adjacency,
                                  ID3DXBuffer** materials, ID3DXBuffer** effect_instances, DWORD* material_count,
                                  ID3DXMesh** mesh) {
    using namespace platform::d3d9;
    if (!file || !device || !mesh) return D3DERR_INVALIDCALL;
    *mesh = nullptr;
    std::error_code not_a_file;
    std::string path = native_path(file);
    // A missing path or a directory reports D3DERR_NOTFOUND. The error_code keeps the filesystem
    // check from throwing.
    if (!std::filesystem::is_regular_file(path, not_a_file)) return D3DERR_NOTFOUND;
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return D3DERR_NOTFOUND;
    std::ostringstream text;
    text << in.rdbuf();
    XModel model;
    std::string error;
    // A damaged model is refused like any file D3DX cannot read; the reason
    // goes to standard error for whoever made it.
    if (!read_x_file(text.str(), model, error)) {
        std::fprintf(stderr, "pinwheel: model %s: %s\n", file, error.c_str());
        return D3DXERR_INVALIDDATA;
    }

    // The layout D3DX gives a file with normals and texture coordinates.
    std::vector<D3DVERTEXELEMENT9> declaration = {
        {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {0, 12, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0},
        {0, 24, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
    };
    // The vertices are copied bytewise into the declared layout (12 + 12 + 8 bytes), so XVertex
    // must match it exactly.
    static_assert(sizeof(XVertex) == 32);
    const DWORD subsets = static_cast<DWORD>(model.subsets.size());
    std::vector<D3DXATTRIBUTERANGE> attributes;
    for (DWORD subset = 0; subset < subsets; ++subset) {
        const XModel::Subset& range = model.subsets[subset];
        // The attribute id is the subset's index, so DrawSubset(i) draws the faces of
        // model.subsets[i].
        attributes.push_back({subset, range.face_start, range.face_count, range.vertex_start, range.vertex_count});
    }

    if (materials) {
        // The material records, then their texture names, in one buffer.
        size_t names = 0;
        for (const XMaterial& material : model.materials)
            if (!material.texture.empty()) names += material.texture.size() + 1;
        // Two subsets with textures "a.png" and none need 2 · sizeof(D3DXMATERIAL) + 6 bytes. Each
        // pTextureFilename points into this same buffer, so the names live as long as the buffer
        // does.
        D3DXCreateBuffer(static_cast<DWORD>(subsets * sizeof(D3DXMATERIAL) + names), materials);
        auto* records = static_cast<D3DXMATERIAL*>((*materials)->GetBufferPointer());
        char* names_at = reinterpret_cast<char*>(records + subsets);
        for (DWORD i = 0; i < subsets; ++i) {
            const XMaterial& material = model.materials[i];
            // The record is zeroed first, so a material without a texture keeps a null
            // pTextureFilename.
            records[i] = D3DXMATERIAL{};
            records[i].MatD3D = material.material;
            if (!material.texture.empty()) {
                std::memcpy(names_at, material.texture.c_str(), material.texture.size() + 1);
                records[i].pTextureFilename = names_at;
                names_at += material.texture.size() + 1;
            }
        }
    }
    if (material_count) *material_count = subsets;
    if (effect_instances) *effect_instances = nullptr;
    if (adjacency) {
        // Adjacency is not worked out: every edge reads as open.
        D3DXCreateBuffer(static_cast<DWORD>(model.indices.size() * sizeof(DWORD)), adjacency);
        // Filling every byte with 0xFF makes each DWORD 0xFFFFFFFF, one entry per index and so
        // three per face.
        std::memset((*adjacency)->GetBufferPointer(), 0xFF, model.indices.size() * sizeof(DWORD));
    }
    std::vector<std::uint8_t> bytes(model.vertices.size() * sizeof(XVertex));
    std::memcpy(bytes.data(), model.vertices.data(), bytes.size());
    *mesh = new Mesh(static_cast<Device*>(device), std::move(declaration), std::move(bytes), std::move(model.indices),
                     std::move(attributes));
    return D3D_OK;
}

// Needs at least one position and a stride of at least 12 bytes. The first position seeds both
// corners, and memcpy reads positions at any alignment. For example, (1,-2,0) and (-1,3,5) give
// min (-1,-2,0) and max (1,3,5).
HRESULT WINAPI D3DXComputeBoundingBox(const D3DXVECTOR3* first_position, DWORD count, DWORD stride,
                                      D3DXVECTOR3* min, D3DXVECTOR3* max) {
    if (!first_position || !min || !max || count == 0 || stride < sizeof(D3DVECTOR)) return D3DERR_INVALIDCALL;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(first_position);
    D3DVECTOR low, high;
    std::memcpy(&low, bytes, sizeof low);
    high = low;
    for (DWORD i = 1; i < count; ++i) {
        D3DVECTOR p;
        // The index is widened before multiplying, so count times stride does not wrap in 32 bits.
        std::memcpy(&p, bytes + static_cast<size_t>(i) * stride, sizeof p);
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    *min = D3DXVECTOR3(low.x, low.y, low.z);
    *max = D3DXVECTOR3(high.x, high.y, high.z);
    return D3D_OK;
}
