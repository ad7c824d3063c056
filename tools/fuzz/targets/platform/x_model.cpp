// .x models, text and binary. What the reader accepts must hold together:
// every index names a vertex, the subsets cover the faces in order.
#include <cstdlib>
#include <string_view>

#include "FuzzFile.h"
#include "platform/d3d9/x_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::d3d9::XModel model;
    std::string error;
    if (!platform::d3d9::read_x_file(std::string_view(reinterpret_cast<const char*>(data), size), model, error)) return 0;
    if (model.indices.empty() || model.indices.size() % 3 != 0) std::abort();
    if (model.subsets.empty() || model.subsets.size() != model.materials.size()) std::abort();
    for (std::uint32_t index : model.indices)
        if (index >= model.vertices.size()) std::abort();
    std::uint32_t face = 0, vertex = 0;
    for (const auto& subset : model.subsets) {
        if (subset.face_start != face || subset.vertex_start != vertex) std::abort();
        face += subset.face_count;
        vertex += subset.vertex_count;
    }
    if (face * 3 != model.indices.size() || vertex != model.vertices.size()) std::abort();
    return 0;
}
