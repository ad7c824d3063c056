// CPU cost of the drawing calls scenes make every frame: one mesh draw
// (SetMatrix, CommitChanges, DrawSubset through Direct3D9Mesh::render) and
// sprites. Needs a display (run under xvfb-run with LIBGL_ALWAYS_SOFTWARE=1
// to compare with the numbers of other runs on the same machine).

#include <benchmark/benchmark.h>
#include <stb_image_write.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "graphics/Direct3D9.h"
#include "graphics/Direct3D9Mesh.h"
#include "graphics/Direct3D9TextureManager.h"

namespace {

// The cube as a text .x model: eight corners from -1 to 1, twelve triangles, and one white
// material whose texture names box.png, the picture the Scene writes beside the model.
const char* const box_mesh = R"(xof 0303txt 0032
Mesh Box {
  8;
  -1.0;-1.0;-1.0;, 1.0;-1.0;-1.0;, -1.0;1.0;-1.0;, 1.0;1.0;-1.0;,
  -1.0;-1.0;1.0;, 1.0;-1.0;1.0;, -1.0;1.0;1.0;, 1.0;1.0;1.0;;
  12;
  3;0,2,1;, 3;1,2,3;, 3;4,5,6;, 3;5,7,6;, 3;0,1,4;, 3;1,5,4;,
  3;2,6,3;, 3;3,6,7;, 3;0,4,2;, 3;2,4,6;, 3;1,3,5;, 3;3,7,5;;
  MeshMaterialList { 1; 12; 0,0,0,0,0,0,0,0,0,0,0,0;;
    Material { 1.0;1.0;1.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; TextureFilename { "box.png"; } } }
  MeshTextureCoords { 8; 0.0;0.0;, 1.0;0.0;, 0.0;1.0;, 1.0;1.0;, 0.0;0.0;, 1.0;0.0;, 0.0;1.0;, 1.0;1.0;; }
}
)";

// A folder with the font, the effect, a model and a picture, and the device on a hidden window.
class Scene {
public:
    Scene() {
        namespace fs = std::filesystem;
        // The folder is named after the process id, so runs of the benchmark at the same time each
        // get their own folder.
        folder_ = fs::temp_directory_path() / ("pinwheel-bench-" + std::to_string(getpid()));
        fs::create_directories(folder_ / "media/font");
        fs::create_directories(folder_ / "media/shader");
        fs::create_directories(folder_ / "media/model");
        fs::copy_file("/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf", folder_ / "media/font/uzura.ttf");
        fs::copy_file(fs::path(PINWHEEL_SOURCE_DIR) / "media/shader/pinwheel.fx", folder_ / "media/shader/pinwheel.fx");
        std::ofstream(folder_ / "media/model/box.x") << box_mesh;
        // A 64 × 64 picture with every byte 200, so a grey square with alpha 200; each row is 64 ×
        // 4 = 256 bytes.
        std::vector<unsigned char> pixels(64 * 64 * 4, 200);
        stbi_write_png((folder_ / "media/model/box.png").c_str(), 64, 64, 4, pixels.data(), 64 * 4);
        // The effect, model and picture below are loaded by relative paths, so the working folder
        // must change first. The old one is kept for the destructor.
        previous_ = fs::current_path();
        fs::current_path(folder_);

        WNDCLASSEXA window_class{};
        window_class.cbSize = sizeof window_class;
        window_class.lpfnWndProc = DefWindowProcA;
        window_class.lpszClassName = "pinwheel_bench";
        RegisterClassExA(&window_class);
        HWND window = CreateWindowExA(0, "pinwheel_bench", "bench", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr,
                                      nullptr, nullptr);
        // With no window, no device is made. direct_3d_ stays null, and scene() then returns
        // nullptr, so the benchmarks skip.
        if (!window) return;
        direct_3d_ = std::make_unique<Direct3D9>(window, 640, 480, false, "x8r8g8b8", "d24x8", 0, 0);
        direct_3d_->load_effect("media/shader/pinwheel.fx");
        mesh_ = std::make_unique<Direct3D9Mesh>(direct_3d_.get());
        mesh_->load("media/model/box.x");
        texture_ = direct_3d_->get_texture_manager()->load("box", "media/model/box.png");
    }

