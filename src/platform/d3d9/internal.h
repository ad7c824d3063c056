#pragma once

// Internal to the Direct3D stand-in: the concrete objects behind the
// interfaces and the GL state the device keeps. Only d3d9/*.cpp include this.

#include <epoxy/gl.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d9.h"
#include "platform/d3dx9.h"
#include "platform/ref_counted.h"

namespace platform::d3d9 {

// A file name as the game writes it (Windows takes '\\' and '/' alike) in
// the form this system opens.
std::string native_path(const char* file);

// Never-reused numbers that name GL-backed objects in caches (GL names are reused).
std::uint64_t next_serial();

// Fixed attribute locations: the declaration's usage and usage index pick the
// slot, the shaders name their inputs after it: in_position, in_color,
// in_texcoord, in_normal, then in_texcoord1 … in_texcoord7 and in_color1
// (per-instance data is usually carried in the higher texture coordinates).
enum AttributeSlot : GLuint {
    slot_position = 0,
    slot_color = 1,
    slot_texcoord = 2,
    slot_normal = 3,
    slot_texcoord_1 = 4,  // … slot_texcoord_1 + 6 for texture coordinate 7
    slot_color_1 = 11,
    slot_count = 12,
};
// -1 for a usage and index no shader input stands for.
int attribute_slot(BYTE usage, BYTE usage_index);
// The shader input name of a slot.
std::string attribute_name(GLuint slot);
// Components, GL type and normalisation of a declaration type; false if unknown.
bool attribute_format(BYTE type, GLint& size, GLenum& gl_type, GLboolean& normalized, UINT& bytes);
UINT declaration_stride(const std::vector<D3DVERTEXELEMENT9>& elements, WORD stream);
// Points the attributes of one stream's elements at a buffer, with the
// stream's offset and stride, in the bound vertex array; the first time also
// enables them with their divisor (0 for vertex data).
void point_attributes(const std::vector<D3DVERTEXELEMENT9>& elements, WORD stream, GLuint buffer, UINT offset,
                      UINT stride, GLuint divisor, bool first_time);

// Formats: colour formats for textures and back buffers, depth formats, and
// the depth formats a depth buffer can really be made in.
bool is_colour_format(D3DFORMAT format);
bool is_depth_format(D3DFORMAT format);
bool is_supported_depth_format(D3DFORMAT format);

// Counts a draw for platform::draw_statistics(): `count` vertices of `mode`,
// drawn `instances` times.
void count_draw(GLenum mode, GLsizei count, GLsizei instances = 1);

// Shared GLSL: the prelude every shader starts with (fragment shaders also
// get d3d_pixel_position() after it) and program linking.
extern const char* const shader_prelude;
// Compiles and links; on failure returns 0 and fills `log`.
GLuint build_program(const std::string& vertex, const std::string& fragment, std::string& log);

class Device;

class Texture;

// A colour or depth buffer: a level of a texture or a renderbuffer of its own.
class Surface final : public RefCounted<IDirect3DSurface9> {
public:
    Surface(Device* device, Texture* texture, UINT level);
    Surface(Device* device, UINT width, UINT height, D3DFORMAT format, DWORD usage, int samples);
    ~Surface() override;

    HRESULT GetDevice(IDirect3DDevice9** device) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_SURFACE; }
    HRESULT GetDesc(D3DSURFACE_DESC* desc) override;

    // Re-allocates a renderbuffer surface (back buffer and automatic depth after Reset).
    void resize(UINT width, UINT height, int samples);
    void attach(GLenum attachment) const;
    bool is_depth() const;
    std::uint64_t key() const;
    UINT width() const;
    UINT height() const;
    int samples() const { return samples_; }
    GLuint renderbuffer() const { return renderbuffer_; }
    Device* device() const { return device_; }
    // The texture whose top level this surface is, or none (0).
    GLuint top_level_texture() const;

private:
    Device* device_;
    Texture* texture_ = nullptr;  // holds a reference while the surface lives
    UINT level_ = 0;
    GLuint renderbuffer_ = 0;
    std::uint64_t serial_ = 0;
    UINT width_ = 0;
    UINT height_ = 0;
    D3DFORMAT format_ = D3DFMT_UNKNOWN;
    DWORD usage_ = 0;
    int samples_ = 0;
};

