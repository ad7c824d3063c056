// Makes every model of the game with its pictures, and the grid-data files of
// the city pieces: media/model/ and media/object/.
#include <iostream>

#include "Models.h"
#include "Output.h"

namespace media {

void ModelFolder::model(const std::string& name, const MeshBuilder& mesh) const {
    std::string identifier = name;
    for (char& c : identifier)
        if (c == '-') c = '_';
    // Every model's plain colours go into one swatch picture of its own.
    MeshBuilder gathered = mesh;
    gathered.use_palette(name + "-colors.png");
    write_output(root / "model" / (name + ".x"), gathered.x_file(identifier));
    if (gathered.has_palette()) picture(gathered.palette_file(), gathered.palette_picture());
}

void ModelFolder::picture(const std::string& file, const Image& image) const {
    write_output(root / "model" / file, image.png());
}

void ModelFolder::grid_data(const std::string& name, const std::string& text) const {
    write_output(root / "object" / name, text);
}

}  // namespace media

int main(int argc, char** argv) {
    try {
        const media::ModelFolder out{media::output_root(argc, argv)};
        media::make_item_models(out);
        media::make_city_models(out);
        media::make_sky_models(out);
    } catch (const std::exception& e) {
        std::cerr << "media-models: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
