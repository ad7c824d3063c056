// The game reads .x models with a reader of its own. Every model shipped
// must come out of it as Assimp, which the game used before, hands it over:
// the same vertices, normals, texture coordinates, subsets and materials.
#include <gtest/gtest.h>

#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include "MediaNames.h"
#include "platform/d3d9/x_file.h"

namespace media_test {
namespace {

using platform::d3d9::XModel;

// A model as the game saw it through Assimp: the frames applied, the
// handedness converted back, one subset per material.
XModel through_assimp(const std::filesystem::path& file) {
    // The importer owns the scene, which is released when the importer goes out of scope.
    Assimp::Importer importer;
    // Triangulation makes indices / 3 a face count; the pre-transform bakes the frames into the
    // vertices; the left-handed conversion restores the file's handedness; sorting by primitive
    // type keeps meshes of one kind.
    const aiScene* scene = importer.ReadFile(file.string(), aiProcess_Triangulate | aiProcess_PreTransformVertices |
                                                                aiProcess_ConvertToLeftHanded | aiProcess_SortByPType);
    XModel model;
    // An unreadable file gives an empty model, which the test rejects by its empty indices.
    if (!scene) return model;
    // A scene with no materials still yields one subset.
    const unsigned subsets = std::max(scene->mNumMaterials, 1u);
    // Meshes are gathered subset by subset in material order, so each subset's faces and vertices
    // sit in one contiguous run.
    for (unsigned subset = 0; subset < subsets; ++subset) {
        // face_start and vertex_start are where this subset's run begins; the counts are filled in
        // once its meshes are added.
        XModel::Subset range{static_cast<std::uint32_t>(model.indices.size() / 3), 0,
                             static_cast<std::uint32_t>(model.vertices.size()), 0};
        for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
            const aiMesh* part = scene->mMeshes[m];
            // A material index past the last subset is counted into the last one.
            if (std::min(part->mMaterialIndex, subsets - 1) != subset) continue;
            // Mesh-local indices are shifted by base: after 24 earlier vertices, a mesh's index 0
            // becomes 24.
            const auto base = static_cast<std::uint32_t>(model.vertices.size());
            for (unsigned v = 0; v < part->mNumVertices; ++v) {
                platform::d3d9::XVertex vertex{};
                vertex.position[0] = part->mVertices[v].x;
                vertex.position[1] = part->mVertices[v].y;
                vertex.position[2] = part->mVertices[v].z;
                // A mesh without normals or texture coordinates leaves them zero from the
                // value-initialised vertex.
                if (part->mNormals) {
                    vertex.normal[0] = part->mNormals[v].x;
                    vertex.normal[1] = part->mNormals[v].y;
                    vertex.normal[2] = part->mNormals[v].z;
                }
                if (part->mTextureCoords[0]) {
                    vertex.texcoord[0] = part->mTextureCoords[0][v].x;
                    vertex.texcoord[1] = part->mTextureCoords[0][v].y;
                }
                model.vertices.push_back(vertex);
            }
            for (unsigned f = 0; f < part->mNumFaces; ++f)
                for (unsigned i = 0; i < part->mFaces[f].mNumIndices; ++i)
                    model.indices.push_back(base + part->mFaces[f].mIndices[i]);
        }
        // Example: a run starting at face 10 with 60 indices now gives 60 / 3 − 10 = 10 faces.
        range.face_count = static_cast<std::uint32_t>(model.indices.size() / 3) - range.face_start;
        range.vertex_count = static_cast<std::uint32_t>(model.vertices.size()) - range.vertex_start;
        model.subsets.push_back(range);
    }
    for (unsigned i = 0; i < subsets; ++i) {
        platform::d3d9::XMaterial material;
        // White diffuse stays for a subset with no material or a material without a diffuse
        // colour.
        material.material.Diffuse = {1, 1, 1, 1};
        if (i < scene->mNumMaterials) {
            const aiMaterial* from = scene->mMaterials[i];
            aiColor4D c;
            if (from->Get(AI_MATKEY_COLOR_DIFFUSE, c) == AI_SUCCESS) material.material.Diffuse = {c.r, c.g, c.b, c.a};
            // Ambient is set to black for every material the scene has, whatever the file says.
            material.material.Ambient = {0, 0, 0, 1};
            if (from->Get(AI_MATKEY_COLOR_SPECULAR, c) == AI_SUCCESS) material.material.Specular = {c.r, c.g, c.b, c.a};
            if (from->Get(AI_MATKEY_COLOR_EMISSIVE, c) == AI_SUCCESS) material.material.Emissive = {c.r, c.g, c.b, c.a};
            from->Get(AI_MATKEY_SHININESS, material.material.Power);
            aiString path;
            if (from->GetTexture(aiTextureType_DIFFUSE, 0, &path) == AI_SUCCESS) material.texture = path.C_Str();
        }
        model.materials.push_back(material);
    }
    return model;
}

// Binary mode hands the reader the file's bytes with line endings unchanged.
std::string read_text(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Compares raw bytes, so floats must match bit for bit: 0 and −0 count as different.
bool same_bits(const void* a, const void* b, size_t size) { return std::memcmp(a, b, size) == 0; }

TEST(ModelReader, ReadsEveryShippedModelAsAssimpDid) {
    int models = 0;
    for (const auto& entry : std::filesystem::directory_iterator(media_folder() / "model")) {
        if (entry.path().extension() != ".x") continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++models;
        const XModel expected = through_assimp(entry.path());
        ASSERT_FALSE(expected.indices.empty());
        XModel got;
        std::string error;
        // The game's reader takes the whole text, fills got and explains a failure in error.
        ASSERT_TRUE(platform::d3d9::read_x_file(read_text(entry.path()), got, error)) << error;
        ASSERT_EQ(got.vertices.size(), expected.vertices.size());
        int different = 0;
        // Reporting stops after five differing vertices so one bad model does not flood the
        // output.
        for (size_t v = 0; v < got.vertices.size() && different < 5; ++v) {
            const auto& a = got.vertices[v];
            const auto& b = expected.vertices[v];
            if (!same_bits(a.position, b.position, sizeof a.position) || !same_bits(a.normal, b.normal, sizeof a.normal) ||
                !same_bits(a.texcoord, b.texcoord, sizeof a.texcoord)) {
                ++different;
                ADD_FAILURE() << "vertex " << v << ": " << a.position[0] << " " << a.position[1] << " " << a.position[2]
                              << " / " << a.normal[0] << " " << a.normal[1] << " " << a.normal[2] << " / "
                              << a.texcoord[0] << " " << a.texcoord[1] << "  expected " << b.position[0] << " "
                              << b.position[1] << " " << b.position[2] << " / " << b.normal[0] << " " << b.normal[1]
                              << " " << b.normal[2] << " / " << b.texcoord[0] << " " << b.texcoord[1];
            }
        }
        EXPECT_EQ(got.indices, expected.indices);
        ASSERT_EQ(got.subsets.size(), expected.subsets.size());
        for (size_t s = 0; s < got.subsets.size(); ++s) {
            EXPECT_EQ(got.subsets[s].face_start, expected.subsets[s].face_start) << s;
            EXPECT_EQ(got.subsets[s].face_count, expected.subsets[s].face_count) << s;
            EXPECT_EQ(got.subsets[s].vertex_start, expected.subsets[s].vertex_start) << s;
            EXPECT_EQ(got.subsets[s].vertex_count, expected.subsets[s].vertex_count) << s;
            // Materials are compared byte for byte as whole D3DMATERIAL9 values, by subset index.
            EXPECT_TRUE(same_bits(&got.materials[s].material, &expected.materials[s].material, sizeof(D3DMATERIAL9))) << s;
            EXPECT_EQ(got.materials[s].texture, expected.materials[s].texture) << s;
        }
    }
    // Counting models catches an empty or unmade model folder, where the loop alone would pass.
    EXPECT_GT(models, 0) << "no models: make the media with: cmake --build build --target media";
}

}  // namespace
}  // namespace media_test
