/*
 * Builds a four-corner square once, in the constructor, as three managed vertex buffers (position,
 * colour, texture coordinate), an index buffer and a declaration tying the streams together.
 * `ready` binds all of these and `render` draws the two triangles, so `ready` must come first
 * whenever other drawing has changed the streams. If the constructor fails partway, what was
 * already made is released before the exception goes on.
 */
#include "graphics/Direct3D9Rectangle.h"

#include <cstring>

#include "base/Exception.h"
#include "graphics/Direct3D9.h"

namespace {

void check(HRESULT result, int line) {
    if (FAILED(result)) throw common::exception<long>("Direct3D9Rectangle", line, result);
}

// Creates a managed vertex buffer and fills it.
void fill_buffer(IDirect3DDevice9* device, IDirect3DVertexBuffer9** buffer, const void* data, UINT size,
                 int create_line, int lock_line, int unlock_line) {
    check(device->CreateVertexBuffer(size, 0, 0, D3DPOOL_MANAGED, buffer, nullptr), create_line);
    void* target = nullptr;
    check((*buffer)->Lock(0, size, &target, 0), lock_line);
    std::memcpy(target, data, size);
    check((*buffer)->Unlock(), unlock_line);
}

}  // namespace

Direct3D9Rectangle::Direct3D9Rectangle(Direct3D9* direct_3d) : direct_3d_(direct_3d) {
    IDirect3DDevice9* device = direct_3d_->get_device();
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {1, 0, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
        {2, 0, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
        D3DDECL_END(),
    };
    // Corners in the order top-left, top-right, bottom-left, bottom-right; texture v grows
    // downward with them, so the picture comes out upright.
    const float positions[] = {-1, 1, 0, 1, 1, 0, -1, -1, 0, 1, -1, 0};
    // Opaque white at every corner.
    const D3DCOLOR colors[] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    const float texture_coordinates[] = {0, 0, 1, 0, 0, 1, 1, 1};
    // As a strip these indices make the triangles 0-1-2 and 1-2-3.
    const WORD indices[] = {0, 1, 2, 3};
    try {
        // The numbers passed to check are the codes the thrown exception carries.
        check(device->CreateVertexDeclaration(elements, &vertex_declaration_), 18);
        fill_buffer(device, &position_buffer_, positions, sizeof positions, 23, 24, 31);
        fill_buffer(device, &color_buffer_, colors, sizeof colors, 36, 37, 46);
        fill_buffer(device, &texture_coordinate_buffer_, texture_coordinates, sizeof texture_coordinates, 51, 52, 59);
        check(device->CreateIndexBuffer(sizeof indices, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &index_buffer_, nullptr), 61);
        void* target = nullptr;
        check(index_buffer_->Lock(0, sizeof indices, &target, 0), 65);
        std::memcpy(target, indices, sizeof indices);
        check(index_buffer_->Unlock(), 77);
    } catch (...) {
        // The destructor does not run when the constructor throws, so this frees whatever was
        // created; release skips pointers still null.
        release();
        throw;
    }
}

Direct3D9Rectangle::~Direct3D9Rectangle() { release(); }

void Direct3D9Rectangle::release() {
    if (vertex_declaration_) vertex_declaration_->Release();
    if (position_buffer_) position_buffer_->Release();
    if (color_buffer_) color_buffer_->Release();
    if (texture_coordinate_buffer_) texture_coordinate_buffer_->Release();
    if (index_buffer_) index_buffer_->Release();
    vertex_declaration_ = nullptr;
    position_buffer_ = color_buffer_ = texture_coordinate_buffer_ = nullptr;
    index_buffer_ = nullptr;
}

void Direct3D9Rectangle::ready() {
    IDirect3DDevice9* device = direct_3d_->get_device();
    check(device->SetVertexDeclaration(vertex_declaration_), 91);
    // Strides 12, 4 and 8 bytes match FLOAT3, D3DCOLOR and FLOAT2 in the declaration.
    check(device->SetStreamSource(0, position_buffer_, 0, 12), 92);
    check(device->SetStreamSource(1, color_buffer_, 0, 4), 93);
    check(device->SetStreamSource(2, texture_coordinate_buffer_, 0, 8), 94);
    check(device->SetIndices(index_buffer_), 95);
}

void Direct3D9Rectangle::render() {
    // Four vertices from index 0, drawn as a strip of 2 triangles.
    check(direct_3d_->get_device()->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, 0, 4, 0, 2), 102);
}
