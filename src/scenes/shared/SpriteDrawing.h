#pragma once

// Small helpers the front-end scenes draw their 2-D layers with: the device's
// one sprite, a source rectangle in texture pixels, its centre point and a
// D3DX transform (row vectors: scale first, then move).

#include "base/Exception.h"
#include "platform/d3dx9.h"

namespace pinwheel {

// Throws the module's failure for a failed device, sprite or effect call.
inline void check(HRESULT result, const char* file, int line) {
    if (FAILED(result)) throw common::exception<long>(file, line, result);
}

// Uniform scale by `scale`, then a move to (x, y).
inline D3DXMATRIX scale_and_move(float scale, float x, float y) {
    D3DXMATRIX scaling;
    D3DXMATRIX translation;
    D3DXMatrixScaling(&scaling, scale, scale, 1.0f);
    D3DXMatrixTranslation(&translation, x, y, 0.0f);
    return scaling * translation;
}

// Scale by sx across and sy down, then a move to (x, y).
inline D3DXMATRIX stretch_and_move(float sx, float sy, float x, float y) {
    D3DXMATRIX scaling;
    D3DXMATRIX translation;
    D3DXMatrixScaling(&scaling, sx, sy, 1.0f);
    D3DXMatrixTranslation(&translation, x, y, 0.0f);
    return scaling * translation;
}

// Draws `source` of `texture` so that the point (center_x, center_y) of the
// source lands on the transform's origin.
inline void draw_layer(ID3DXSprite* sprite, IDirect3DTexture9* texture, const RECT& source, float center_x,
                       float center_y, const D3DXMATRIX& transform, D3DCOLOR color) {
    const D3DXVECTOR3 center(center_x, center_y, 0.0f);
    sprite->SetTransform(&transform);
    sprite->Draw(texture, &source, &center, nullptr, color);
}

// The same with the centre at half the source's size.
inline void draw_layer_centred(ID3DXSprite* sprite, IDirect3DTexture9* texture, const RECT& source,
                               const D3DXMATRIX& transform, D3DCOLOR color) {
    draw_layer(sprite, texture, source, (source.right - source.left) / 2.0f, (source.bottom - source.top) / 2.0f,
               transform, color);
}

// Puts the sprite transform back to identity: it outlives the frame, and
// whoever draws next (another scene) may place its images by position alone.
inline void reset_sprite_transform(ID3DXSprite* sprite) {
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    sprite->SetTransform(&identity);
}

inline RECT moved_right(const RECT& rect, int dx) {
    return RECT{rect.left + dx, rect.top, rect.right + dx, rect.bottom};
}

}  // namespace pinwheel
