// The game's .x reader: what it makes of a small model, and that damaged
// models are refused with a reason instead of being read past their ends.
#include <gtest/gtest.h>

#include <string>

#include "platform/d3d9/x_file.h"

namespace graphics_test {
namespace {

using platform::d3d9::read_x_file;
using platform::d3d9::XModel;

// Two frames, the inner one moved by (10, 0, 0) and the outer one scaled by
// 2: a quad (one face of four corners) and a triangle, with normals,
// texture coordinates, two materials (one referred to by name, one with a
// texture) and the pieces of a real file the reader passes over.
const std::string model = R"(xof 0303txt 0032
template Unused {
 <3D82AB43-62DA-11cf-AB39-0020AF71E433>
 DWORD nothing;
}
Header { 1; 0; 1; }
Material Red {
 1.0;0.0;0.0;1.0;; 5.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;;
}
Frame Outer {
 FrameTransformMatrix { 2,0,0,0, 0,2,0,0, 0,0,2,0, 0,0,0,1;; }
 Frame Inner {
  FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 10,0,0,1;; }
  Mesh Shape {
   5;
   0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;, 0;0;1;;
   2;
   4;0,1,2,3;,
   3;0,3,4;;
   MeshNormals {
    2;
    0;0;-1;, -1;0;0;;
    2;
    4;0,0,0,0;,
    3;1,1,1;;
   }
   MeshTextureCoords {
    5;
    0;0;, 1;0;, 1;1;, 0;1;, 0.5;0.25;;
   }
   MeshMaterialList {
    2;
    2;
    1,
    0;;
    { Red }
    Material {
     0.0;0.0;1.0;0.5;; 8.0; 0.1;0.2;0.3;; 0.4;0.5;0.6;;
     TextureFilename { "sub\\blue.png"; }
    }
   }
   VertexDuplicationIndices { 5; 5; 0,1,2,3,4;; }
  }
 }
}
AnimationSet Walk { Animation { { Shape } } }
)";

// Checks what the reader makes of the model above: materials, subsets, and the vertices after both
// frame transforms.
TEST(XFile, ReadsFramesMeshesNormalsCoordinatesAndMaterials) {
    XModel read;
    std::string error;
    // read_x_file fills read and returns true, or returns false with a reason in error. The reason
    // is streamed so a failure here shows why the file was refused.
    ASSERT_TRUE(read_x_file(model, read, error)) << error;

    // The material list refers first to Red by name and then to the inline blue material, which
    // gives this order. The blue material's texture name makes it index 1.
    ASSERT_EQ(read.materials.size(), 2u);
    EXPECT_EQ(read.materials[0].material.Diffuse.r, 1.0f);
    EXPECT_EQ(read.materials[0].material.Power, 5.0f);
    EXPECT_EQ(read.materials[0].texture, "");
    EXPECT_EQ(read.materials[1].material.Diffuse.b, 1.0f);
    EXPECT_EQ(read.materials[1].material.Diffuse.a, 0.5f);
    EXPECT_EQ(read.materials[1].material.Emissive.g, 0.5f);
    // The C++ literal holds two backslashes, the same as the text inside the raw model string, so
    // the reader keeps the escape as written rather than undoing it.
    EXPECT_EQ(read.materials[1].texture, "sub\\\\blue.png");  // as the file writes it

    // Subset 0 is the triangle (material 0), subset 1 the quad as a fan of two.
    ASSERT_EQ(read.subsets.size(), 2u);
    EXPECT_EQ(read.subsets[0].face_start, 0u);
    EXPECT_EQ(read.subsets[0].face_count, 1u);
    EXPECT_EQ(read.subsets[1].face_start, 1u);
    EXPECT_EQ(read.subsets[1].face_count, 2u);
    // Each triangle corner becomes its own vertex, so 3 triangles give 9 vertices, and the indices
    // simply count 0 to 8.
    ASSERT_EQ(read.vertices.size(), 9u);
    ASSERT_EQ(read.indices.size(), 9u);
    for (std::uint32_t i = 0; i < 9; ++i) EXPECT_EQ(read.indices[i], i);

    struct Expected {
        float x, y, z, nx, ny, nz, u, v;
    };
    // Positions through Inner then Outer: (p + (10, 0, 0)) · 2.
    const Expected expected[9] = {
        {20, 0, 0, -1, 0, 0, 0, 0},  {20, 2, 0, -1, 0, 0, 0, 1},  {20, 0, 2, -1, 0, 0, 0.5f, 0.25f},
        {20, 0, 0, 0, 0, -1, 0, 0},  {22, 0, 0, 0, 0, -1, 1, 0},  {22, 2, 0, 0, 0, -1, 1, 1},
        {20, 0, 0, 0, 0, -1, 0, 0},  {22, 2, 0, 0, 0, -1, 1, 1},  {20, 2, 0, 0, 0, -1, 0, 1},
    };
    // The triangle's corners 0, 3 and 4 come first with normal (−1, 0, 0). For example, (0, 0, 1)
    // + (10, 0, 0) = (10, 0, 1), and doubling gives (20, 0, 2).
    for (int i = 0; i < 9; ++i) {
        const auto& v = read.vertices[i];
        const Expected& e = expected[i];
        EXPECT_EQ(v.position[0], e.x) << i;
        EXPECT_EQ(v.position[1], e.y) << i;
        EXPECT_EQ(v.position[2], e.z) << i;
        // Normals are compared within float tolerance, while positions and coordinates are
        // compared exactly.
        EXPECT_FLOAT_EQ(v.normal[0], e.nx) << i;
        EXPECT_FLOAT_EQ(v.normal[1], e.ny) << i;
        EXPECT_FLOAT_EQ(v.normal[2], e.nz) << i;
        EXPECT_EQ(v.texcoord[0], e.u) << i;
        EXPECT_EQ(v.texcoord[1], e.v) << i;
    }
}