class Texture final : public RefCounted<IDirect3DTexture9> {
public:
    Texture(Device* device, UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool);
    ~Texture() override;

    HRESULT GetDevice(IDirect3DDevice9** device) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
    DWORD GetLevelCount() override { return levels_; }
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
    HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) override;
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect(UINT level) override;

    // Fills level 0 from top-row-first RGBA pixels and builds the other levels.
    void upload_rgba(const std::uint8_t* rgba);
    GLuint id() const { return id_; }
    std::uint64_t serial() const { return serial_; }
    UINT width() const { return width_; }
    UINT height() const { return height_; }
    UINT level_width(UINT level) const;
    UINT level_height(UINT level) const;

private:
    Device* device_;
    GLuint id_ = 0;
    std::uint64_t serial_;
    UINT width_, height_, levels_;
    DWORD usage_;
    D3DFORMAT format_;
    D3DPOOL pool_;
    std::vector<std::uint8_t> lock_bytes_;
    UINT locked_level_ = 0;
    bool locked_read_only_ = false;
};

// Vertex and index buffers keep a copy in memory: Lock hands it out, Unlock
// sends the locked range to GL (a whole-buffer lock with D3DLOCK_DISCARD lets
// GL drop the old contents instead of waiting for draws that still read them).
template <typename Interface>
class LockableBuffer : public RefCounted<Interface> {
public:
    LockableBuffer(Device* device, std::vector<std::uint8_t> bytes, DWORD usage);
    ~LockableBuffer() override;
    HRESULT GetDevice(IDirect3DDevice9** device) override;
    HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override;
    HRESULT Unlock() override;
    GLuint id() const { return id_; }
    std::uint64_t serial() const { return serial_; }
    // The memory copy (what GL holds after the last Unlock).
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    Device* device_;
    GLuint id_ = 0;
    std::uint64_t serial_;
    std::vector<std::uint8_t> bytes_;
    GLenum gl_usage_;
    bool locked_ = false;
    UINT locked_offset_ = 0;
    UINT locked_size_ = 0;
    bool discard_ = false;
    bool read_only_ = false;
};

class VertexBuffer final : public LockableBuffer<IDirect3DVertexBuffer9> {
public:
    VertexBuffer(Device* device, UINT length, DWORD usage)
        : LockableBuffer(device, std::vector<std::uint8_t>(length), usage) {}
    VertexBuffer(Device* device, std::vector<std::uint8_t> bytes) : LockableBuffer(device, std::move(bytes), 0) {}
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_VERTEXBUFFER; }
};

class IndexBuffer final : public LockableBuffer<IDirect3DIndexBuffer9> {
public:
    IndexBuffer(Device* device, UINT length, DWORD usage, D3DFORMAT format)
        : LockableBuffer(device, std::vector<std::uint8_t>(length), usage), format_(format) {}
    IndexBuffer(Device* device, std::vector<std::uint8_t> bytes, D3DFORMAT format)
        : LockableBuffer(device, std::move(bytes), 0), format_(format) {}
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_INDEXBUFFER; }
    D3DFORMAT format() const { return format_; }

private:
    D3DFORMAT format_;
};

struct StreamBinding {
    VertexBuffer* buffer = nullptr;
    UINT offset = 0;
    UINT stride = 0;
    UINT frequency = 1;  // SetStreamSourceFreq's setting
};
using StreamBindings = std::array<StreamBinding, 4>;

// Instances per element of a stream's data for GL's attribute divisor: 0 for
// vertex data, N for D3DSTREAMSOURCE_INSTANCEDATA | N.
GLuint stream_divisor(const StreamBinding& stream);

