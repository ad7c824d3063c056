#pragma once

class Direct3D9;

// A drawable model loaded from a .x file (declarations the world code calls).
class Direct3D9Mesh {
public:
    explicit Direct3D9Mesh(Direct3D9* direct_3d);
    virtual ~Direct3D9Mesh();

    // Loads and converts the file; throws on every failure.
    bool load(const char* file);
    void render();
};