    // The mesh goes before the device it was made on. The working folder is restored before the
    // temporary folder is removed.
    ~Scene() {
        mesh_.reset();
        direct_3d_.reset();
        std::filesystem::current_path(previous_);
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }

    Direct3D9* direct_3d() const { return direct_3d_.get(); }
    Direct3D9Mesh* mesh() const { return mesh_.get(); }
    IDirect3DTexture9* texture() const { return texture_; }

private:
    std::filesystem::path folder_;
    std::filesystem::path previous_;
    std::unique_ptr<Direct3D9> direct_3d_;
    std::unique_ptr<Direct3D9Mesh> mesh_;
    IDirect3DTexture9* texture_ = nullptr;
};

// Made on first use and taken down (with its folder) when the program ends.
Scene* scene() {
    // One scene is shared by both benchmarks and destroyed when the program ends.
    static std::unique_ptr<Scene> shared;
    if (!shared) {
        const char* display = std::getenv("DISPLAY");
        // Without a display nothing is stored, so each call checks DISPLAY again.
        if (!display || !*display) return nullptr;
        shared = std::make_unique<Scene>();
    }
    // A Scene whose window failed stays stored, so later calls return nullptr without trying
    // again.
    return shared->direct_3d() ? shared.get() : nullptr;
}

void BM_MeshDraw(benchmark::State& state) {
    Scene* s = scene();
    if (!s) {
        state.SkipWithError("no display");
        return;
    }
    // The scene, technique and pass begin once outside the loop, so each iteration times only the
    // matrix, CommitChanges and the mesh's draw.
    IDirect3DDevice9* device = s->direct_3d()->get_device();
    ID3DXEffect* effect = s->direct_3d()->get_effect();
    device->BeginScene();
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    effect->SetTechnique(effect->GetTechniqueByName("technique_0"));
    effect->Begin(nullptr, 0);
    effect->BeginPass(0);
    D3DXMATRIX view_projection, world, world_view_projection;
    // The projection alone stands for view and projection, with the camera at the origin: 1 radian
    // of view, 4:3 like 640 × 480, and depths 0.05 to 4000. The box at z = 10 lies inside.
    D3DXMatrixPerspectiveFovLH(&view_projection, 1.0f, 4.0f / 3.0f, 0.05f, 4000.0f);
    float x = 0;
    for (auto _ : state) {
        D3DXMatrixTranslation(&world, x, 0, 10);
        // The box moves 0.01 a frame so the matrix differs each draw. Past 5 (5.00 to 5.01) it
        // jumps back to -5.
        x = x > 5 ? -5 : x + 0.01f;
        world_view_projection = world * view_projection;
        effect->SetMatrix("WorldViewProjection", &world_view_projection);
        // Changing a parameter inside a pass needs CommitChanges before the draw uses it.
        effect->CommitChanges();
        s->mesh()->render();
    }
    effect->EndPass();
    effect->End();
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
}
BENCHMARK(BM_MeshDraw);

// One image with its own Begin and End, and a hundred in one batch.
void BM_SpriteDraw(benchmark::State& state) {
    Scene* s = scene();
    if (!s) {
        state.SkipWithError("no display");
        return;
    }
    IDirect3DDevice9* device = s->direct_3d()->get_device();
    ID3DXSprite* sprite = s->direct_3d()->get_sprite();
    const int per_batch = static_cast<int>(state.range(0));
    // The top-left 32 × 32 of the 64 × 64 picture, centred on its place by the 16, 16 centre.
    const RECT source{0, 0, 32, 32};
    const D3DXVECTOR3 center(16, 16, 0);
    D3DXMATRIX place;
    device->BeginScene();
    for (auto _ : state) {
        sprite->Begin(D3DXSPRITE_ALPHABLEND);
        for (int i = 0; i < per_batch; ++i) {
            // Each sprite of a batch sits one pixel right of the last: with 100, x runs from 100
            // to 199.
            D3DXMatrixTranslation(&place, static_cast<float>(100 + i), 100, 0);
            sprite->SetTransform(&place);
            sprite->Draw(s->texture(), &source, &center, nullptr, 0x99FFFFFF);
        }
        sprite->End();
    }
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
    // Items are sprites, so the per-item rate compares one sprite a batch with a hundred.
    state.SetItemsProcessed(state.iterations() * per_batch);
}
BENCHMARK(BM_SpriteDraw)->Arg(1)->Arg(100);

}  // namespace
