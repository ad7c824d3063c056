// D3DX buffers, texture loading from PNG and JPEG files, and the shader profile names.

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/d3d9/internal.h"
#include "platform/d3d9/picture_file.h"

namespace {

// Holds a zero-filled byte vector of fixed size. The vector is never resized, so the pointer from
// GetBufferPointer stays valid for the buffer's whole life.
class Buffer final : public platform::RefCounted<ID3DXBuffer> {
public:
    explicit Buffer(DWORD size) : bytes_(size) {}
    void* GetBufferPointer() override { return bytes_.data(); }
    DWORD GetBufferSize() override { return static_cast<DWORD>(bytes_.size()); }

private:
    std::vector<std::uint8_t> bytes_;
};

// Gives the smallest power of two at or above `value`: 0 and 1 give 1, 300 gives 512, and 512
// stays 512.
UINT next_power_of_two(UINT value) {
    UINT power = 1;
    while (power < value) power *= 2;
    return power;
}

}  // namespace

// The new buffer comes with the one reference the caller owns. A size of 0 gives an empty buffer.
HRESULT WINAPI D3DXCreateBuffer(DWORD size, ID3DXBuffer** buffer) {
    if (!buffer) return D3DERR_INVALIDCALL;
    *buffer = new Buffer(size);
    return D3D_OK;
}

