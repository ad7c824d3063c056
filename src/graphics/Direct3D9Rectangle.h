#pragma once

// A unit square (−1 … 1) in three vertex streams for full-screen passes:
// a pass that leaves positions as they are fills the target with the texture upright.

#include "platform/d3dx9.h"

class Direct3D9;

class Direct3D9Rectangle {
public:
    explicit Direct3D9Rectangle(Direct3D9* direct_3d);
    ~Direct3D9Rectangle();
    Direct3D9Rectangle(const Direct3D9Rectangle&) = delete;
    Direct3D9Rectangle& operator=(const Direct3D9Rectangle&) = delete;

    // Sets the declaration, the three streams and the indices; call before every render().
    void ready();
    void render();

private:
    void release();

    Direct3D9* direct_3d_;
    IDirect3DVertexDeclaration9* vertex_declaration_ = nullptr;
    IDirect3DVertexBuffer9* position_buffer_ = nullptr;
    IDirect3DVertexBuffer9* color_buffer_ = nullptr;
    IDirect3DVertexBuffer9* texture_coordinate_buffer_ = nullptr;
    IDirect3DIndexBuffer9* index_buffer_ = nullptr;
};
