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

class Mesh final : public RefCounted<ID3DXMesh> {
public:
    Mesh(Device* device, std::vector<D3DVERTEXELEMENT9> declaration, std::vector<std::uint8_t> vertices,
         std::vector<std::uint32_t> indices, std::vector<D3DXATTRIBUTERANGE> attributes)
        : device_(device), declaration_(std::move(declaration)), vertices_(std::move(vertices)),
          indices_(std::move(indices)), attributes_(std::move(attributes)) {
        stride_ = declaration_stride(declaration_, 0);
    }

    ~Mesh() override {
        if (!vertex_array_) return;
        device_->make_current();
        device_->forget_vertex_array(vertex_array_);
        glDeleteVertexArrays(1, &vertex_array_);
        glDeleteBuffers(1, &vertex_buffer_);
        glDeleteBuffers(1, &index_buffer_);
    }

    HRESULT DrawSubset(DWORD attribute_id) override {
        const D3DXATTRIBUTERANGE* range = nullptr;
        for (const auto& candidate : attributes_) {
            if (candidate.AttribId == attribute_id) range = &candidate;
        }
        if (!range || range->FaceCount == 0) return D3D_OK;
        device_->prepare_draw(device_->effect_program() ? device_->effect_program() : device_->plain_program());
        upload();
        device_->bind_vertex_array(vertex_array_);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range->FaceCount * 3), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::uintptr_t>(range->FaceStart) * 3 * 4));
        return D3D_OK;
    }

    DWORD GetNumFaces() override { return static_cast<DWORD>(indices_.size() / 3); }
    DWORD GetNumVertices() override { return stride_ ? static_cast<DWORD>(vertices_.size() / stride_) : 0; }
    DWORD GetNumBytesPerVertex() override { return stride_; }

    HRESULT GetDeclaration(D3DVERTEXELEMENT9 declaration[MAXD3DDECLLENGTH]) override {
        if (!declaration) return D3DERR_INVALIDCALL;
        std::copy(declaration_.begin(), declaration_.end(), declaration);
        declaration[declaration_.size()] = D3DVERTEXELEMENT9 D3DDECL_END();
        return D3D_OK;
    }

    HRESULT GetAttributeTable(D3DXATTRIBUTERANGE* table, DWORD* size) override {
        if (!size) return D3DERR_INVALIDCALL;
        if (table) std::copy(attributes_.begin(), attributes_.end(), table);
        *size = static_cast<DWORD>(attributes_.size());
        return D3D_OK;
    }

    HRESULT LockVertexBuffer(DWORD flags, void** data) override {
        if (!data) return D3DERR_INVALIDCALL;
        *data = vertices_.data();
        return D3D_OK;
    }

    HRESULT UnlockVertexBuffer() override {
        dirty_ = true;
        return D3D_OK;
    }

    // Faces are sorted by subset when the mesh is made and vertices are
    // not shared between subsets, so there is nothing left to reorder.
    HRESULT OptimizeInplace(DWORD flags, const DWORD* adjacency_in, DWORD* adjacency_out, DWORD* face_remap,
                            ID3DXBuffer** vertex_remap) override {
        if (vertex_remap) *vertex_remap = nullptr;
        if (adjacency_out && adjacency_in) std::copy(adjacency_in, adjacency_in + indices_.size(), adjacency_out);
        if (face_remap) {
            for (DWORD i = 0; i < GetNumFaces(); ++i) face_remap[i] = i;
        }
        return D3D_OK;
    }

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
        std::vector<std::uint8_t> converted(count * target_stride, 0);
        for (const auto& to : target) {
            auto from = std::find_if(declaration_.begin(), declaration_.end(), [&](const D3DVERTEXELEMENT9& e) {
                return e.Usage == to.Usage && e.UsageIndex == to.UsageIndex;
            });
            for (size_t v = 0; v < count; ++v) {
                float values[4] = {0, 0, 0, 1};
                if (from != declaration_.end()) read(vertices_.data() + v * stride_ + from->Offset, from->Type, values);
                write(converted.data() + v * target_stride + to.Offset, to.Type, values);
            }
        }
        *clone = new Mesh(static_cast<Device*>(device), std::move(target), std::move(converted), indices_, attributes_);
        return D3D_OK;
    }

