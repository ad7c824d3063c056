// The models: each one the game or a stage names loads, carries its
// pictures, faces outward and stands where the game draws it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <set>
#include <vector>

#include "MediaFiles.h"
#include "MediaNames.h"

namespace media_test {
namespace {

std::filesystem::path model_file(const std::string& name) { return media_folder() / "model" / (name + ".x"); }

// Every .x file the game can ask for: its own models, the stages' item
// models and the meshes of every grid-data file (random city and stages).
std::set<std::string> every_model_file() {
    std::set<std::string> files;
    for (const std::string& name : game_models) files.insert(name + ".x");
    const References references = stage_and_story_references();
    for (const std::string& name : references.models) files.insert(name + ".x");
    std::set<std::string> pieces(random_city_pieces.begin(), random_city_pieces.end());
    pieces.insert(references.pieces.begin(), references.pieces.end());
    for (const std::string& piece : pieces)
        for (const std::string& mesh : read_grid_data(media_folder() / "object" / piece).meshes) files.insert(mesh);
    return files;
}

TEST(Models, EveryModelLoadsWithItsPictures) {
    for (const std::string& file : every_model_file()) {
        SCOPED_TRACE(file);
        const Model model = load_model(media_folder() / "model" / file);
        ASSERT_TRUE(model.loaded) << model.error << " (make the media with: cmake --build build --target media)";
        EXPECT_FALSE(model.triangles.empty());
        if (file == "sky-box.x") continue;  // its faces are named per sky, below
        for (const std::string& texture : model.textures) {
            if (texture.empty()) continue;
            const Picture picture = load_picture(media_folder() / "model" / texture);
            ASSERT_FALSE(picture.rgba.empty()) << texture;
            // The game never scales a picture: a side that is not a power of
            // two would leave the repeat's edge empty.
            EXPECT_TRUE(is_power_of_two(picture.width) && is_power_of_two(picture.height)) << texture;
        }
    }
}

TEST(Models, SkyBoxNamesBareFacesAndEverySkyHasThem) {
    const Model sky = load_model(model_file("sky-box"));
    ASSERT_TRUE(sky.loaded) << sky.error;
    std::set<std::string> named(sky.textures.begin(), sky.textures.end());
    EXPECT_EQ(named, std::set<std::string>(sky_faces.begin(), sky_faces.end()));

    std::set<std::pair<std::string, std::string>> skies = {{"sky-box-3", "png"}};  // the default sky
    for (const auto& sky_name : stage_and_story_references().skies) skies.insert(sky_name);
    for (int n = 1; n <= 4; ++n) skies.insert({"sky-box-" + std::to_string(n), "png"});
    for (const auto& [name, extension] : skies)
        for (const std::string& face : sky_faces) {
            const std::string file = name + "-" + face + "." + extension;
            const Picture picture = load_picture(media_folder() / "model" / file);
            EXPECT_FALSE(picture.rgba.empty()) << file;
            EXPECT_TRUE(is_power_of_two(picture.width) && picture.width == picture.height) << file;
        }
}

TEST(Models, SolidModelsFaceOutward) {
    // Inside-out models vanish (or show their insides) once back faces are culled.
    for (const std::string name : {"balloon", "rocket", "medal", "poison", "enemy", "enemy-a", "goal", "umbrella",
                                   "building-50", "building-100", "building-200", "house-a", "house-b"}) {
        const Model model = load_model(model_file(name));
        ASSERT_TRUE(model.loaded) << name;
        EXPECT_GT(model.signed_volume(), 0.0) << name;
    }
    // The sky box is seen from inside.
    EXPECT_LT(load_model(model_file("sky-box")).signed_volume(), 0.0);
}

bool covers(const Model& model, float x, float y) {
    for (const Model::Triangle& t : model.triangles) {
        float d[3];
        for (int k = 0; k < 3; ++k) {
            const float* a = t.p[k];
            const float* b = t.p[(k + 1) % 3];
            d[k] = (b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0]);
        }
        if ((d[0] >= 0 && d[1] >= 0 && d[2] >= 0) || (d[0] <= 0 && d[1] <= 0 && d[2] <= 0)) return true;
    }
    return false;
}

TEST(Models, ItemsStandOnTheirFeet) {
    // Items, the goal, the shadow and the enemies are drawn at their
    // position (their feet), at world size.
    struct Case {
        const char* name;
        float tallest;  // no taller than this
    };
    for (const Case c : {Case{"goal", 5.5f}, Case{"shadow", 0.01f}, Case{"balloon", 4.5f}, Case{"umbrella", 2.5f},
                         Case{"medal", 2.2f}, Case{"poison", 2.0f}, Case{"enemy", 1.8f}, Case{"enemy-a", 1.8f}}) {
        const Model model = load_model(model_file(c.name));
        ASSERT_TRUE(model.loaded) << c.name;
        EXPECT_NEAR(model.low[1], 0.0f, 0.02f) << c.name;
        EXPECT_LE(model.high[1], c.tallest) << c.name;
    }
}

TEST(Models, HeldAndOverlayModelsFitTheirViews) {
    // The held rocket is turned onto the view axis: its own +y must start
    // beyond the near plane (0.05) and run along y.
    const Model rocket = load_model(model_file("rocket"));
    EXPECT_GT(rocket.low[1], 0.05f);
    EXPECT_GT(rocket.high[1] - rocket.low[1], 2 * (rocket.high[0] - rocket.low[0]));

    // The aim lies in the view plane, inside the view at depth 65 (scaled by 5).
    const Model aim = load_model(model_file("aim"));
    EXPECT_NEAR(aim.low[2], 0.0f, 1e-4f);
    EXPECT_NEAR(aim.high[2], 0.0f, 1e-4f);
    EXPECT_LT(aim.high[1] * 5, 65 * std::tan(30 * M_PI / 180));

    // The scope: open round view in the middle, dark surround reaching past
    // the sides of the widest window (scaled by 0.9 / aspect).
    const Model scope = load_model(model_file("scope"));
    EXPECT_FALSE(covers(scope, 0.3f, 0.3f));
    EXPECT_FALSE(covers(scope, -0.6f, 0.6f));
    EXPECT_TRUE(covers(scope, 1.2f, 0.0f));
    EXPECT_TRUE(covers(scope, 3.0f, 1.0f));
    EXPECT_GE(scope.high[0], 3.0f);
    EXPECT_LE(scope.low[0], -3.0f);

    // The ground, drawn at the field's centre, reaches past the 1000 × 1000 field.
    const Model ground = load_model(model_file("ground"));
    EXPECT_LE(ground.low[0], -500);
    EXPECT_GE(ground.high[0], 500);
    EXPECT_LE(ground.low[2], -500);
    EXPECT_GE(ground.high[2], 500);

    // The sky box, scaled by 10 round the camera, stays inside the far plane (4000).
    const Model sky = load_model(model_file("sky-box"));
    for (int axis = 0; axis < 3; ++axis) EXPECT_LT(std::max(-sky.low[axis], sky.high[axis]) * 10 * std::sqrt(3.0f), 4000);
}

// Two faces in one plane, facing the same way and overlapping, fight for
// the depth buffer: the picture shows stripes of one through the other that
// crawl as the camera moves (a cornice's top once lay over a roof).
struct PlaneFace {
    std::array<double, 3> normal;  // unit length
    double offset;                 // normal · corner
    std::array<std::array<double, 2>, 3> flat;  // the corners in the plane's two widest axes
};

std::optional<PlaneFace> plane_face(const Model::Triangle& t) {
    std::array<double, 3> a, b, c;
    for (int k = 0; k < 3; ++k) a[k] = t.p[0][k], b[k] = t.p[1][k], c[k] = t.p[2][k];
    std::array<double, 3> n = {(b[1] - a[1]) * (c[2] - a[2]) - (b[2] - a[2]) * (c[1] - a[1]),
                               (b[2] - a[2]) * (c[0] - a[0]) - (b[0] - a[0]) * (c[2] - a[2]),
                               (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])};
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (length < 1e-9) return std::nullopt;  // no area, nothing drawn
    for (double& v : n) v /= length;
    int dropped = 0;
    for (int k = 1; k < 3; ++k)
        if (std::abs(n[k]) > std::abs(n[dropped])) dropped = k;
    const int u = (dropped + 1) % 3, v = (dropped + 2) % 3;
    PlaneFace face{n, n[0] * a[0] + n[1] * a[1] + n[2] * a[2], {}};
    for (int k = 0; k < 3; ++k) face.flat[k] = {t.p[k][u], t.p[k][v]};
    return face;
}

