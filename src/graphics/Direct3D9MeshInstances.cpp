/*
 * Collects one draw's copies in `staged_`, then `upload` copies them into a dynamic vertex buffer
 * and `draw` binds that buffer as stream 1 and has the mesh draw one subset once per copy. Calls
 * go in the order `clear`/`add`, then `upload`, then any number of `draw` calls over ranges of
 * what was uploaded. The buffer and its declaration are made together. They are dropped together
 * on device loss, and `capacity_` returns to 0, so the next `upload` that has copies to send
 * builds them again.
 */
#include "graphics/Direct3D9MeshInstances.h"

#include <cstring>

#include "base/Exception.h"
#include "graphics/Direct3D9Mesh.h"

namespace {

void check(HRESULT result, int line) {
    if (FAILED(result)) throw common::exception<long>("Direct3D9MeshInstances", line, result);
}

constexpr UINT instance_stride = sizeof(Direct3D9MeshInstances::Instance);
constexpr UINT smallest_capacity = 256;

}  // namespace

Direct3D9MeshInstances::Direct3D9MeshInstances(Direct3D9* direct_3d) : Direct3D9Resource(direct_3d) {}

Direct3D9MeshInstances::~Direct3D9MeshInstances() { release(); }

void Direct3D9MeshInstances::release() {
    if (buffer_) buffer_->Release();
    if (declaration_) declaration_->Release();
    buffer_ = nullptr;
    declaration_ = nullptr;
    // With capacity 0, the next non-empty upload always takes the rebuilding branch.
    capacity_ = 0;
}

void Direct3D9MeshInstances::on_lost_device() { release(); }

void Direct3D9MeshInstances::upload() {
    // With nothing staged, the buffer and its contents stay as they were.
    if (staged_.empty()) return;
    IDirect3DDevice9* device = direct_3d_->get_device();
    if (staged_.size() > capacity_) {
        // A new buffer comes with a new declaration, so that the device lets
        // go of everything it kept for the old one.
        release();
        // Doubling from 256 until every copy fits: 300 copies give 512, 600 give 1024.
        UINT capacity = smallest_capacity;
        while (capacity < staged_.size()) capacity *= 2;
        HRESULT result = device->CreateVertexBuffer(capacity * instance_stride, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY,
                                                    0, D3DPOOL_DEFAULT, &buffer_, nullptr);
        check(result, __LINE__);
        capacity_ = capacity;
        // The game's mesh layout (Direct3D9Mesh) in stream 0, a copy's data in stream 1.
        const D3DVERTEXELEMENT9 elements[] = {
            {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
            {0, 12, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
            {1, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 1},
            {1, 16, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 2},
            {1, 32, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 3},
            {1, 48, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 4},
            {1, 64, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 5},
            {1, 80, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 6},
            D3DDECL_END(),
        };
        check(device->CreateVertexDeclaration(elements, &declaration_), __LINE__);
    }
    const UINT bytes = static_cast<UINT>(staged_.size()) * instance_stride;
    void* target = nullptr;
    // DISCARD gives up the buffer's whole previous contents, so only the first `bytes` hold valid
    // copies after this lock.
    check(buffer_->Lock(0, bytes, &target, D3DLOCK_DISCARD), __LINE__);
    std::memcpy(target, staged_.data(), bytes);
    check(buffer_->Unlock(), __LINE__);
}

void Direct3D9MeshInstances::draw(Direct3D9Mesh& mesh, DWORD subset, UINT first, UINT count) {
    if (count == 0) return;
    IDirect3DDevice9* device = direct_3d_->get_device();
    check(device->SetVertexDeclaration(declaration_), __LINE__);
    // Starting the stream `first` copies in makes copy `first` the draw's first instance; an
    // Instance is 96 bytes (matching offsets 0 to 80 above), so first = 3 starts 288 bytes in.
    check(device->SetStreamSource(1, buffer_, first * instance_stride, instance_stride), __LINE__);
    // Stream 1 now advances one element per instance instead of per vertex.
    check(device->SetStreamSourceFreq(1, D3DSTREAMSOURCE_INSTANCEDATA | 1), __LINE__);
    mesh.render_subset_instances(subset, count);
    // Stream 1 goes back to per-vertex frequency so that draws made afterwards are not read as
    // instanced.
    check(device->SetStreamSourceFreq(1, 1), __LINE__);
}
