// The Direct3D object: adapters, format and multisample checks, capabilities
// and device creation, answered from a GL 3.3 core context.

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "platform/autoplay.h"
#include "platform/d3d9/internal.h"
#include "platform/sdl/host.h"

namespace platform::d3d9 {
namespace {

// Zeroes the whole struct first, so every field not set below reads as zero. The limits that vary
// come from the probed facts, so GetDeviceCaps checks facts.valid before calling this.
void fill_caps(const AdapterFacts& facts, D3DDEVTYPE type, D3DCAPS9& caps) {
    caps = D3DCAPS9{};
    // Under autoplay, swap control counts as present whenever the scripted refresh rate is
    // positive, whatever the probe found. Otherwise the probe's own test decides.
    const bool swap_control = platform::autoplay::enabled() ? platform::autoplay::display_refresh_rate() > 0
                                                            : facts.swap_control;
    caps.DeviceType = type;
    caps.AdapterOrdinal = 0;
    caps.Caps2 = 0x00020000 | 0x40000000;            // full-screen gamma, dynamic textures
    caps.Caps3 = 0x00000020 | 0x00000080;            // alpha full-screen flip, copy to vidmem
    // Waiting for the vertical blank only where the driver offers swap control.
    caps.PresentationIntervals = D3DPRESENT_INTERVAL_IMMEDIATE | (swap_control ? D3DPRESENT_INTERVAL_ONE : 0);
    caps.DevCaps = 0x00000010 | 0x00000080 | 0x00000200 | 0x00010000 | 0x00080000 | 0x00100000;
    caps.PrimitiveMiscCaps = 0x00000002 | 0x00000010 | 0x00000020 | 0x00000040 | 0x00000800;
    caps.RasterCaps = 0x00000080 | 0x00000100 | 0x00010000 | 0x00020000 | 0x04000000;
    caps.ZCmpCaps = 0xFF;
    caps.SrcBlendCaps = 0x3FFF;
    caps.DestBlendCaps = 0x3FFF;
    caps.AlphaCmpCaps = 0xFF;
    caps.ShadeCaps = 0x00000008 | 0x00000200 | 0x00004000 | 0x00080000;
    caps.TextureCaps = 0x00000001 | 0x00000004 | 0x00000800 | 0x00004000 | 0x00008000;
    caps.TextureFilterCaps = 0x00000100 | 0x00000200 | 0x00010000 | 0x00020000 | 0x01000000 | 0x02000000;
    // The cube and volume filter caps copy the 2D value, so changing TextureFilterCaps changes all
    // three.
    caps.CubeTextureFilterCaps = caps.TextureFilterCaps;
    caps.VolumeTextureFilterCaps = caps.TextureFilterCaps;
    caps.TextureAddressCaps = 0x1F;
    caps.VolumeTextureAddressCaps = 0x1F;
    caps.LineCaps = 0x1F;
    // Width, height and aspect ratio all follow GL_MAX_TEXTURE_SIZE. For example, a reported 16384
    // allows textures up to 16384×16384 and a 16384:1 ratio.
    caps.MaxTextureWidth = static_cast<DWORD>(facts.max_texture_size);
    caps.MaxTextureHeight = static_cast<DWORD>(facts.max_texture_size);
    caps.MaxVolumeExtent = 2048;
    caps.MaxTextureRepeat = 8192;
    caps.MaxTextureAspectRatio = static_cast<DWORD>(facts.max_texture_size);
    caps.MaxAnisotropy = 16;
    caps.MaxVertexW = 1e10f;
    caps.GuardBandLeft = -1e8f;
    caps.GuardBandTop = -1e8f;
    caps.GuardBandRight = 1e8f;
    caps.GuardBandBottom = 1e8f;
    caps.ExtentsAdjust = 0.0f;
    caps.StencilCaps = 0x1FF;
    caps.FVFCaps = 0x00080008;
    caps.TextureOpCaps = 0x03FFFFFF;
    caps.MaxTextureBlendStages = 8;
    // Clamped to 8, the same count as MaxTextureBlendStages. A GL context reporting 32 image units
    // still yields 8.
    caps.MaxSimultaneousTextures = static_cast<DWORD>(std::min(facts.max_texture_units, 8));
    caps.VertexProcessingCaps = 0x0000013B;
    caps.MaxActiveLights = 8;
    caps.MaxUserClipPlanes = 8;
    caps.MaxVertexBlendMatrices = 4;
    caps.MaxVertexBlendMatrixIndex = 0;
    caps.MaxPointSize = 256.0f;
    caps.MaxPrimitiveCount = 0x00FFFFFF;
    caps.MaxVertexIndex = 0x00FFFFFF;
    // GL vertex attributes stand in for streams, capped at 16.
    caps.MaxStreams = static_cast<DWORD>(std::min(facts.max_vertex_attributes, 16));
    caps.MaxStreamStride = 255;
    caps.VertexShaderVersion = D3DVS_VERSION(3, 0);
    // GL counts vertex uniforms in single float components, while a D3D constant holds four
    // floats. For example, 4096 components become 1024 constants.
    caps.MaxVertexShaderConst = static_cast<DWORD>(facts.max_vertex_uniforms / 4);
    caps.PixelShaderVersion = D3DPS_VERSION(3, 0);
    caps.PixelShader1xMaxValue = 65504.0f;
    caps.DevCaps2 = 0x00000001 | 0x00000010 | 0x00000020 | 0x00000040;
    caps.MaxNpatchTessellationLevel = 0.0f;
    caps.Reserved5 = 0;
    caps.MasterAdapterOrdinal = 0;
    caps.AdapterOrdinalInGroup = 0;
    caps.NumberOfAdaptersInGroup = 1;
    caps.DeclTypes = 0x3FF;
    // Simultaneous render targets follow GL_MAX_DRAW_BUFFERS, capped at 4.
    caps.NumSimultaneousRTs = static_cast<DWORD>(std::min(facts.max_draw_buffers, 4));
    caps.StretchRectFilterCaps = 0x00000100 | 0x00000200 | 0x01000000 | 0x02000000;
    caps.VS20Caps = D3DVSHADERCAPS2_0{1, 24, 32, 4};
    caps.PS20Caps = D3DPSHADERCAPS2_0{0x1F, 24, 32, 4, 512};
    caps.VertexTextureFilterCaps = 0x00000100 | 0x00000200 | 0x01000000 | 0x02000000;
    caps.MaxVShaderInstructionsExecuted = 0xFFFF;
    caps.MaxPShaderInstructionsExecuted = 0xFFFF;
    caps.MaxVertexShader30InstructionSlots = 32768;
    caps.MaxPixelShader30InstructionSlots = 32768;
}

// The display's modes that show a back buffer of `format` (the GL window shows
// 8-bit channels, so only the 32-bit formats), smallest first, each size and
// refresh rate once.
std::vector<D3DDISPLAYMODE> display_modes(UINT adapter, D3DFORMAT format) {
    std::vector<D3DDISPLAYMODE> modes;
    // Any other format yields an empty list, so GetAdapterModeCount reports 0 and EnumAdapterModes
    // rejects every index.
    if (format != D3DFMT_X8R8G8B8 && format != D3DFMT_A8R8G8B8) return modes;
    // The adapter ordinal is used directly as the SDL display index.
    const int display = static_cast<int>(adapter);
    const int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode{};
        // Modes SDL fails to return, and those under 24 bits per pixel, are skipped. Kept modes
        // carry the requested D3D format, not SDL's pixel format.
        if (SDL_GetDisplayMode(display, i, &mode) != 0 || SDL_BITSPERPIXEL(mode.format) < 24) continue;
        modes.push_back(D3DDISPLAYMODE{static_cast<UINT>(mode.w), static_cast<UINT>(mode.h),
                                       static_cast<UINT>(mode.refresh_rate), format});
    }
    // Orders by width, then height, then refresh rate. For example, 800×600@60 comes before
    // 800×600@75, which comes before 1024×768@60.
    auto order = [](const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b) {
        return std::tie(a.Width, a.Height, a.RefreshRate) < std::tie(b.Width, b.Height, b.RefreshRate);
    };
    auto same = [](const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b) {
        return a.Width == b.Width && a.Height == b.Height && a.RefreshRate == b.RefreshRate;
    };
    std::sort(modes.begin(), modes.end(), order);
    // SDL's pixel format is dropped above, so modes differing only in it become identical entries.
    // std::unique only removes adjacent equals, which is why the sort must come first.
    modes.erase(std::unique(modes.begin(), modes.end(), same), modes.end());
    return modes;
}

// SDL applies these attributes to contexts created afterwards. Both the facts probe and
// CreateDevice call this right before SDL_GL_CreateContext.
void request_core_context() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
}

}  // namespace