// A declaration keeps one vertex array per combination of buffers it was
// drawn with; a change of stream offset only moves that stream's attributes.
class VertexDeclaration final : public RefCounted<IDirect3DVertexDeclaration9> {
public:
    VertexDeclaration(Device* device, std::vector<D3DVERTEXELEMENT9> elements);
    ~VertexDeclaration() override;
    HRESULT GetDeclaration(D3DVERTEXELEMENT9* elements, UINT* count) override;

    // Binds the vertex array for these streams and indices.
    void bind(const StreamBindings& streams, IndexBuffer* indices);
    const std::vector<D3DVERTEXELEMENT9>& elements() const { return elements_; }

private:
    struct Key {
        std::array<std::uint64_t, 4> buffers{};
        std::array<UINT, 4> strides{};
        std::array<GLuint, 4> divisors{};
        std::uint64_t indices = 0;
        bool operator==(const Key&) const = default;
    };
    struct Entry {
        Key key;
        GLuint vertex_array = 0;
        std::array<UINT, 4> offsets{};  // where the attributes point now
    };

    Device* device_;
    std::vector<D3DVERTEXELEMENT9> elements_;
    std::vector<Entry> arrays_;
};

// The device's memory of what GL is set to, so that nothing is set twice.
struct GlState {
    GLuint program = ~0u;
    GLuint vertex_array = ~0u;
    GLuint framebuffer = ~0u;
    GLuint texture_0 = ~0u;
    int depth_test = -1;
    int depth_write = -1;
    int blend = -1;
    int cull = -1;  // D3DCULL value
    DWORD clip_planes = 0;  // the D3DRS_CLIPPLANEENABLE bits in force
    // The depth bias as Direct3D states it: the two states' float bits.
    DWORD depth_bias = 0;
    DWORD slope_scale_depth_bias = 0;
    GLenum blend_source = 0;
    GLenum blend_destination = 0;
    GLenum clip_origin = GL_LOWER_LEFT;
    std::array<GLint, 4> viewport{-1, -1, -1, -1};
};

// Uniforms the device feeds into whatever program draws: the material's
// diffuse colour and the fog switch. Looked up once per program.
struct DeviceUniforms {
    GLuint program = 0;
    GLint material_diffuse = -1;
    GLint fog_enable = -1;
    GLint target_size = -1;
    GLint window_height = -1;
    std::uint64_t material_version = ~0ull;
    int fog = -1;
    std::array<float, 2> size{-1, -1};
    float window_height_value = -1;
};

class Direct3D;

class Device final : public RefCounted<IDirect3DDevice9> {
public:
    Device(Direct3D* direct_3d, HWND window, void* context, const D3DPRESENT_PARAMETERS& parameters, D3DDEVTYPE type);
    ~Device() override;

