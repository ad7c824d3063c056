/*
 * Wraps the Direct3D 9 object and its device: construction picks back buffer, depth stencil and
 * multisample settings into the present parameters, creates the device and its sprite, font and
 * managers, and writes what it chose to log files. Each later setter changes the present
 * parameters and then resets the device, and reset releases and restores the effect, the sprite
 * and every registered Direct3D9Resource around the device's Reset. Resources join resource_list_
 * when built and leave it when destroyed. Fonts of other heights are made on demand and kept in
 * sized_fonts_ until the window size changes or everything is released.
 */
#include "graphics/Direct3D9.h"

#include <cstdio>
#include <map>

#include "base/Exception.h"
#include "base/GameFolders.h"
#include "graphics/Direct3D9Font.h"
#include "graphics/Direct3D9Mesh.h"
#include "graphics/Direct3D9TextureManager.h"

namespace {


// Built once on first use; a name missing here makes create_device throw.
const std::map<std::string, D3DFORMAT>& adapter_formats() {
    static const std::map<std::string, D3DFORMAT> formats = {
        {"r8g8b8", D3DFMT_R8G8B8},
        {"x8r8g8b8", D3DFMT_X8R8G8B8},
        {"a8r8g8b8", D3DFMT_A8R8G8B8},
        {"r5g6b5", D3DFMT_R5G6B5},
    };
    return formats;
}

// The depth stencil names, looked up the same way; an unknown name also throws.
const std::map<std::string, D3DFORMAT>& depth_stencil_formats() {
    static const std::map<std::string, D3DFORMAT> formats = {
        {"d32", D3DFMT_D32},         {"d32l", D3DFMT_D32_LOCKABLE}, {"d32fl", D3DFMT_D32F_LOCKABLE},
        {"d24x8", D3DFMT_D24X8},     {"d24s8", D3DFMT_D24S8},       {"d24x4s4", D3DFMT_D24X4S4},
        {"d24fs8", D3DFMT_D24FS8},   {"d16l", D3DFMT_D16_LOCKABLE}, {"d16", D3DFMT_D16},
        {"d15s1", D3DFMT_D15S1},
    };
    return formats;
}

std::string d3d_log_path() { return pinwheel::log_folder() + "d3d.log"; }

// Opens the log for each line, so nothing is lost if the program stops later.
void append_d3d_log(const std::string& line) { write_text_file(d3d_log_path().c_str(), line, true); }

}  // namespace

