// The D3DX sprite: textured rectangles in pixels, collected between Begin and
// End and drawn in one go with their own program and states, as D3DX does.

#include "platform/d3d9/overlay.h"

namespace platform::d3d9 {
namespace {

// Draw turns each rectangle into four finished corners and queues them in batch_. Flush and End
// hand that queue to batch_.flush, with blending chosen by the flags given to Begin.
class Sprite final : public RefCounted<ID3DXSprite> {
public:
    // The identity transform leaves the sprites in plain pixels until SetTransform is called.
    explicit Sprite(Device* device) : device_(device), batch_(device) { D3DXMatrixIdentity(&transform_); }

    HRESULT SetTransform(const D3DXMATRIX* transform) override {
        if (!transform) return D3DERR_INVALIDCALL;
        // Draw applies the transform when it queues a sprite, so a new matrix changes only sprites
        // drawn after this call.
        transform_ = *transform;
        return D3D_OK;
    }

    HRESULT GetTransform(D3DXMATRIX* transform) override {
        if (!transform) return D3DERR_INVALIDCALL;
        *transform = transform_;
        return D3D_OK;
    }

    HRESULT Begin(DWORD flags) override {
        // Begin cannot nest: a second Begin before End is refused.
        if (began_) return D3DERR_INVALIDCALL;
        began_ = true;
        flags_ = flags;
        return D3D_OK;
    }

    HRESULT Draw(IDirect3DTexture9* texture, const RECT* source, const D3DXVECTOR3* center,
                 const D3DXVECTOR3* position, D3DCOLOR color) override {
        if (!began_ || !texture) return D3DERR_INVALIDCALL;
        auto* gl_texture = static_cast<Texture*>(texture);
        float texture_width = static_cast<float>(gl_texture->width());
        float texture_height = static_cast<float>(gl_texture->height());
        // With no source rectangle the whole texture is drawn, so a 256 × 128 texture gives {0, 0,
        // 256, 128} and u, v from 0 to 1.
        RECT rect = source ? *source : RECT{0, 0, static_cast<LONG>(texture_width), static_cast<LONG>(texture_height)};
        float cx = center ? center->x : 0, cy = center ? center->y : 0, cz = center ? center->z : 0;
        float px = position ? position->x : 0, py = position ? position->y : 0, pz = position ? position->z : 0;
        float width = static_cast<float>(rect.right - rect.left);
        float height = static_cast<float>(rect.bottom - rect.top);
        // Texture coordinates are the rectangle's edges over the texture's size: a left edge of 64
        // on a 256-wide texture gives u0 = 0.25.
        float u0 = rect.left / texture_width, u1 = rect.right / texture_width;
        float v0 = rect.top / texture_height, v1 = rect.bottom / texture_height;
        // Each row holds x, y, u, v for the top-left, top-right, bottom-left and bottom-right
        // corners, in that order.
        const float local[4][4] = {{0, 0, u0, v0}, {width, 0, u1, v0}, {0, height, u0, v1}, {width, height, u1, v1}};
        OverlayBatch::Corner corners[4];
        for (int i = 0; i < 4; ++i) {
            // The center is subtracted and the position added, so center (8, 8) at position (100,
            // 50) puts the top-left corner at (92, 42). The point then goes through the matrix as
            // a row vector, p · M, with no divide by w.
            float x = local[i][0] - cx + px, y = local[i][1] - cy + py, z = pz - cz;
            const auto& m = transform_.m;
            corners[i] = OverlayBatch::Corner{x * m[0][0] + y * m[1][0] + z * m[2][0] + m[3][0],
                                              x * m[0][1] + y * m[1][1] + z * m[2][1] + m[3][1],
                                              x * m[0][2] + y * m[1][2] + z * m[2][2] + m[3][2], local[i][2],
                                              local[i][3]};
        }
        batch_.add(gl_texture->id(), corners, color);
        return D3D_OK;
    }

    HRESULT Flush() override {
        if (!began_) return D3DERR_INVALIDCALL;
        // Flush draws what is queued but keeps the sprite begun, so Draw still works afterwards.
        batch_.flush((flags_ & D3DXSPRITE_ALPHABLEND) != 0);
        return D3D_OK;
    }

    HRESULT End() override {
        if (!began_) return D3DERR_INVALIDCALL;
        batch_.flush((flags_ & D3DXSPRITE_ALPHABLEND) != 0);
        // began_ is cleared only after the flush, so the next Begin is accepted.
        began_ = false;
        return D3D_OK;
    }

    HRESULT OnLostDevice() override { return D3D_OK; }
    HRESULT OnResetDevice() override { return D3D_OK; }

private:
    Device* device_;
    OverlayBatch batch_;
    D3DXMATRIX transform_;
    bool began_ = false;
    DWORD flags_ = 0;
};

}  // namespace
}  // namespace platform::d3d9

HRESULT WINAPI D3DXCreateSprite(IDirect3DDevice9* device, ID3DXSprite** sprite) {
    if (!device || !sprite) return D3DERR_INVALIDCALL;
    *sprite = new platform::d3d9::Sprite(static_cast<platform::d3d9::Device*>(device));
    return D3D_OK;
}