    HRESULT TestCooperativeLevel() override { return D3D_OK; }
    HRESULT GetDeviceCaps(D3DCAPS9* caps) override;
    HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override;
    HRESULT Present(const RECT*, const RECT*, HWND, const void*) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
    HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override;
    HRESULT SetMaterial(const D3DMATERIAL9* material) override;
    HRESULT GetMaterial(D3DMATERIAL9* material) override;
    HRESULT GetViewport(D3DVIEWPORT9* viewport) override;
    HRESULT SetViewport(const D3DVIEWPORT9* viewport) override;
    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture9** texture, HANDLE* shared) override;
    HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multi_sample,
                                      DWORD quality, BOOL discard, IDirect3DSurface9** surface,
                                      HANDLE* shared) override;
    HRESULT GetRenderTarget(DWORD index, IDirect3DSurface9** surface) override;
    HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* surface) override;
    HRESULT GetDepthStencilSurface(IDirect3DSurface9** surface) override;
    HRESULT SetDepthStencilSurface(IDirect3DSurface9* surface) override;
    HRESULT GetBackBuffer(UINT swap_chain, UINT index, DWORD type, IDirect3DSurface9** surface) override;
    HRESULT StretchRect(IDirect3DSurface9* source, const RECT* source_rect, IDirect3DSurface9* dest,
                        const RECT* dest_rect, D3DTEXTUREFILTERTYPE filter) override;
    HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                    IDirect3DVertexDeclaration9** declaration) override;
    HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) override;
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, IDirect3DVertexBuffer9** buffer,
                               HANDLE* shared) override;
    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool, IDirect3DIndexBuffer9** buffer,
                              HANDLE* shared) override;
    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) override;
    HRESULT SetStreamSourceFreq(UINT stream, UINT setting) override;
    HRESULT GetStreamSourceFreq(UINT stream, UINT* setting) override;
    HRESULT SetIndices(IDirect3DIndexBuffer9* buffer) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT base_vertex, UINT min_index, UINT vertex_count,
                                 UINT start_index, UINT primitive_count) override;
    HRESULT CreateQuery(D3DQUERYTYPE type, IDirect3DQuery9** query) override;

    // For the effect, the sprite, the font and meshes.
    void make_current();
    void set_effect_program(GLuint program) { effect_program_ = program; }
    GLuint effect_program() const { return effect_program_; }
    // Binds the render target and applies the render states, the texture of
    // stage 0 and the device uniforms for a draw with `program`.
    void prepare_draw(GLuint program);
    // Binds the render target and sets GL state directly (sprites and text).
    void prepare_overlay_draw(GLuint program, bool alpha_blend);
    void bind_vertex_array(GLuint vertex_array);
    void bind_texture_0(GLuint texture);
    void bind_framebuffer(GLuint framebuffer);
    void use_program(GLuint program);
    GLuint plain_program() const { return plain_program_; }
    UINT target_width() const;
    UINT target_height() const;
    const D3DPRESENT_PARAMETERS& parameters() const { return parameters_; }
    Direct3D* direct_3d() const { return direct_3d_; }
    GLuint white_texture() const { return white_texture_; }
    void forget_vertex_array(GLuint vertex_array);
    void forget_texture(GLuint texture);
    // Drops the framebuffers a texture or surface with this serial was part of.
    void forget_framebuffers_of(std::uint64_t serial);
    void forget_program(GLuint program);

    // The last presented picture, top row first.
    bool read_presented(std::vector<std::uint8_t>& rgba, int& width, int& height);
    // A rectangle of a colour surface, top row first (the back buffer's where it is drawn now).
    void read_colour(Surface* surface, const RECT& area, std::vector<std::uint8_t>& rgba);

