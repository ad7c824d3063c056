#pragma once

// The device services every scene draws with: the Direct3D object and
// device, the one effect, sprite and font, the mesh and texture caches, and
// recovery of a lost device. Chief header of the graphics subsystem.

#include <list>
#include <map>
#include <string>
#include <vector>

#include "platform/d3dx9.h"

class Direct3D9;
class Direct3D9Font;
class Direct3D9MeshManager;
class Direct3D9TextureManager;

// Something that holds device-dependent state and must hear of device loss and reset.
class Direct3D9Resource {
public:
    explicit Direct3D9Resource(Direct3D9* direct_3d);
    virtual ~Direct3D9Resource();
    Direct3D9Resource(const Direct3D9Resource&) = delete;
    Direct3D9Resource& operator=(const Direct3D9Resource&) = delete;

    virtual void on_lost_device() = 0;
    virtual void on_reset_device() = 0;

protected:
    Direct3D9* direct_3d_;
};

// Writes `text` to `path` (appending or truncating); an unopenable file is skipped silently.
void write_text_file(const char* path, const std::string& text, bool append);

class Direct3D9 {
public:
    Direct3D9(HWND window, int width, int height, bool full_screen, const char* adapter_format,
              const char* depth_stencil_format, int multi_sample_type, int multi_sample_quality);
    ~Direct3D9();
    Direct3D9(const Direct3D9&) = delete;
    Direct3D9& operator=(const Direct3D9&) = delete;

    void load_effect(const char* file);
    void reset(bool force);
    void set_full_screen(bool full_screen);
    // A new back-buffer size, through the same reset as the full-screen
    // switch; the fonts of other heights are let go with the old size.
    void set_back_buffer_size(int width, int height);
    // New multisampling (as at creation: a type not offered means none), through the same reset.
    void set_multi_sample(int multi_sample_type, int multi_sample_quality);
    // Whether presenting is to wait for the display's vertical blank; where the
    // driver offers no such wait, presenting never waits. Through the same reset.
    void set_vertical_sync(bool on);
    // Whether presenting waits for the vertical blank (asked for and offered).
    bool waits_for_vertical_blank() const;
    // The display's refresh rate in Hz, or 0 when the driver does not say.
    int get_refresh_rate() const;
    // The multisample types the device offers for the back buffer: 0 (none) first.
    std::vector<int> get_multi_sample_types() const;

    IDirect3D9* get_direct_3d() const { return direct_3d_; }
    IDirect3DDevice9* get_device() const { return device_; }
    ID3DXEffect* get_effect() const { return effect_; }
    ID3DXSprite* get_sprite() const { return sprite_; }
    Direct3D9Font* get_font() const { return font_; }
    // The game's font at another height in pixels, made on first use and kept
    // until the back buffer changes size (so a caller asks again each frame).
    Direct3D9Font* get_font(int height);
    Direct3D9MeshManager* get_mesh_manager() const { return mesh_manager_; }
    Direct3D9TextureManager* get_texture_manager() const { return texture_manager_; }
    const D3DPRESENT_PARAMETERS& get_present_parameters() const { return present_parameters_; }
    const D3DCAPS9& get_device_caps() const { return device_caps_; }

    void add_resource(Direct3D9Resource* resource);
    void remove_resource(Direct3D9Resource* resource);

    void write_adapter_info_log(const char* path, bool append);
    void write_device_caps_log(const char* path, bool append);

private:
    void create_device(HWND window, int width, int height, bool full_screen, const char* adapter_format,
                       const char* depth_stencil_format, int multi_sample_type, int multi_sample_quality);
    void release();
    void release_sized_fonts();
    bool is_multi_sample_type_offered(int multi_sample_type, DWORD* quality_levels) const;
    void choose_multi_sample(int multi_sample_type, int multi_sample_quality);

    IDirect3D9* direct_3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
    ID3DXEffect* effect_ = nullptr;
    ID3DXSprite* sprite_ = nullptr;
    Direct3D9Font* font_ = nullptr;
    std::map<int, Direct3D9Font*> sized_fonts_;
    std::list<Direct3D9Resource*> resource_list_;
    Direct3D9MeshManager* mesh_manager_ = nullptr;
    Direct3D9TextureManager* texture_manager_ = nullptr;
    D3DPRESENT_PARAMETERS present_parameters_{};
    D3DCAPS9 device_caps_{};
};
