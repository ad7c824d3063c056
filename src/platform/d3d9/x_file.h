#pragma once

// Our own reader of DirectX `.x` models in text form: the part of the format
// the game's models and downloaded pieces use — frames with their transforms,
// meshes, normals, texture coordinates, material lists, materials and texture
// file names. Everything is checked against the counts it claims (indices in
// range, one normal face per face, one coordinate per vertex, one material per
// index) before anything is built, so a damaged file is refused with a reason
// and never read past its end. Other data objects (templates, headers,
// animation, vertex colours) are passed over.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/d3d9.h"

namespace platform::d3d9 {

struct XVertex {
    float position[3];
    float normal[3];
    float texcoord[2];
};

struct XMaterial {
    D3DMATERIAL9 material{};  // Ambient stays black; the file has none
    std::string texture;      // "" when the material names no texture
};

// All meshes of a file joined into one, as D3DX loads a `.x` file: frame
// transforms applied, one subset per material (in file order), the triangles
// of each subset together and in file order. Each triangle has its own three
// vertices; faces with more than three corners are split into a fan.
struct XModel {
    std::vector<XVertex> vertices;
    std::vector<std::uint32_t> indices;
    struct Subset {
        std::uint32_t face_start = 0, face_count = 0, vertex_start = 0, vertex_count = 0;
    };
    std::vector<Subset> subsets;       // as many as materials, at least one
    std::vector<XMaterial> materials;  // as many as subsets
};

// Reads a whole `.x` file held in `text`. False, with `error` saying where and
// why, for anything outside the format; `model` is then undefined.
bool read_x_file(std::string_view text, XModel& model, std::string& error);

}  // namespace platform::d3d9