// Does nothing when the file cannot be opened; "a" appends, "w" empties the file first.
void write_text_file(const char* path, const std::string& text, bool append) {
    std::FILE* file = std::fopen(path, append ? "a" : "w");
    if (!file) return;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

// Registering lets reset reach the resource; the Direct3D9 must outlive it, since the destructor
// calls back into it.
Direct3D9Resource::Direct3D9Resource(Direct3D9* direct_3d) : direct_3d_(direct_3d) { direct_3d_->add_resource(this); }

Direct3D9Resource::~Direct3D9Resource() { direct_3d_->remove_resource(this); }

Direct3D9::Direct3D9(HWND window, int width, int height, bool full_screen, const char* adapter_format,
                     const char* depth_stencil_format, int multi_sample_type, int multi_sample_quality) {
    // Empties the log, so it holds only the lines of this device's making.
    write_text_file(d3d_log_path().c_str(), "", false);

    direct_3d_ = Direct3DCreate9(D3D_SDK_VERSION);
    if (!direct_3d_) throw common::exception<std::string>("Direct3D9", 34, "Direct3DCreate9 failed.");
    try {
        create_device(window, width, height, full_screen, adapter_format, depth_stencil_format, multi_sample_type,
                      multi_sample_quality);
    } catch (...) {
        // A half-made device wrapper lets go of what it holds before the error travels on.
        release();
        throw;
    }
}

void Direct3D9::create_device(HWND window, int width, int height, bool full_screen, const char* adapter_format,
                              const char* depth_stencil_format, int multi_sample_type, int multi_sample_quality) {

    // Written before any device exists, so it is there even when creation fails.
    write_adapter_info_log((pinwheel::log_folder() + "d3d_adapter_info.txt").c_str(), false);

    present_parameters_ = D3DPRESENT_PARAMETERS{};
    present_parameters_.BackBufferWidth = static_cast<UINT>(width);
    present_parameters_.BackBufferHeight = static_cast<UINT>(height);
    // The back buffer format used when no adapter format is named.
    present_parameters_.BackBufferFormat = D3DFMT_X8R8G8B8;

    if (adapter_format) {
        auto found = adapter_formats().find(adapter_format);
        if (found == adapter_formats().end()) {
            throw common::exception<std::string>("Direct3D9", 59, "wrong adapter format");
        }
        present_parameters_.BackBufferFormat = found->second;
        // A failed check is only logged; the named format stays in the present parameters.
        if (FAILED(direct_3d_->CheckDeviceType(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, found->second, found->second,
                                               full_screen ? FALSE : TRUE))) {
            append_d3d_log(std::string("adapter format ") + adapter_format + " not supported.\n");
        }
    }

    present_parameters_.SwapEffect = D3DSWAPEFFECT_DISCARD;
    present_parameters_.hDeviceWindow = window;
    present_parameters_.EnableAutoDepthStencil = TRUE;
    present_parameters_.AutoDepthStencilFormat = D3DFMT_D16;
    // The same windowed flag later goes to the multisample checks.
    present_parameters_.Windowed = full_screen ? FALSE : TRUE;
    // Frames are shown as they come until vertical sync is asked for.
    present_parameters_.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;

    if (depth_stencil_format) {
        auto found = depth_stencil_formats().find(depth_stencil_format);
        if (found == depth_stencil_formats().end()) {
            throw common::exception<std::string>("Direct3D9", 94, "wrong depth stencil format");
        }
        present_parameters_.AutoDepthStencilFormat = found->second;
        // Checked against the back buffer format just chosen, so the adapter format must be
        // settled first; an unsupported format falls back to D16.
        if (FAILED(direct_3d_->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL,
                                                 present_parameters_.BackBufferFormat, D3DUSAGE_DEPTHSTENCIL,
                                                 D3DRTYPE_SURFACE, found->second))) {
            present_parameters_.AutoDepthStencilFormat = D3DFMT_D16;
            append_d3d_log(std::string("depth stencil format ") + depth_stencil_format + " not supported.\n");
        }
    }

    // Reads the back buffer format and windowed flag, so it must follow their setting.
    choose_multi_sample(multi_sample_type, multi_sample_quality);
    append_d3d_log("mulit sample type : " + std::to_string(present_parameters_.MultiSampleType) + "\n");
    append_d3d_log("mulit sample quality : " + std::to_string(present_parameters_.MultiSampleQuality) + "\n");

    struct Attempt {
        D3DDEVTYPE type;
        DWORD flags;
    };
    // Tried in order: hardware vertex processing, software vertex processing, then the reference
    // rasterizer; the first success is kept, and the last failure is what gets thrown.
    const Attempt attempts[] = {{D3DDEVTYPE_HAL, D3DCREATE_HARDWARE_VERTEXPROCESSING},
                                {D3DDEVTYPE_HAL, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
                                {D3DDEVTYPE_REF, D3DCREATE_SOFTWARE_VERTEXPROCESSING}};
    HRESULT result = E_FAIL;
    for (const Attempt& attempt : attempts) {
        result = direct_3d_->CreateDevice(D3DADAPTER_DEFAULT, attempt.type, window, attempt.flags,
                                          &present_parameters_, &device_);
        if (SUCCEEDED(result)) break;
    }
    if (FAILED(result)) throw common::exception<long>("Direct3D9", 163, result);

    // The caps are kept for set_vertical_sync to see which present intervals are offered.
    device_->GetDeviceCaps(&device_caps_);
    write_device_caps_log((pinwheel::log_folder() + "d3d_device_caps.txt").c_str(), false);

    result = D3DXCreateSprite(device_, &sprite_);
    if (FAILED(result)) throw common::exception<long>("Direct3D9", 176, result);

    // Made last, once the device and sprite exist, because each is given this wrapper.
    font_ = new Direct3D9Font(this);
    mesh_manager_ = new Direct3D9MeshManager(this);
    texture_manager_ = new Direct3D9TextureManager(this);
}

Direct3D9::~Direct3D9() { release(); }

// Frees the managers and fonts before the device they draw from, then the sprite, effect, device
// and Direct3D object. Each pointer is nulled, so a second call finds nothing to free. The
// resource list is emptied without calling its members.
void Direct3D9::release() {
    delete mesh_manager_;
    mesh_manager_ = nullptr;
    delete texture_manager_;
    texture_manager_ = nullptr;
    delete font_;
    font_ = nullptr;
    release_sized_fonts();
    if (sprite_) sprite_->Release();
    sprite_ = nullptr;
    if (effect_) effect_->Release();
    effect_ = nullptr;
    if (device_) device_->Release();
    device_ = nullptr;
    if (direct_3d_) direct_3d_->Release();
    direct_3d_ = nullptr;
    resource_list_.clear();
}

void Direct3D9::load_effect(const char* file) {
    ID3DXBuffer* errors = nullptr;
    // On failure the errors buffer, when given, holds the effect compiler's messages.
    HRESULT result = D3DXCreateEffectFromFileA(device_, file, nullptr, nullptr, 0, nullptr, &effect_, &errors);
    if (FAILED(result)) {
        if (errors) {
            // Compiler text is thrown when there is some; otherwise the bare HRESULT.
            std::string text(static_cast<const char*>(errors->GetBufferPointer()));
            errors->Release();
            throw common::exception<std::string>("Direct3D9", 211, text);
        }
        throw common::exception<long>("Direct3D9", 215, result);
    }
    if (errors) errors->Release();
}

void Direct3D9::reset(bool force) {
    HRESULT level = device_->TestCooperativeLevel();
    // A forced reset goes ahead unless the device is lost; an unforced one goes ahead only when
    // the device asks for a reset. For example, force true with the level at D3D_OK resets, while
    // force false with D3D_OK returns.
    bool proceed = (force && level != D3DERR_DEVICELOST) || level == D3DERR_DEVICENOTRESET;
    if (!proceed) return;

    HRESULT result;
    if (effect_ && FAILED(result = effect_->OnLostDevice())) throw common::exception<long>("Direct3D9", 226, result);
    if (FAILED(result = sprite_->OnLostDevice())) throw common::exception<long>("Direct3D9", 227, result);
    for (Direct3D9Resource* resource : resource_list_) resource->on_lost_device();

    // A failed Reset returns without restoring the effect, sprite or resources.
    if (FAILED(device_->Reset(&present_parameters_))) return;

    if (effect_ && FAILED(result = effect_->OnResetDevice())) throw common::exception<long>("Direct3D9", 236, result);
    if (FAILED(result = sprite_->OnResetDevice())) throw common::exception<long>("Direct3D9", 237, result);
    for (Direct3D9Resource* resource : resource_list_) resource->on_reset_device();
}

void Direct3D9::set_full_screen(bool full_screen) {
    present_parameters_.Windowed = full_screen ? FALSE : TRUE;
    reset(true);
}

void Direct3D9::set_back_buffer_size(int width, int height) {
    present_parameters_.BackBufferWidth = static_cast<UINT>(width);
    present_parameters_.BackBufferHeight = static_cast<UINT>(height);
    reset(true);
    // Screens size their text by the window: the fonts made for the old size
    // would only take memory (each holds its own glyph texture).
    release_sized_fonts();
}

void Direct3D9::set_multi_sample(int multi_sample_type, int multi_sample_quality) {
    choose_multi_sample(multi_sample_type, multi_sample_quality);
    reset(true);
}

void Direct3D9::set_vertical_sync(bool on) {
    // Vertical sync is used only when the caps offer interval one; otherwise frames are shown
    // immediately.
    const bool offered = (device_caps_.PresentationIntervals & D3DPRESENT_INTERVAL_ONE) != 0;
    const UINT interval = on && offered ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE;
    // An unchanged interval skips the costly reset.
    if (interval == present_parameters_.PresentationInterval) return;
    present_parameters_.PresentationInterval = interval;
    reset(true);
}

bool Direct3D9::waits_for_vertical_blank() const {
    return present_parameters_.PresentationInterval == D3DPRESENT_INTERVAL_ONE;
}

int Direct3D9::get_refresh_rate() const {
    D3DDISPLAYMODE mode{};
    // 0 when the display mode cannot be read.
    if (FAILED(direct_3d_->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode))) return 0;
    return static_cast<int>(mode.RefreshRate);
}