// The Direct3D object.

Direct3D::Direct3D() = default;

// The result is cached. probed_ is set before probing, so a failed probe is never retried and
// facts_.valid stays false for the object's lifetime. The first call creates and destroys a hidden
// window.
const AdapterFacts& Direct3D::facts() {
    if (probed_) return facts_;
    probed_ = true;
    // A short-lived hidden window and context answer what the adapter offers.
    SDL_Window* previous_window = SDL_GL_GetCurrentWindow();
    SDL_GLContext previous_context = SDL_GL_GetCurrentContext();
    request_core_context();
    SDL_Window* window = SDL_CreateWindow("probe", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    // Without a window no context is attempted. Only the window cleanup below then runs, and the
    // facts stay invalid.
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (context) {
        SDL_GL_MakeCurrent(window, context);
        auto text = [](GLenum name) {
            const GLubyte* value = glGetString(name);
            return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
        };
        facts_.vendor = text(GL_VENDOR);
        facts_.renderer = text(GL_RENDERER);
        facts_.version = text(GL_VERSION);
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &facts_.max_texture_size);
        glGetIntegerv(GL_MAX_SAMPLES, &facts_.max_samples);
        glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &facts_.max_vertex_attributes);
        glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &facts_.max_texture_units);
        glGetIntegerv(GL_MAX_DRAW_BUFFERS, &facts_.max_draw_buffers);
        glGetIntegerv(GL_MAX_VERTEX_UNIFORM_COMPONENTS, &facts_.max_vertex_uniforms);
        // Swap control counts as supported when setting interval 1 succeeds. The interval is then
        // set back to 0.
        facts_.swap_control = SDL_GL_SetSwapInterval(1) == 0;
        SDL_GL_SetSwapInterval(0);
        facts_.valid = true;
        // The caller's context is made current again before the probe context is deleted.
        SDL_GL_MakeCurrent(previous_window, previous_context);
        SDL_GL_DeleteContext(context);
    }
    if (window) SDL_DestroyWindow(window);
    return facts_;
}

