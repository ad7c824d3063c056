// Draws .x models the way the game does (diffuse colour × texture, no lights,
// clockwise front faces, left-handed view) into a PNG, so the media can be
// looked at without the game.
//
//   media-preview OUT.png SIZE CULL SKY MODEL.x YAW PITCH DISTANCE TARGET [MODEL.x YAW …]
//
// Several models are drawn side by side, each in its own square; CULL 1 drops
// back faces as the game's default state does; SKY names the sky whose faces
// a sky-box model's bare face names stand for, or "-"; TARGET is the point
// looked at, "Y" (on the y axis) or "X,Y,Z".
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>


#include "Image.h"
#include "Mesh.h"
#include "ModelFile.h"
#include "Output.h"

using namespace media;

namespace {

void draw(Image& image, std::vector<float>& depth, int ox, int oy, int size, const std::vector<Triangle>& triangles,
          float yaw, float pitch, float distance, Vec3 target, bool cull) {
    const float d2r = static_cast<float>(M_PI / 180);
    const Vec3 forward{std::sin(yaw * d2r) * std::cos(pitch * d2r), -std::sin(pitch * d2r), std::cos(yaw * d2r) * std::cos(pitch * d2r)};
    const Vec3 eye = target - forward * distance;
    const Vec3 right = normalized(cross({0, 1, 0}, forward));
    const Vec3 up = cross(forward, right);
    const float focal = 1.0f / std::tan(30 * d2r);
    auto project = [&](Vec3 p, float& sx, float& sy, float& w) {
        const Vec3 r = p - eye;
        const float x = dot(r, right), y = dot(r, up), z = dot(r, forward);
        w = z;
        sx = ox + size * 0.5f + x / z * focal * size * 0.5f;
        sy = oy + size * 0.5f - y / z * focal * size * 0.5f;
    };
    for (const Triangle& t : triangles) {
        float sx[3], sy[3], w[3];
        bool behind = false;
        for (int k = 0; k < 3; ++k) {
            project(t.p[k], sx[k], sy[k], w[k]);
            if (w[k] < 0.05f) behind = true;
        }
        if (behind) continue;
        const float area = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sx[2] - sx[0]) * (sy[1] - sy[0]);
        // Screen y grows downward, so clockwise on screen is a positive area here.
        if (cull && area <= 0) continue;
        if (area == 0) continue;
        const int x0 = std::max(ox, static_cast<int>(std::floor(std::min({sx[0], sx[1], sx[2]}))));
        const int x1 = std::min(ox + size - 1, static_cast<int>(std::ceil(std::max({sx[0], sx[1], sx[2]}))));
        const int y0 = std::max(oy, static_cast<int>(std::floor(std::min({sy[0], sy[1], sy[2]}))));
        const int y1 = std::min(oy + size - 1, static_cast<int>(std::ceil(std::max({sy[0], sy[1], sy[2]}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float px = x + 0.5f, py = y + 0.5f;
                float b[3];
                b[0] = ((sx[1] - px) * (sy[2] - py) - (sx[2] - px) * (sy[1] - py)) / area;
                b[1] = ((sx[2] - px) * (sy[0] - py) - (sx[0] - px) * (sy[2] - py)) / area;
                b[2] = 1 - b[0] - b[1];
                if (b[0] < 0 || b[1] < 0 || b[2] < 0) continue;
                float inv_w = 0, u = 0, v = 0;
                for (int k = 0; k < 3; ++k) {
                    inv_w += b[k] / w[k];
                    u += b[k] * t.u[k] / w[k];
                    v += b[k] * t.v[k] / w[k];
                }
                const float z = 1 / inv_w;
                float& stored = depth[static_cast<size_t>(y) * image.width() + x];
                if (z >= stored) continue;
                Color c = t.color;
                if (t.texture) {
                    const Color s = t.texture->sample(u * z, v * z);
                    c = {c.r * s.r, c.g * s.g, c.b * s.b, c.a * s.a};
                }
                if (c.a >= 0.99f) stored = z;
                image.blend(x, y, {c.r, c.g, c.b, 1}, c.a);
            }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 10 || (argc - 5) % 5 != 0) {
        std::cerr << "usage: media-preview OUT.png SIZE CULL(0|1) SKY|- MODEL.x YAW PITCH DISTANCE TARGET_Y [MODEL.x …]\n";
        return 3;
    }
    try {
        const int size = std::stoi(argv[2]);
        const bool cull = std::string(argv[3]) == "1";
        const std::string sky = std::string(argv[4]) == "-" ? "" : argv[4];
        const int views = (argc - 5) / 5;
        Image image(size * views, size, rgb(0xDDE6EE));
        std::vector<float> depth(static_cast<size_t>(size) * views * size, 1e30f);
        for (int i = 0; i < views; ++i) {
            char** a = argv + 5 + i * 5;
            std::vector<Triangle> triangles = load_model(a[0], sky);
            // The target is "Y" or "X,Y,Z".
            Vec3 target{0, 0, 0};
            if (std::sscanf(a[4], "%f,%f,%f", &target.x, &target.y, &target.z) != 3) target = {0, std::stof(a[4]), 0};
            draw(image, depth, i * size, 0, size, triangles, std::stof(a[1]), std::stof(a[2]), std::stof(a[3]), target, cull);
        }
        write_output(argv[1], image.png());
    } catch (const std::exception& e) {
        std::cerr << "media-preview: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