bool Direct3D9::is_multi_sample_type_offered(int multi_sample_type, DWORD* quality_levels) const {
    DWORD levels = 0;
    // Uses the current back buffer format and windowed flag, so the answer can change with full
    // screen.
    const bool offered = SUCCEEDED(direct_3d_->CheckDeviceMultiSampleType(
        D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, present_parameters_.BackBufferFormat, present_parameters_.Windowed,
        static_cast<D3DMULTISAMPLE_TYPE>(multi_sample_type), &levels));
    if (quality_levels) *quality_levels = levels;
    return offered;
}

std::vector<int> Direct3D9::get_multi_sample_types() const {
    std::vector<int> types;
    // D3D9's type 1 is the nonmaskable type and is not listed; the others are sample counts.
    for (int type : {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}) {
        if (is_multi_sample_type_offered(type, nullptr)) types.push_back(type);
    }
    return types;
}

void Direct3D9::choose_multi_sample(int multi_sample_type, int multi_sample_quality) {
    // A type the device does not offer means no multisampling; a quality
    // beyond the offered levels means the best level.
    present_parameters_.MultiSampleType = D3DMULTISAMPLE_NONE;
    present_parameters_.MultiSampleQuality = 0;
    DWORD quality_levels = 0;
    if (!is_multi_sample_type_offered(multi_sample_type, &quality_levels)) return;
    present_parameters_.MultiSampleType = static_cast<D3DMULTISAMPLE_TYPE>(multi_sample_type);
    // For example, quality 5 with 3 offered levels becomes level 2.
    present_parameters_.MultiSampleQuality = multi_sample_quality < static_cast<int>(quality_levels)
                                                 ? static_cast<DWORD>(multi_sample_quality)
                                                 : quality_levels - 1;
}

void Direct3D9::release_sized_fonts() {
    for (auto& [height, font] : sized_fonts_) delete font;
    sized_fonts_.clear();
}

Direct3D9Font* Direct3D9::get_font(int height) {
    // The default font serves its own height and is never put in sized_fonts_, so
    // release_sized_fonts never deletes it.
    if (font_ && height == font_->get_height()) return font_;
    // A first request for a height inserts a null entry, which the next line fills.
    Direct3D9Font*& font = sized_fonts_[height];
    if (!font) font = new Direct3D9Font(this, height);
    return font;
}

void Direct3D9::add_resource(Direct3D9Resource* resource) { resource_list_.push_back(resource); }

// list::remove takes out every entry equal to this pointer.
void Direct3D9::remove_resource(Direct3D9Resource* resource) { resource_list_.remove(resource); }
