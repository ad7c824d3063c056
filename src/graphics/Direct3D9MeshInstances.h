#pragma once

// Many copies of mesh subsets, each subset drawn with one instanced draw:
// every copy brings its own WorldViewProjection and colour, which the
// effect's instanced passes read from the second vertex stream. The instance
// buffer is a dynamic one in the default pool: let go when the device is
// lost, made again when next needed.

#include <vector>

#include "graphics/Direct3D9.h"

class Direct3D9Mesh;

class Direct3D9MeshInstances : public Direct3D9Resource {
public:
    // One copy as the instanced passes read it (stream 1).
    struct Instance {
        D3DXMATRIX world_view_projection;  // its rows are texture coordinates 1 to 4
        D3DXVECTOR4 color;                 // texture coordinate 5
        // Texture coordinate 6: x is the height in the model below which
        // the copy is cut away, where the effect's pass clips (nothing by default).
        D3DXVECTOR4 clip{-1e30f, 0, 0, 0};
    };

    explicit Direct3D9MeshInstances(Direct3D9* direct_3d);
    ~Direct3D9MeshInstances() override;

    // Collecting: the copies of one draw are added one after another.
    void clear() { staged_.clear(); }
    void add(const Instance& instance) { staged_.push_back(instance); }
    UINT size() const { return static_cast<UINT>(staged_.size()); }

    // Sends what was added to the device, for the draws that follow.
    void upload();
    // Draws the copies first … first + count − 1 of one subset of the mesh.
    void draw(Direct3D9Mesh& mesh, DWORD subset, UINT first, UINT count);

    void on_lost_device() override;
    void on_reset_device() override {}

private:
    void release();

    std::vector<Instance> staged_;
    IDirect3DVertexBuffer9* buffer_ = nullptr;
    UINT capacity_ = 0;  // instances the buffer holds
    IDirect3DVertexDeclaration9* declaration_ = nullptr;
};
