/*
 * Draws each palette model once into its own square render-target texture and keeps it by model
 * path, so later asks for the same path return the stored texture. A path whose model fails to
 * load or draw is stored as null, so it is neither retried nor logged again until release empties
 * the map. The draw switches the device to the picture's texture and a depth surface shared by
 * every picture, renders the mesh from a view fitted to its bounds, and then puts back the
 * screen's target, depth surface and the effect's ambient colour. Call release before the device
 * goes, since all these surfaces live in the default pool.
 */
#include "scenes/editor/PalettePictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <memory>

#include "base/Exception.h"
#include "graphics/Direct3D9.h"
#include "graphics/Direct3D9Mesh.h"

namespace pinwheel {

namespace {

// The view's narrow angle keeps the picture close to a drawing: little
// perspective, the model's whole box inside the square.
constexpr float field_of_view = 0.5f;  // radians

}  // namespace

// A side below 8 is raised to 8; the shared depth surface is made later, on the first draw.
PalettePictures::PalettePictures(Direct3D9* direct_3d, int side, D3DCOLOR ground)
    : direct_3d_(direct_3d), side_(std::max(8, side)), ground_(ground) {}

PalettePictures::~PalettePictures() { release(); }

// After this the next ask for any path draws it again, and the next draw makes a new depth
// surface.
void PalettePictures::release() {
    for (auto& [path, texture] : pictures_)
        if (texture) texture->Release();
    pictures_.clear();
    if (depth_) depth_->Release();
    depth_ = nullptr;
}

// A null result is stored too, so drawn_count also counts the models that failed.
IDirect3DTexture9* PalettePictures::picture(const std::string& model_path) {
    const auto found = pictures_.find(model_path);
    if (found != pictures_.end()) return found->second;
    IDirect3DTexture9* drawn = draw(model_path);
    pictures_[model_path] = drawn;
    return drawn;
}

// Returns a texture the caller's map owns, or null; each surface taken from the device holds a
// reference and is released before returning, whether the draw worked or not.
IDirect3DTexture9* PalettePictures::draw(const std::string& model_path) {
    IDirect3DDevice9* device = direct_3d_->get_device();
    Direct3D9Mesh mesh(direct_3d_);
    try {
        mesh.load(model_path.c_str());
    } catch (const common::exception<std::string>& failure) {
        std::fprintf(stderr, "pinwheel: editor: no picture of %s: %s\n", model_path.c_str(), failure.value_.c_str());
        return nullptr;
    } catch (const common::exception<long>& failure) {
        std::fprintf(stderr, "pinwheel: editor: no picture of %s: failure %ld\n", model_path.c_str(), failure.value_);
        return nullptr;
    }

    // The picture uses the back buffer's format and the automatic depth format, the same as the
    // screen.
    const D3DPRESENT_PARAMETERS& parameters = direct_3d_->get_present_parameters();
    const UINT side = static_cast<UINT>(side_);
    IDirect3DTexture9* texture = nullptr;
    IDirect3DSurface9* target = nullptr;
    IDirect3DSurface9* screen = nullptr;
    IDirect3DSurface9* screen_depth = nullptr;
    HRESULT result = device->CreateTexture(side, side, 1, D3DUSAGE_RENDERTARGET, parameters.BackBufferFormat,
                                           D3DPOOL_DEFAULT, &texture, nullptr);
    if (SUCCEEDED(result)) result = texture->GetSurfaceLevel(0, &target);
    // The depth surface is made once, at the picture's side, and reused by every later picture
    // until release.
    if (SUCCEEDED(result) && !depth_) {
        result = device->CreateDepthStencilSurface(side, side, parameters.AutoDepthStencilFormat, D3DMULTISAMPLE_NONE,
                                                   0, TRUE, &depth_, nullptr);
    }
    // If fetching the screen's target or depth surface fails, nothing is switched, so the screen
    // stays as it was.
    if (SUCCEEDED(result)) result = device->GetRenderTarget(0, &screen);
    if (SUCCEEDED(result)) result = device->GetDepthStencilSurface(&screen_depth);
    if (SUCCEEDED(result)) {
        // A three-quarter view from the front left and above, far enough that
        // the sphere around the model's box fills the square.
        BoundingBox bounds = mesh.get_bounds();
        // What a piece has under the ground (walls down into it) is never seen in play: only what stands above is fitted.
        if (bounds.max.y > 0.0f) bounds.min.y = std::max(bounds.min.y, 0.0f);
        // Example: bounds (-1, 0, -1) to (1, 2, 1) give centre (0, 1, 0), half sizes 1, 1, 1 and
        // radius √3 ≈ 1.73.
        const float cx = (bounds.min.x + bounds.max.x) / 2, cy = (bounds.min.y + bounds.max.y) / 2,
                    cz = (bounds.min.z + bounds.max.z) / 2;
        const float hx = (bounds.max.x - bounds.min.x) / 2, hy = (bounds.max.y - bounds.min.y) / 2,
                    hz = (bounds.max.z - bounds.min.z) / 2;
        // The 0.01 floor keeps an empty or flat box from giving a zero distance and a zero-depth
        // projection.
        const float radius = std::max(0.01f, std::sqrt(hx * hx + hy * hy + hz * hz));
        // With the half angle of 0.25, distance ≈ 4.04 × radius, so the sphere just touches the
        // view's edges; radius 1.73 gives about 7.0.
        const float distance = radius / std::sin(field_of_view / 2.0f);
        // Along (-1, 0.9, -1), normalised.
        const float length = std::sqrt(1.0f + 0.81f + 1.0f);
        const D3DXVECTOR3 centre(cx, cy, cz);
        // For distance 7.0 and length ≈ 1.68, the eye sits about 4.18 left, 3.76 up and 4.18 in
        // front of the centre.
        const D3DXVECTOR3 eye(cx - distance / length, cy + 0.9f * distance / length, cz - distance / length);
        const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
        D3DXMATRIX view, projection;
        D3DXMatrixLookAtLH(&view, &eye, &centre, &up);
        // The near plane at a tenth of the distance stays in front of the sphere's near side
        // (distance − radius ≈ 3 × radius), and the far plane lies one radius past its far side.
        D3DXMatrixPerspectiveFovLH(&projection, field_of_view, 1.0f, distance * 0.1f, distance + radius * 2.0f);
        const D3DXMATRIX view_projection = view * projection;

        ID3DXEffect* effect = direct_3d_->get_effect();
        D3DXVECTOR4 ambient_before(1.0f, 1.0f, 1.0f, 1.0f);
        // If the read fails, the white default is what is restored afterwards.
        effect->GetVector("ambient_color", &ambient_before);
        const D3DXVECTOR4 white(1.0f, 1.0f, 1.0f, 1.0f), nothing(0.0f, 0.0f, 0.0f, 0.0f);
        device->SetRenderTarget(0, target);
        device->SetDepthStencilSurface(depth_);
        result = device->BeginScene();
        if (SUCCEEDED(result)) {
            device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, ground_, 1.0f, 0);
            // Lit as the play lights a piece of a stage in white light, without fog.
            effect->SetTechnique(effect->GetTechniqueByName("technique_0"));
            effect->SetFloat("brightness", 0.0f);
            effect->SetVector("ambient_color", &white);
            effect->SetVector("object_color", &white);
            effect->SetVector("add_color", &nothing);
            UINT passes = 0;
            effect->Begin(&passes, 0);
            effect->BeginPass(0);
            device->SetRenderState(D3DRS_ZENABLE, TRUE);
            device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
            device->SetRenderState(D3DRS_FOGENABLE, FALSE);
            effect->SetMatrix("WorldViewProjection", &view_projection);
            effect->CommitChanges();
            try {
                mesh.render();
            } catch (const common::exception<long>& failure) {
                // Keeps the failure so that the pass and scene are still closed and the screen's
                // targets restored before the texture is discarded below.
                result = failure.value_;
            }
            effect->EndPass();
            effect->End();
            // Puts back the scene's own ambient colour so a picture drawn during play leaves the
            // stage's lighting as it was.
            effect->SetVector("ambient_color", &ambient_before);
            device->EndScene();
        }
        device->SetRenderTarget(0, screen);
        device->SetDepthStencilSurface(screen_depth);
    }
    // Surfaces never obtained are still null and are skipped.
    for (IUnknown* made : std::initializer_list<IUnknown*>{screen_depth, screen, target})
        if (made) made->Release();
    // Any failure from creating the texture through rendering lands here; the texture's only
    // reference is dropped.
    if (FAILED(result)) {
        std::fprintf(stderr, "pinwheel: editor: the picture of %s could not be drawn\n", model_path.c_str());
        if (texture) texture->Release();
        return nullptr;
    }
    return texture;
}

}  // namespace pinwheel
