/*
 * Loads pictures, Ogg Vorbis sound, .x models and grid-data files into the plain structs of
 * MediaFiles.h for the media tests to check. The picture, sound and model loaders report failure
 * through the returned struct rather than by throwing: an empty rgba, a false loaded, or an error
 * string. Models are put back into the file's own left-handed, clockwise form as they are read,
 * and signed_volume relies on that winding. Grid data goes through the game's own loader.
 */
#include "MediaFiles.h"

#include <algorithm>
#include <memory>

#include <assimp/cimport.h>
#include <assimp/scene.h>
#include <stb_image.h>
#include <vorbis/vorbisfile.h>

#include "MediaNames.h"
#include "world/GridData.h"

namespace media_test {

Picture load_picture(const std::filesystem::path& file) {
    Picture picture;
    int channels;
    // The last argument asks for four bytes a pixel whatever the file holds, so a 64 × 32 picture
    // gives 8192 bytes of rgba.
    unsigned char* data = stbi_load(file.string().c_str(), &picture.width, &picture.height, &channels, 4);
    if (data) {
        // Casting to size_t first keeps width × height × 4 from overflowing int.
        picture.rgba.assign(data, data + static_cast<size_t>(picture.width) * picture.height * 4);
        stbi_image_free(data);
    }
    return picture;
}

Audio decode_ogg(const std::filesystem::path& file) {
    Audio audio;
    OggVorbis_File vorbis;
    if (ov_fopen(file.string().c_str(), &vorbis) != 0) return audio;
    const vorbis_info* info = ov_info(&vorbis, -1);
    audio.channels = info->channels;
    audio.rate = info->rate;
    char buffer[8192];
    int section = 0;
    for (;;) {
        // Asks for little-endian (0), 16-bit (2), signed (1) samples; got counts bytes, is 0 at
        // the end of the stream and negative on a read error.
        const long got = ov_read(&vorbis, buffer, sizeof buffer, 0, 2, 1, &section);
        if (got <= 0) {
            // Only a clean end of stream marks the sound loaded; samples read before an error are
            // kept.
            audio.loaded = got == 0;
            break;
        }
        const short* values = reinterpret_cast<const short*>(buffer);
        // Bytes become shorts: a full buffer of 8192 bytes adds 4096 interleaved samples.
        audio.samples.insert(audio.samples.end(), values, values + got / 2);
    }
    ov_clear(&vorbis);
    return audio;
}

Model load_model(const std::filesystem::path& file) {
    Model model;
    // No post-processing flags, so faces keep the file's corner counts and anything but a triangle
    // is skipped below.
    const aiScene* scene = aiImportFile(file.string().c_str(), 0);
    if (!scene) {
        model.error = aiGetErrorString();
        return model;
    }
    model.loaded = true;
    // One texture entry for each material, in material order, with an empty name where no diffuse
    // texture is set.
    for (unsigned m = 0; m < scene->mNumMaterials; ++m) {
        aiString name;
        model.textures.push_back(aiGetMaterialTexture(scene->mMaterials[m], aiTextureType_DIFFUSE, 0, &name) == AI_SUCCESS
                                     ? std::string(name.C_Str())
                                     : std::string());
    }
    // Assimp hands .x data over right-handed (z negated, winding reversed);
    // both are undone to look at the file as the game reads it.
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh* mesh = scene->mMeshes[m];
        for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
            if (mesh->mFaces[f].mNumIndices != 3) continue;
            Model::Triangle t{};
            for (int k = 0; k < 3; ++k) {
                const aiVector3D& v = mesh->mVertices[mesh->mFaces[f].mIndices[2 - k]];
                const float p[3] = {v.x, v.y, -v.z};
                for (int axis = 0; axis < 3; ++axis) {
                    t.p[k][axis] = p[axis];
                    model.low[axis] = std::min(model.low[axis], p[axis]);
                    model.high[axis] = std::max(model.high[axis], p[axis]);
                }
            }
            model.triangles.push_back(t);
        }
    }
    aiReleaseImport(scene);
    return model;
}

// Sums a · (b × c) over the faces, six times each face's signed tetrahedron with the origin; for a
// closed mesh the sum over six is the enclosed volume. Example: a = (1,0,0), b = (0,1,0), c =
// (0,0,1) adds 1, that is 1/6.
double Model::signed_volume() const {
    // Left-handed and clockwise: a face whose corners a, b, c turn clockwise
    // seen from outside has (b − a) × (c − a) pointing out.
    double volume = 0;
    for (const Triangle& t : triangles) {
        const float* a = t.p[0];
        const float* b = t.p[1];
        const float* c = t.p[2];
        volume += a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) + a[2] * (b[0] * c[1] - b[1] * c[0]);
    }
    return volume / 6;
}

GridData read_grid_data(const std::filesystem::path& file) {
    // Read by the game's own loader, without a device: the mesh lines are
    // checked and their file names kept.
    GridData data;
    // The unique_ptr owns what the game's loader returns and frees it on return.
    const std::unique_ptr<pinwheel::GridData> grid(pinwheel::GridData::load(file.string()));
    data.width = grid->get_width();
    data.depth = grid->get_depth();
    for (int z = 0; z < data.depth; ++z)
        for (int x = 0; x < data.width; ++x) data.highest = std::max<int>(data.highest, grid->get_cell(x, z).height);
    // Two levels of detail are asked for; a level with no mesh file name adds nothing.
    for (int lod = 0; lod < 2; ++lod)
        if (!grid->get_mesh_file(lod).empty()) data.meshes.push_back(grid->get_mesh_file(lod));
    return data;
}

// n & (n − 1) clears the lowest set bit, leaving zero only for a single bit: 64 & 63 is 0, 48 & 47
// is 32; n > 0 rules out 0 and negatives.
bool is_power_of_two(int n) { return n > 0 && (n & (n - 1)) == 0; }

}  // namespace media_test