private:
    void create_back_buffer();
    void bind_target();
    // The framebuffer that has only this colour surface (made on first use);
    // the window's own for the back buffer while it is drawn there.
    GLuint colour_framebuffer(Surface* surface);
    // The same, always the surface's own (never the window's).
    GLuint own_colour_framebuffer(Surface* surface);
    void set_clip_origin(GLenum origin);
    // Whether the back buffer can be the window's own framebuffer: not
    // multisampled, the window's size, and the window's framebuffer holding
    // the same colour, depth and stencil bits as our own targets (and GL
    // able to put its clip origin at the upper left).
    bool can_draw_into_window() const;
    // Present's two ways: a swap of the window drawn into, or a copy of our own back buffer into it.
    void present_from_window();
    void present_copy();
    // Reads the bits of the window's own framebuffer (at creation).
    void probe_window_framebuffer();
    void choose_where_to_draw();
    // Moves the back buffer's picture into the window, or into its own
    // renderbuffer, where it is drawn next (a depth surface of the game's own
    // with the back buffer cannot be joined to the window's framebuffer).
    void move_back_buffer(bool into_window);
    // GL's row of a rectangle's lower edge in the bound target: Direct3D
    // counts rows from the top, which our own targets keep first and the window last.
    GLint gl_rows_from(LONG top, LONG bottom, bool window) const;
    void apply_states();
    void apply_device_uniforms(GLuint program);
    void set_depth_test(bool on);
    void set_depth_write(bool on);
    void set_blend(bool on, GLenum source, GLenum destination);
    void set_cull(DWORD mode);
    void set_clip_planes(DWORD planes);
    void set_depth_bias(DWORD bias, DWORD slope_scale);
    void set_viewport(GLint x, GLint y, GLint width, GLint height);
    // A stretch drawn as a quad, filtered or point sampled; false when it cannot be (then it is copied).
    bool draw_stretch(Surface* from, const RECT& from_area, Surface* to, const RECT& to_area, bool filtered);
    void apply_window_mode();
    // Whether presenting waits for the display's vertical blank (interval one, where offered).
    bool waits_for_vertical_blank() const;
    void apply_presentation_interval();

    Direct3D* direct_3d_;
    HWND window_;
    void* context_;
    D3DPRESENT_PARAMETERS parameters_;
    D3DDEVTYPE type_;
    Surface* back_buffer_ = nullptr;
    Surface* auto_depth_ = nullptr;
    Surface* render_target_ = nullptr;   // holds a reference
    Surface* depth_stencil_ = nullptr;   // holds a reference, may be null
    GLuint resolve_framebuffer_ = 0;
    GLuint resolve_texture_ = 0;
    bool presented_ = false;
    GLuint presented_framebuffer_ = 0;  // the back buffer's, or the resolved copy's when multisampled
    bool back_buffer_drawn_since_present_ = false;
    // The back buffer is the window's own framebuffer (no copy to show it),
    // its picture there unless moved to its renderbuffer for a while.
    bool draws_into_window_ = false;
    bool back_buffer_in_window_ = false;
    bool target_is_window_ = false;  // the bound target is the window's framebuffer
    bool window_matches_targets_ = false;  // colour, depth and stencil bits as our own targets'
    int window_alpha_bits_ = 0;
    bool wait_for_vertical_blank_ = false;
    std::vector<std::pair<std::pair<std::uint64_t, std::uint64_t>, GLuint>> framebuffers_;
    GLuint current_target_framebuffer_ = 0;
    bool target_dirty_ = true;
    D3DVIEWPORT9 viewport_{};
    std::array<DWORD, 256> render_states_{};
    D3DMATERIAL9 material_{};
    std::uint64_t material_version_ = 0;
    std::array<Texture*, 8> textures_{};  // not referenced, as the game keeps its textures
    VertexDeclaration* declaration_ = nullptr;
    StreamBindings streams_{};
    IndexBuffer* indices_ = nullptr;
    GLuint effect_program_ = 0;
    GLuint plain_program_ = 0;
    GLuint white_texture_ = 0;
    class StretchDrawing* stretch_drawing_ = nullptr;  // made when first stretched
    std::vector<DeviceUniforms> uniforms_;
    GlState gl_;
    bool in_scene_ = false;
    struct {
        int x = 0, y = 0, w = 0, h = 0;
    } windowed_rect_;  // where the window was before it went full screen
};

// Adapter facts read from a short-lived GL context.
struct AdapterFacts {
    bool valid = false;
    std::string vendor, renderer, version;
    GLint max_texture_size = 0;
    GLint max_samples = 0;
    GLint max_vertex_attributes = 0;
    GLint max_texture_units = 0;
    GLint max_draw_buffers = 0;
    GLint max_vertex_uniforms = 0;
    // The driver lets a swap wait for the display's vertical blank.
    bool swap_control = false;
};

class Direct3D final : public RefCounted<IDirect3D9> {
public:
    Direct3D();
    UINT GetAdapterCount() override;
    HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER9* identifier) override;
    UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format) override;
    HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* display_mode) override;
    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* display_mode) override;
    HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT display_format, D3DFORMAT back_buffer_format,
                            BOOL windowed) override;
    HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapter_format, DWORD usage,
                              D3DRESOURCETYPE resource_type, D3DFORMAT check_format) override;
    HRESULT CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT surface_format, BOOL windowed,
                                       D3DMULTISAMPLE_TYPE multi_sample, DWORD* quality_levels) override;
    HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) override;
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focus_window, DWORD behavior_flags,
                         D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) override;

    const AdapterFacts& facts();
    // GL sample count for a multisample type and quality (0 = none).
    int samples_for(D3DMULTISAMPLE_TYPE type, DWORD quality);

private:
    AdapterFacts facts_;
    bool probed_ = false;
};

}  // namespace platform::d3d9