// Maps a D3D multisample type to a GL sample count. NONE gives 0. NONMASKABLE gives 2 <<
// min(quality, 4): quality 0 → 2, quality 2 → 8, quality 4 or more → 32. Any other type's enum
// value is taken as its sample count.
int Direct3D::samples_for(D3DMULTISAMPLE_TYPE type, DWORD quality) {
    if (type == D3DMULTISAMPLE_NONE) return 0;
    if (type == D3DMULTISAMPLE_NONMASKABLE) return 2 << std::min<DWORD>(quality, 4);
    return static_cast<int>(type);
}

UINT Direct3D::GetAdapterCount() {
    // A negative SDL count, which signals an error, becomes 0 adapters, so every per-adapter check
    // below fails.
    int displays = SDL_GetNumVideoDisplays();
    return displays > 0 ? static_cast<UINT>(displays) : 0;
}

HRESULT Direct3D::GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER9* identifier) {
    if (!identifier || adapter >= GetAdapterCount()) return D3DERR_INVALIDCALL;
    // Every adapter reports the same single set of probed facts. Only DeviceName differs per
    // adapter.
    const AdapterFacts& adapter_facts = facts();
    if (!adapter_facts.valid) return D3DERR_NOTAVAILABLE;
    *identifier = D3DADAPTER_IDENTIFIER9{};
    // snprintf with "%s" truncates to the field's size and always null-terminates.
    std::snprintf(identifier->Driver, sizeof identifier->Driver, "%s", adapter_facts.vendor.c_str());
    std::snprintf(identifier->Description, sizeof identifier->Description, "%s", adapter_facts.renderer.c_str());
    const char* display = SDL_GetDisplayName(static_cast<int>(adapter));
    std::snprintf(identifier->DeviceName, sizeof identifier->DeviceName, "%s", display ? display : "");
    // The driver's own version (the last dotted number of the GL version
    // string, "Mesa 23.2.1" → 23, 2, 1) packed as product.version.subversion.build.
    unsigned numbers[3] = {0, 0, 0};
    std::smatch match;
    std::regex dotted(R"((\d+)\.(\d+)(?:\.(\d+))?)");
    std::string rest = adapter_facts.version;
    // The loop keeps the last dotted number found. For example, "3.3.0 Mesa 23.2.1" matches 3.3.0
    // and then 23.2.1, ending with 23, 2, 1. A string with no dotted number leaves 0, 0, 0.
    while (std::regex_search(rest, match, dotted)) {
        numbers[0] = static_cast<unsigned>(std::stoul(match[1].str()));
        numbers[1] = static_cast<unsigned>(std::stoul(match[2].str()));
        numbers[2] = match[3].matched ? static_cast<unsigned>(std::stoul(match[3].str())) : 0;
        rest = match.suffix().str();
    }
    // Each number is masked to 16 bits. HighPart holds major<<16 | minor and LowPart holds the
    // third number<<16 with a zero build. For example, 23.2.1 gives HighPart 0x00170002 and
    // LowPart 0x00010000.
    identifier->DriverVersion.u.HighPart = static_cast<LONG>(((numbers[0] & 0xFFFF) << 16) | (numbers[1] & 0xFFFF));
    identifier->DriverVersion.u.LowPart = (numbers[2] & 0xFFFF) << 16;
    // The vendor string is lowercased and tested for substrings in order, so the first match wins.
    // If none matches, VendorId keeps the zero from the reset above.
    std::string vendor = adapter_facts.vendor;
    std::transform(vendor.begin(), vendor.end(), vendor.begin(), [](unsigned char c) { return std::tolower(c); });
    if (vendor.find("nvidia") != std::string::npos) identifier->VendorId = 0x10DE;
    else if (vendor.find("intel") != std::string::npos) identifier->VendorId = 0x8086;
    else if (vendor.find("amd") != std::string::npos || vendor.find("ati") != std::string::npos) identifier->VendorId = 0x1002;
    identifier->WHQLLevel = 0;
    return D3D_OK;
}