HRESULT WINAPI D3DXCreateTextureFromFileExA(IDirect3DDevice9* device, LPCSTR file, UINT width, UINT height,
                                            UINT mip_levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                            DWORD filter, DWORD mip_filter, D3DCOLOR color_key,
                                            D3DXIMAGE_INFO* info, PALETTEENTRY* palette,
                                            IDirect3DTexture9** texture) {
    // The output is cleared first, so every failing path after this leaves *texture null.
    if (!device || !file || !texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    std::error_code error;
    std::string path = platform::d3d9::native_path(file);
    // A missing file, or a path naming a directory, is reported as D3DERR_NOTFOUND before any
    // decoding.
    if (!std::filesystem::is_regular_file(path, error)) return D3DERR_NOTFOUND;
    D3DCAPS9 caps{};
    device->GetDeviceCaps(&caps);
    platform::d3d9::DecodedPicture picture;
    // The decoder is given the device's largest texture size; a picture it cannot decode or fit
    // fails with D3DXERR_INVALIDDATA.
    if (!platform::d3d9::decode_picture_file(path, caps.MaxTextureWidth, caps.MaxTextureHeight, picture)) {
        return D3DXERR_INVALIDDATA;
    }
    const int image_width = picture.width, image_height = picture.height, channels = picture.channels;
    // The decoded pixels are RGBA, 4 bytes each, whatever `channels` says; `channels` only chooses
    // the format.
    const std::uint8_t* pixels = picture.rgba.get();

    UINT texture_width = width, texture_height = height;
    // A width of 0 or D3DX_DEFAULT rounds the picture's width up to a power of two,
    // D3DX_DEFAULT_NONPOW2 keeps it exactly, and any other value is used as given; heights follow
    // the same rule. A 300×200 picture with defaults becomes a 512×256 texture.
    if (width == 0 || width == D3DX_DEFAULT) texture_width = next_power_of_two(image_width);
    if (width == D3DX_DEFAULT_NONPOW2) texture_width = image_width;
    if (height == 0 || height == D3DX_DEFAULT) texture_height = next_power_of_two(image_height);
    if (height == D3DX_DEFAULT_NONPOW2) texture_height = image_height;
    D3DFORMAT texture_format = format;
    if (format == D3DFMT_UNKNOWN) {
        // Pictures with 2 or 4 channels carry alpha, so they get A8R8G8B8; others get X8R8G8B8.
        texture_format = (channels == 2 || channels == 4) ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    }
    // D3DX_DEFAULT levels is passed to CreateTexture as 0.
    UINT levels = (mip_levels == D3DX_DEFAULT) ? 0 : mip_levels;

    // With no filter the picture is copied unscaled into the top-left corner;
    // otherwise it is stretched over the texture (nearest pixel).
    std::vector<std::uint8_t> rgba(static_cast<size_t>(texture_width) * texture_height * 4, 0);
    // Only the low byte of `filter` names the filter; the bits above it are ignored here.
    bool unscaled = (filter & 0xFF) == D3DX_FILTER_NONE;
    for (UINT y = 0; y < texture_height; ++y) {
        for (UINT x = 0; x < texture_width; ++x) {
            // Scaling picks the nearest source pixel: placing 300 columns in 512, x = 511 reads
            // column 511 × 300 / 512 = 299. The product is taken in 64 bits so that large sizes
            // cannot overflow.
            UINT source_x = unscaled ? x : static_cast<UINT>(static_cast<std::uint64_t>(x) * image_width / texture_width);
            UINT source_y = unscaled ? y : static_cast<UINT>(static_cast<std::uint64_t>(y) * image_height / texture_height);
            // Unscaled, texels beyond the picture's right or bottom edge are skipped and stay
            // zero, which is transparent black.
            if (source_x >= static_cast<UINT>(image_width) || source_y >= static_cast<UINT>(image_height)) continue;
            const std::uint8_t* from = pixels + (static_cast<size_t>(source_y) * image_width + source_x) * 4;
            std::uint8_t* to = rgba.data() + (static_cast<size_t>(y) * texture_width + x) * 4;
            std::memcpy(to, from, 4);
            // The key is compared in ARGB after reordering the RGBA bytes, and a matching pixel
            // becomes all zero. A key of 0 turns keying off, so keying opaque black needs
            // 0xFF000000.
            if (color_key != 0) {
                D3DCOLOR argb = D3DCOLOR_ARGB(from[3], from[0], from[1], from[2]);
                if (argb == color_key) std::memset(to, 0, 4);
            }
        }
    }
    picture.rgba.reset();

    IDirect3DTexture9* created = nullptr;
    // The default pool becomes the managed one for anything but a render target.
    HRESULT result = device->CreateTexture(texture_width, texture_height, levels, usage, texture_format,
                                           pool == D3DPOOL_DEFAULT && !(usage & D3DUSAGE_RENDERTARGET) ? D3DPOOL_MANAGED
                                                                                                      : pool,
                                           &created, nullptr);
    if (FAILED(result)) return result;
    // Fills the new texture's top level from the prepared RGBA rows; the cast relies on this
    // device's CreateTexture having made the texture.
    static_cast<platform::d3d9::Texture*>(created)->upload_rgba(rgba.data());
    // The info reports the picture's own size, not the texture's, with one level and depth 1.
    if (info) {
        *info = D3DXIMAGE_INFO{static_cast<UINT>(image_width), static_cast<UINT>(image_height), 1, 1, texture_format,
                               D3DRTYPE_TEXTURE, 0};
    }
    *texture = created;
    return D3D_OK;
}

// Reads the major version from bits 8–15 of the caps: 3 or more gives vs_3_0, 2 gives vs_2_0, and
// anything lower gives vs_1_1. A null device or failing caps give null.
LPCSTR WINAPI D3DXGetVertexShaderProfile(IDirect3DDevice9* device) {
    if (!device) return nullptr;
    D3DCAPS9 caps;
    if (FAILED(device->GetDeviceCaps(&caps))) return nullptr;
    DWORD major = (caps.VertexShaderVersion >> 8) & 0xFF;
    if (major >= 3) return "vs_3_0";
    if (major == 2) return "vs_2_0";
    return "vs_1_1";
}

// Same rule as the vertex profile, read from PixelShaderVersion: ps_3_0, ps_2_0 or ps_1_1.
LPCSTR WINAPI D3DXGetPixelShaderProfile(IDirect3DDevice9* device) {
    if (!device) return nullptr;
    D3DCAPS9 caps;
    if (FAILED(device->GetDeviceCaps(&caps))) return nullptr;
    DWORD major = (caps.PixelShaderVersion >> 8) & 0xFF;
    if (major >= 3) return "ps_3_0";
    if (major == 2) return "ps_2_0";
    return "ps_1_1";
}