private:
    static int components(BYTE type) { return type == D3DDECLTYPE_D3DCOLOR ? 4 : static_cast<int>(type) + 1; }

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
            auto channel = [](float v) { return static_cast<DWORD>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
            D3DCOLOR c = D3DCOLOR_ARGB(channel(values[3]), channel(values[0]), channel(values[1]), channel(values[2]));
            std::memcpy(at, &c, 4);
            return;
        }
        std::memcpy(at, values, components(type) * sizeof(float));
    }

    void upload() {
        if (!vertex_array_) {
            glGenVertexArrays(1, &vertex_array_);
            glGenBuffers(1, &vertex_buffer_);
            glGenBuffers(1, &index_buffer_);
            device_->bind_vertex_array(vertex_array_);
            glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer_);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices_.size() * 4, indices_.data(), GL_STATIC_DRAW);
            for (const auto& element : declaration_) {
                int slot = attribute_slot(element.Usage);
                GLint size;
                GLenum type;
                GLboolean normalized;
                UINT bytes;
                if (slot < 0 || element.UsageIndex != 0 || !attribute_format(element.Type, size, type, normalized, bytes)) {
                    continue;
                }
                glEnableVertexAttribArray(slot);
                glVertexAttribPointer(slot, size, type, normalized, stride_,
                                      reinterpret_cast<const void*>(static_cast<std::uintptr_t>(element.Offset)));
            }
            dirty_ = true;
        }
        if (dirty_) {
            glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
            glBufferData(GL_ARRAY_BUFFER, vertices_.size(), vertices_.data(), GL_STATIC_DRAW);
            dirty_ = false;
        }
    }

    Device* device_;
    std::vector<D3DVERTEXELEMENT9> declaration_;
    std::vector<std::uint8_t> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<D3DXATTRIBUTERANGE> attributes_;
    UINT stride_ = 0;
    GLuint vertex_array_ = 0, vertex_buffer_ = 0, index_buffer_ = 0;
    bool dirty_ = true;
};

}  // namespace
}  // namespace platform::d3d9

HRESULT WINAPI D3DXLoadMeshFromXA(LPCSTR file, DWORD options, IDirect3DDevice9* device, ID3DXBuffer** adjacency,
                                  ID3DXBuffer** materials, ID3DXBuffer** effect_instances, DWORD* material_count,
                                  ID3DXMesh** mesh) {
    using namespace platform::d3d9;
    if (!file || !device || !mesh) return D3DERR_INVALIDCALL;
    *mesh = nullptr;
    std::error_code not_a_file;
    std::string path = native_path(file);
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
    static_assert(sizeof(XVertex) == 32);
    const DWORD subsets = static_cast<DWORD>(model.subsets.size());
    std::vector<D3DXATTRIBUTERANGE> attributes;
    for (DWORD subset = 0; subset < subsets; ++subset) {
        const XModel::Subset& range = model.subsets[subset];
        attributes.push_back({subset, range.face_start, range.face_count, range.vertex_start, range.vertex_count});
    }

    if (materials) {
        // The material records, then their texture names, in one buffer.
        size_t names = 0;
        for (const XMaterial& material : model.materials)
            if (!material.texture.empty()) names += material.texture.size() + 1;
        D3DXCreateBuffer(static_cast<DWORD>(subsets * sizeof(D3DXMATERIAL) + names), materials);
        auto* records = static_cast<D3DXMATERIAL*>((*materials)->GetBufferPointer());
        char* names_at = reinterpret_cast<char*>(records + subsets);
        for (DWORD i = 0; i < subsets; ++i) {
            const XMaterial& material = model.materials[i];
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
        std::memset((*adjacency)->GetBufferPointer(), 0xFF, model.indices.size() * sizeof(DWORD));
    }
    std::vector<std::uint8_t> bytes(model.vertices.size() * sizeof(XVertex));
    std::memcpy(bytes.data(), model.vertices.data(), bytes.size());
    *mesh = new Mesh(static_cast<Device*>(device), std::move(declaration), std::move(bytes), std::move(model.indices),
                     std::move(attributes));
    return D3D_OK;
}
