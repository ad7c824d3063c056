#pragma once

// A model from a `.x` file: the mesh in the game's vertex layout (position and
// a three-float texture coordinate), one material and texture per subset.
// Textures come from the texture cache and are not owned.

#include <map>
#include <string>
#include <vector>

#include "graphics/BoundingBox.h"
#include "platform/d3dx9.h"

class Direct3D9;

class Direct3D9Mesh {
public:
    explicit Direct3D9Mesh(Direct3D9* direct_3d) : direct_3d_(direct_3d) {}
    Direct3D9Mesh(const Direct3D9Mesh&) = delete;
    Direct3D9Mesh& operator=(const Direct3D9Mesh&) = delete;

    virtual IDirect3DTexture9* load_texture(const char* texture_file_name);
    virtual std::string get_texture_file_path(const char* texture_file_name);
    virtual ~Direct3D9Mesh();

    // Loads and converts the file; throws on every failure.
    bool load(const char* file);
    void render();

    DWORD get_material_count() const { return material_count_; }
    const D3DMATERIAL9* get_materials() const { return materials_; }
    IDirect3DTexture9* const* get_textures() const { return textures_; }
    ID3DXMesh* get_mesh() const { return mesh_; }
    // The box around every vertex, in the model's own coordinates.
    const BoundingBox& get_bounds() const { return bounds_; }

    // The mesh's largest flat faces (a few dozen at most): its triangles,
    // each pair that makes a flat convex quad joined, in the model's own
    // coordinates and the triangles' winding, for hiding what lies behind the
    // model (OcclusionBuffer).
    struct OccluderFace {
        DWORD subset;
        int corner_count;  // 3 or 4
        D3DXVECTOR3 corners[4];
    };
    const std::vector<OccluderFace>& get_occluder_faces() const { return occluder_faces_; }
    // Blocks of the mesh closed all round but perhaps below: axis-aligned
    // boxes whose every side is one flat quad of the mesh, wound alike. They
    // hide more taken whole than their sides one by one; their sides are not
    // among the occluder faces.
    struct OccluderBox {
        BoundingBox box;     // in the model's own coordinates
        bool outward_wound;  // the sides' triangles run clockwise seen from outside
        bool closed_below;   // a side at the box's low y too
        std::vector<OccluderFace> sides;
    };
    const std::vector<OccluderBox>& get_occluder_boxes() const { return occluder_boxes_; }

    // Whether a subset covers what lies behind it wherever it is drawn: its
    // material is not see-through and its texture has no pixel that is.
    bool is_subset_opaque(DWORD subset);
    // Draws `instance_count` copies of one subset; the caller has set the
    // vertex declaration and the per-instance stream (stream 1). Throws on a
    // failing call, as render() does.
    void render_subset_instances(DWORD subset, UINT instance_count);

protected:
    // Draws every subset; the module name and lines go into the errors.
    void render_subsets(const char* module, int material_line, int texture_line, int draw_line);

    Direct3D9* direct_3d_;
    ID3DXMesh* mesh_ = nullptr;
    DWORD material_count_ = 0;
    D3DMATERIAL9* materials_ = nullptr;
    IDirect3DTexture9** textures_ = nullptr;

private:
    // Keeps what drawing instances needs: the subsets' ranges and the bounds
    // (the buffers are asked for at the first instanced draw).
    void describe_for_instances();
    void pick_occluder_faces();
    void release_buffers();

    BoundingBox bounds_;
    // For drawing through the device (instances): the mesh's buffers and where each subset lies.
    IDirect3DVertexBuffer9* vertex_buffer_ = nullptr;
    IDirect3DIndexBuffer9* index_buffer_ = nullptr;
    UINT vertex_stride_ = 0;
    std::vector<D3DXATTRIBUTERANGE> subset_ranges_;
    std::vector<signed char> subset_opaque_;  // -1 not yet known, else 0 or 1
    std::vector<OccluderFace> occluder_faces_;
    std::vector<OccluderBox> occluder_boxes_;
};

// The mesh cache by name.
class Direct3D9MeshManager {
public:
    explicit Direct3D9MeshManager(Direct3D9* direct_3d) : direct_3d_(direct_3d) {}
    ~Direct3D9MeshManager();
    Direct3D9MeshManager(const Direct3D9MeshManager&) = delete;
    Direct3D9MeshManager& operator=(const Direct3D9MeshManager&) = delete;

    // The cached mesh of `name`, loaded from `file` on the first request. Not owned by the caller.
    Direct3D9Mesh* load(const char* name, const char* file);
    void clear();

private:
    Direct3D9* direct_3d_;
    std::map<std::string, Direct3D9Mesh*> mesh_map_;
};