// Whether two flat triangles share more than an edge or a corner: no edge's
// normal separates them by more than a hair (the separating-axis test).
bool overlap(const PlaneFace& x, const PlaneFace& y) {
    constexpr double hair = 1e-5;
    for (const PlaneFace* f : {&x, &y})
        for (int k = 0; k < 3; ++k) {
            const auto& p = f->flat[k];
            const auto& q = f->flat[(k + 1) % 3];
            const double ax = q[1] - p[1], ay = p[0] - q[0];
            double low[2] = {1e300, 1e300}, high[2] = {-1e300, -1e300};
            int which = 0;
            for (const PlaneFace* g : {&x, &y}) {
                for (const auto& corner : g->flat) {
                    const double along = (ax * corner[0] + ay * corner[1]) / std::hypot(ax, ay);
                    low[which] = std::min(low[which], along);
                    high[which] = std::max(high[which], along);
                }
                ++which;
            }
            if (std::min(high[0], high[1]) - std::max(low[0], low[1]) <= hair) return false;
        }
    return true;
}

TEST(Models, NoTwoFacesLieOverEachOther) {
    for (const std::string& file : every_model_file()) {
        // The aim and the scope are flat signs drawn over the picture, where
        // faces laid over each other are part of the shape.
        if (file == "aim.x" || file == "scope.x") continue;
        SCOPED_TRACE(file);
        const Model model = load_model(media_folder() / "model" / file);
        ASSERT_TRUE(model.loaded) << model.error;
        std::vector<PlaneFace> faces;
        for (const Model::Triangle& t : model.triangles)
            if (const auto face = plane_face(t)) faces.push_back(*face);
        // Nearest planes first, so that only neighbours in the order are compared.
        std::sort(faces.begin(), faces.end(), [](const PlaneFace& x, const PlaneFace& y) { return x.offset < y.offset; });
        int fights = 0;
        for (size_t i = 0; i < faces.size(); ++i)
            for (size_t j = i + 1; j < faces.size() && faces[j].offset - faces[i].offset < 1e-5; ++j) {
                const auto& n = faces[i].normal;
                const auto& m = faces[j].normal;
                if (n[0] * m[0] + n[1] * m[1] + n[2] * m[2] < 1 - 1e-6) continue;
                if (overlap(faces[i], faces[j]) && ++fights <= 3)
                    ADD_FAILURE() << "two faces overlap in the plane at " << faces[i].offset << " facing (" << n[0]
                                  << ", " << n[1] << ", " << n[2] << ")";
            }
        EXPECT_EQ(fights, 0);
    }
}