TEST(XFile, AMeshWithoutMaterialsIsOneMidGreySubset) {
    XModel read;
    std::string error;
    // An unnamed mesh with no material list and no frame around it.
    ASSERT_TRUE(read_x_file("xof 0303txt 0032\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }\n", read, error)) << error;
    ASSERT_EQ(read.subsets.size(), 1u);
    EXPECT_EQ(read.subsets[0].face_count, 1u);
    // With no material list, the mesh gets one default material with diffuse grey 0.5 and alpha 1.
    EXPECT_EQ(read.materials[0].material.Diffuse.r, 0.5f);
    EXPECT_EQ(read.materials[0].material.Diffuse.a, 1.0f);
    EXPECT_EQ(read.materials[0].texture, "");
}

// The mantissa alone decides a zero. Unlike "1e99" in the damaged cases, an exponent of ±999 on a
// zero must not be refused as out of range.
TEST(XFile, AZeroIsZeroWhateverItsExponent) {
    XModel read;
    std::string error;
    ASSERT_TRUE(read_x_file("xof 0303txt 0032\nMesh { 3; 0e999;0;0;, 1;0;0;, 0;1;-0.0e-999;; 1; 3;0,1,2;; }\n", read,
                            error))
        << error;
    ASSERT_EQ(read.vertices.size(), 3u);
    EXPECT_EQ(read.vertices[0].position[0], 0.0f);
    // −0.0f compares equal to 0.0f, so this holds whatever sign the reader keeps.
    EXPECT_EQ(read.vertices[2].position[2], 0.0f);
}

// Replaces the first `from` in the model with `to`.
std::string damaged(const std::string& from, const std::string& to) {
    std::string text = model;
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(XFile, DamagedModelsAreRefusedWithAReason) {
    // One hundred "Frame {" openings, none closed, so reading must stop at a depth limit before
    // reaching the end of the text.
    std::string deep = "xof 0303txt 0032\n";
    for (int i = 0; i < 100; ++i) deep += "Frame {\n";
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    // Each reason is a fragment of the expected error, matched with find rather than as the whole
    // message.
    const Case cases[] = {
        {"empty", "", "not a .x file"},
        {"compressed", "xof 0303tzip0032 ......", "compressed"},
        {"no mesh", "xof 0303txt 0032\nHeader { 1; 0; 1; }\n", "no mesh"},
        {"cut short", model.substr(0, model.find("MeshNormals")), "expected"},
        {"face names a missing vertex", damaged("3;0,3,4;;", "3;0,3,5;;"), "vertex the mesh does not have"},
        {"face with two corners", damaged("3;0,3,4;;", "2;0,3;;"), "fewer than three"},
        {"more faces than the file holds", damaged("   2;\n   4;0,1,2,3", "   2000000;\n   4;0,1,2,3"), "count larger than the file"},
        {"normal face names a missing normal", damaged("3;1,1,1;;", "3;1,1,7;;"), "normal the mesh does not have"},
        {"normal face of another size", damaged("3;1,1,1;;", "4;1,1,1,1;;"), "another number of corners"},
        {"fewer normal faces", damaged("    2;\n    4;0,0,0,0;,\n    3;1,1,1;;", "    1;\n    4;0,0,0,0;;"),
         "another number of faces"},
        {"coordinates for fewer vertices", damaged("    5;\n    0;0;, 1;0;, 1;1;, 0;1;, 0.5;0.25;;", "    4;\n    0;0;, 1;0;, 1;1;, 0;1;;"),
         "another number of vertices"},
        {"material index beyond the list", damaged("    1,\n    0;;", "    1,\n    2;;"), "material the list does not have"},
        {"fewer materials than the list says", damaged("    2;\n    2;\n    1,", "    3;\n    2;\n    1,"), "another number of materials"},
        {"material named nowhere", damaged("{ Red }", "{ Green }"), "no material named"},
        {"number that is no number", damaged("1;1;0;,", "1;1e;0;,"), "a number expected"},
        {"number out of range", damaged("1;1;0;,", "1;1e99;0;,"), "out of range"},
        {"texture name without its end", damaged("\"sub\\\\blue.png\";", "\"sub\\\\blue.png;"), "without its end"},
        {"frames nested without end", deep, "nested too deeply"},
    };
    for (const Case& c : cases) {
        XModel read;
        std::string error;
        // Each case must both fail and leave a message containing its reason.
        EXPECT_FALSE(read_x_file(c.text, read, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

}  // namespace
}  // namespace graphics_test
