#pragma once

// The texture cache: each name is loaded once and kept until unloaded or cleared.

#include <map>
#include <string>

#include "platform/d3dx9.h"

class Direct3D9;

class Direct3D9TextureManager {
public:
    explicit Direct3D9TextureManager(Direct3D9* direct_3d) : direct_3d_(direct_3d) {}
    ~Direct3D9TextureManager();
    Direct3D9TextureManager(const Direct3D9TextureManager&) = delete;
    Direct3D9TextureManager& operator=(const Direct3D9TextureManager&) = delete;

    // The cached texture of `name`, loaded from `file` on the first request. Not owned by the caller.
    IDirect3DTexture9* load(const char* name, const char* file);
    void unload(const char* name);
    void clear();

private:
    Direct3D9* direct_3d_;
    std::map<std::string, IDirect3DTexture9*> texture_map_;
};