TEST(Models, CityPiecesMatchTheirCells) {
    // Drawn scaled by 10 from the piece's corner: the meshes cover the cells
    // of the grid data and reach the heights the cells give.
    for (const auto& entry : std::filesystem::directory_iterator(media_folder() / "object")) {
        const std::string piece = entry.path().filename().string();
        const GridData grid = read_grid_data(entry.path());
        ASSERT_GE(grid.width, 1) << piece;
        ASSERT_GE(grid.depth, 1) << piece;
        ASSERT_FALSE(grid.meshes.empty()) << piece;
        for (const std::string& mesh : grid.meshes) {
            SCOPED_TRACE(piece + " " + mesh);
            const Model model = load_model(media_folder() / "model" / mesh);
            ASSERT_TRUE(model.loaded) << model.error;
            EXPECT_NEAR(model.low[0], 0.0f, 0.01f);
            EXPECT_NEAR(model.low[2], 0.0f, 0.01f);
            EXPECT_NEAR(model.high[0], grid.width * 0.1f, 0.01f);
            EXPECT_NEAR(model.high[2], grid.depth * 0.1f, 0.01f);
            EXPECT_GE(model.high[1], grid.highest * 0.1f - 0.01f);
        }
    }
}

}  // namespace
}  // namespace media_test
