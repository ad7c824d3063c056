#pragma once

#include <filesystem>
#include <string>

#include "Image.h"
#include "Mesh.h"

namespace media {

// Where a generator writes: media/model/NAME.x and its pictures.
struct ModelFolder {
    std::filesystem::path root;  // the media folder
    void model(const std::string& name, const MeshBuilder& mesh) const;
    void picture(const std::string& file, const Image& image) const;
    void grid_data(const std::string& name, const std::string& text) const;
};

void make_item_models(const ModelFolder& out);   // goal, shadow, items, enemies, ghost, aim, scope
void make_city_models(const ModelFolder& out);   // city pieces and their grid-data files
void make_sky_models(const ModelFolder& out);
void make_block_models(const ModelFolder& out);  // stairs, steps, platforms, walls, pads    // sky box, sky faces and the ground

}  // namespace media
