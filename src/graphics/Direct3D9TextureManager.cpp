#include "graphics/Direct3D9TextureManager.h"

#include "base/Exception.h"
#include "graphics/Direct3D9.h"

Direct3D9TextureManager::~Direct3D9TextureManager() { clear(); }

IDirect3DTexture9* Direct3D9TextureManager::load(const char* name, const char* file) {
    auto found = texture_map_.find(name);
    if (found != texture_map_.end()) return found->second;
    // Sides are rounded up to powers of two; with no filter the picture sits
    // unscaled in the top-left corner and sprites address it in pixels.
    IDirect3DTexture9* texture = nullptr;
    HRESULT result = D3DXCreateTextureFromFileExA(direct_3d_->get_device(), file, D3DX_DEFAULT, D3DX_DEFAULT,
                                                  D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_NONE,
                                                  D3DX_DEFAULT, 0, nullptr, nullptr, &texture);
    if (FAILED(result)) throw common::exception<long>("Direct3D9TextureManager", 34, result);
    texture_map_[name] = texture;
    return texture;
}

void Direct3D9TextureManager::unload(const char* name) {
    auto found = texture_map_.find(name);
    if (found == texture_map_.end()) return;
    found->second->Release();
    texture_map_.erase(found);
}

void Direct3D9TextureManager::clear() {
    for (auto& entry : texture_map_) entry.second->Release();
    texture_map_.clear();
}