UINT Direct3D::GetAdapterModeCount(UINT adapter, D3DFORMAT format) {
    if (adapter >= GetAdapterCount()) return 0;
    // The count and EnumAdapterModes both go through display_modes, so their indices agree as long
    // as the display's mode list does not change between calls.
    return static_cast<UINT>(display_modes(adapter, format).size());
}

HRESULT Direct3D::EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* display_mode) {
    if (!display_mode || adapter >= GetAdapterCount()) return D3DERR_INVALIDCALL;
    // The list is rebuilt from SDL on every call, so enumerating n modes queries SDL n times.
    const std::vector<D3DDISPLAYMODE> modes = display_modes(adapter, format);
    if (mode >= modes.size()) return D3DERR_INVALIDCALL;
    *display_mode = modes[mode];
    return D3D_OK;
}

HRESULT Direct3D::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* display_mode) {
    if (!display_mode || adapter >= GetAdapterCount()) return D3DERR_INVALIDCALL;
    SDL_DisplayMode mode{};
    // Reports the desktop mode, always as X8R8G8B8, whatever mode a device is currently using.
    if (SDL_GetDesktopDisplayMode(static_cast<int>(adapter), &mode) != 0) return D3DERR_NOTAVAILABLE;
    // The harness's display refreshes at the rate its script gives.
    const int refresh_rate =
        platform::autoplay::enabled() ? platform::autoplay::display_refresh_rate() : mode.refresh_rate;
    *display_mode = D3DDISPLAYMODE{static_cast<UINT>(mode.w), static_cast<UINT>(mode.h),
                                   static_cast<UINT>(refresh_rate), D3DFMT_X8R8G8B8};
    return D3D_OK;
}

