#pragma once

// Loading .x models as the game sees them (left-handed, clockwise, v down),
// with their pictures, for the preview and mock-up tools.
#include <filesystem>
#include <string>
#include <vector>

#include "Image.h"
#include "Mesh.h"

namespace media {

struct Texture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    Color sample(float u, float v) const;  // nearest texel, repeating
};

struct Triangle {
    Vec3 p[3];
    float u[3], v[3];
    Color color;
    const Texture* texture;
};

// Pictures are loaded once a path and kept for the run.
const Texture* load_texture(const std::filesystem::path& path);
// A model's triangles; `sky` names the sky whose faces bare face names stand for.
std::vector<Triangle> load_model(const std::filesystem::path& path, const std::string& sky = "");

}  // namespace media
