/*
 * Turns a .x model into a flat list of coloured, optionally textured triangles for the software
 * renderers, converting Assimp's right-handed output back to the file's left-handed layout. Each
 * mesh's material supplies a diffuse colour, an opacity folded into alpha, and at most one diffuse
 * picture. load_texture decodes each picture path to RGBA once and keeps it in a map for the whole
 * run, so triangles can hold plain pointers to it. Texture::sample then fetches the nearest texel
 * with wrap-around.
 */
#include "ModelFile.h"

#include <cmath>
#include <iostream>
#include <map>
#include <stdexcept>

#include <assimp/cimport.h>
#include <assimp/scene.h>
#include <stb_image.h>

namespace media {

Color Texture::sample(float u, float v) const {
    // Floor comes before the modulo, and C++ % keeps the sign: u = -0.25 with width 8 gives -2, -2
    // % 8 = -2, corrected to texel 6 below.
    int x = static_cast<int>(std::floor(u * width)) % width, y = static_cast<int>(std::floor(v * height)) % height;
    if (x < 0) x += width;
    if (y < 0) y += height;
    // Four bytes per texel, rows packed one after another, so texel (x, y) starts at (y * width +
    // x) * 4.
    const unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

namespace {
// Keyed by the path string; std::map nodes never move on insert, so pointers returned earlier stay
// valid for the run.
std::map<std::string, Texture> textures;
}  // namespace

const Texture* load_texture(const std::filesystem::path& path) {
    auto found = textures.find(path.string());
    if (found != textures.end()) return &found->second;
    Texture t;
    int channels;
    // Asking for 4 channels makes stb_image expand grey or RGB files to RGBA, so sample can always
    // read four bytes.
    unsigned char* data = stbi_load(path.string().c_str(), &t.width, &t.height, &channels, 4);
    if (!data) {
        std::cerr << "missing texture " << path << "\n";
        // A failed load is not stored, so each later request for the same path tries again and
        // warns again.
        return nullptr;
    }
    t.rgba.assign(data, data + static_cast<size_t>(t.width) * t.height * 4);
    stbi_image_free(data);
    return &(textures[path.string()] = std::move(t));
}

std::vector<Triangle> load_model(const std::filesystem::path& path, const std::string& sky) {
    // No post-processing: the file's own left-handed data and winding, as the game reads them.
    const aiScene* scene = aiImportFile(path.string().c_str(), 0);
    // Assimp signals failure with a null scene; its last error string goes into the message.
    if (!scene) throw std::runtime_error(std::string("cannot load ") + path.string() + ": " + aiGetErrorString());
    std::vector<Triangle> out;
    for (unsigned mi = 0; mi < scene->mNumMeshes; ++mi) {
        const aiMesh* mesh = scene->mMeshes[mi];
        const aiMaterial* material = scene->mMaterials[mesh->mMaterialIndex];
        aiColor4D diffuse(1, 1, 1, 1);
        aiGetMaterialColor(material, AI_MATKEY_COLOR_DIFFUSE, &diffuse);
        float opacity = 1;
        aiGetMaterialFloat(material, AI_MATKEY_OPACITY, &opacity);
        aiString file;
        const Texture* texture = nullptr;
        // Only the first diffuse texture is used; without one the pointer stays null and the faces
        // draw in flat colour.
        if (aiGetMaterialTexture(material, aiTextureType_DIFFUSE, 0, &file) == AI_SUCCESS) {
            std::string name = file.C_Str();
            // With a sky given, a bare name such as top becomes sky-top.png beside the model;
            // otherwise the material's file name is used as is.
            if (!sky.empty()) name = sky + "-" + name + ".png";
            texture = load_texture(path.parent_path() / name);
        }
        for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
            const aiFace& face = mesh->mFaces[f];
            // No triangulation was requested, so points, lines and larger polygons are skipped.
            if (face.mNumIndices != 3) continue;
            Triangle t{};
            // Assimp hands .x data over right-handed: z negated and the
            // winding reversed. Undo both to see the file as the game does.
            for (int k = 0; k < 3; ++k) {
                // Reading indices 2, 1, 0 reverses the winding; u and v stay zero when the mesh
                // has no first UV channel, since t was value-initialised.
                const unsigned index = face.mIndices[2 - k];
                const aiVector3D& p = mesh->mVertices[index];
                t.p[k] = {p.x, p.y, -p.z};
                if (mesh->HasTextureCoords(0)) {
                    t.u[k] = mesh->mTextureCoords[0][index].x;
                    t.v[k] = 1 - mesh->mTextureCoords[0][index].y;  // Assimp turns v upside down too
                }
            }
            // Opacity scales the diffuse alpha, which raster later uses as the blend factor.
            t.color = {diffuse.r, diffuse.g, diffuse.b, diffuse.a * opacity};
            t.texture = texture;
            out.push_back(t);
        }
    }
    aiReleaseImport(scene);
    return out;
}

}  // namespace media