HRESULT Direct3D::CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT display_format, D3DFORMAT back_buffer_format,
                                  BOOL windowed) {
    // Only the two formats are checked; the device type and windowed flag do not affect the
    // answer.
    if (adapter >= GetAdapterCount()) return D3DERR_INVALIDCALL;
    // The GL window always shows 8-bit colour channels; 24-bit packed and
    // 16-bit back buffers are not offered.
    bool ok = (display_format == D3DFMT_X8R8G8B8 || display_format == D3DFMT_A8R8G8B8) &&
              (back_buffer_format == D3DFMT_X8R8G8B8 || back_buffer_format == D3DFMT_A8R8G8B8);
    return ok ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT Direct3D::CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapter_format, DWORD usage,
                                    D3DRESOURCETYPE resource_type, D3DFORMAT check_format) {
    if (adapter >= GetAdapterCount()) return D3DERR_INVALIDCALL;
    // Depth-stencil usage is tested against depth formats and everything else against colour
    // formats. The resource type, adapter format and other usage bits are not consulted.
    if (usage & D3DUSAGE_DEPTHSTENCIL) return is_supported_depth_format(check_format) ? D3D_OK : D3DERR_NOTAVAILABLE;
    return is_colour_format(check_format) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT Direct3D::CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT surface_format, BOOL windowed,
                                             D3DMULTISAMPLE_TYPE multi_sample, DWORD* quality_levels) {
    if (adapter >= GetAdapterCount()) return D3DERR_INVALIDCALL;
    // max_samples comes from the cached probe.
    int max_samples = facts().max_samples;
    DWORD levels = 0;
    // levels is the number of quality levels returned. NONE always has exactly one.
    if (multi_sample == D3DMULTISAMPLE_NONE) {
        levels = 1;
    } else if (multi_sample == D3DMULTISAMPLE_NONMASKABLE) {
        // Quality q of the non-maskable type means 2^(q+1) samples.
        for (int samples = 2; samples <= max_samples && levels < 5; samples *= 2) ++levels;
    } else if (multi_sample >= 2 && multi_sample <= 16 && static_cast<int>(multi_sample) <= max_samples) {
        levels = 1;
    }
    // The count is optional and is written even on failure, as 0.
    if (quality_levels) *quality_levels = levels;
    return levels > 0 ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT Direct3D::GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) {
    // A failed probe is reported as INVALIDCALL here, not NOTAVAILABLE. The second facts() call
    // returns the cached result.
    if (!caps || adapter >= GetAdapterCount() || !facts().valid) return D3DERR_INVALIDCALL;
    fill_caps(facts(), type, *caps);
    return D3D_OK;
}

HRESULT Direct3D::CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focus_window, DWORD behavior_flags,
                               D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) {
    // After the pointer checks, *device is cleared so that every later failure leaves it null.
    if (!device || !parameters || adapter >= GetAdapterCount()) return D3DERR_INVALIDCALL;
    *device = nullptr;
    if (type != D3DDEVTYPE_HAL && type != D3DDEVTYPE_REF) return D3DERR_NOTAVAILABLE;
    // The device window is preferred and the focus window is the fallback. Either way it must map
    // to an SDL window that platform::sdl knows.
    HWND window = parameters->hDeviceWindow ? parameters->hDeviceWindow : focus_window;
    SDL_Window* sdl = platform::sdl::sdl_window(window);
    if (!sdl) return D3DERR_INVALIDCALL;
    // Makes sure the facts are cached before the device's context exists. The probe restores
    // whatever context was current.
    facts();
    // The hardware device asks for an accelerated context; the reference
    // device takes whatever renderer the system has.
    request_core_context();
    // With 1, SDL requires an accelerated context; with -1, it accepts any.
    SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, type == D3DDEVTYPE_HAL ? 1 : -1);
    SDL_GLContext context = SDL_GL_CreateContext(sdl);
    // Reset straight after creation so later contexts, the probe's included, do not inherit the
    // HAL requirement.
    SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, -1);
    if (!context) return D3DERR_NOTAVAILABLE;
    // The new context is made current and handed to the Device with the presentation parameters
    // and device type.
    SDL_GL_MakeCurrent(sdl, context);
    *device = new Device(this, window, context, *parameters, type);
    return D3D_OK;
}

}  // namespace platform::d3d9

IDirect3D9* WINAPI Direct3DCreate9(UINT sdk_version) {
    // Only the exact SDK version is accepted, and SDL video must start, otherwise the result is
    // null.
    if (sdk_version != D3D_SDK_VERSION) return nullptr;
    if (!platform::sdl::ensure_video()) return nullptr;
    return new platform::d3d9::Direct3D;
}
