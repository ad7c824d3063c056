#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace media_test {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;  // empty when the file did not load
    const unsigned char* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};
Picture load_picture(const std::filesystem::path& file);

struct Audio {
    bool loaded = false;
    int channels = 0;
    long rate = 0;
    std::vector<short> samples;  // interleaved
    double seconds() const { return channels && rate ? double(samples.size()) / channels / rate : 0; }
};
Audio decode_ogg(const std::filesystem::path& file);

struct Model {
    bool loaded = false;
    std::string error;
    struct Triangle {
        float p[3][3];  // the file's own left-handed coordinates
    };
    std::vector<Triangle> triangles;
    std::vector<std::string> textures;  // one entry a material, empty for none
    float low[3] = {1e30f, 1e30f, 1e30f}, high[3] = {-1e30f, -1e30f, -1e30f};
    double signed_volume() const;  // positive when the faces point outward
};
Model load_model(const std::filesystem::path& file);

struct GridData {
    int width = 0, depth = 0, highest = 0;
    std::vector<std::string> meshes;
};
GridData read_grid_data(const std::filesystem::path& file);

bool is_power_of_two(int n);

}  // namespace media_test
