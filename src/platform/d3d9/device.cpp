// The device on an OpenGL 3.3 core context in the game's SDL window. Where
// the window's framebuffer can hold the back buffer (not multisampled, the
// window's size, the same bits as our own targets), the back buffer is drawn
// there directly and Present only swaps; every draw and rectangle is then
// turned the right way up for the window's rows. Otherwise the back buffer is
// a framebuffer of our own; Present copies it to the window (scaled with the
// aspect kept) and swaps, keeping a resolved copy only of a multisampled back
// buffer: a plain one is read back as it is.

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/autoplay.h"
#include "platform/d3d9/internal.h"
#include "platform/d3d9/stretch.h"
#include "platform/sdl/host.h"

namespace platform::d3d9 {

namespace {

// The most recently constructed device, whose presented picture is handed out through the
// back-buffer reader. Its destructor clears this only if it is still the one named here.
Device* presenting_device = nullptr;

// Registered with set_back_buffer_reader; it gives false when no device exists.
bool read_presented_picture(Picture& out) {
    if (!presenting_device) return false;
    return presenting_device->read_presented(out.rgba, out.width, out.height);
}

// Draws without an effect: positions are already clip positions.
const char* const plain_vertex =
    "in vec3 in_position;\n"
    "in vec4 in_color;\n"
    "in vec2 in_texcoord;\n"
    "out vec4 color;\n"
    "out vec2 texcoord;\n"
    "void main() {\n"
    "    color = in_color;\n"
    "    texcoord = in_texcoord;\n"
    "    gl_Position = d3d_position(vec4(in_position, 1.0));\n"
    "}\n";
// Multiplies texture 0 by the vertex colour. With no texture set, apply_states binds a 1×1 white
// texture, so the colour comes through unchanged.
const char* const plain_fragment =
    "uniform sampler2D texture_0;\n"
    "uniform vec4 d3d_material_diffuse;\n"
    "in vec4 color;\n"
    "in vec2 texcoord;\n"
    "out vec4 fragment;\n"
    "void main() { fragment = texture(texture_0, texcoord) * color; }\n";

// Any value outside the D3DBLEND list becomes GL_ONE.
GLenum blend_factor(DWORD value) {
    switch (value) {
        case D3DBLEND_ZERO: return GL_ZERO;
        case D3DBLEND_ONE: return GL_ONE;
        case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
        case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
        case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
        case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
        case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
        case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
        case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
        case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
        default: return GL_ONE;
    }
}

}  // namespace

// The device.

Device::Device(Direct3D* direct_3d, HWND window, void* context, const D3DPRESENT_PARAMETERS& parameters,
               D3DDEVTYPE type)
    : direct_3d_(direct_3d), window_(window), context_(context), parameters_(parameters), type_(type) {
    // The device holds a reference on its Direct3D object until its destructor releases it,
    // because caps and sample limits are read from it throughout.
    direct_3d_->AddRef();
    // Every GL call below needs this device's context current.
    make_current();
    // Depth testing starts on only when the parameters ask for an automatic depth buffer.
    render_states_[D3DRS_ZENABLE] = parameters_.EnableAutoDepthStencil ? TRUE : FALSE;
    render_states_[D3DRS_FILLMODE] = 3;
    render_states_[D3DRS_ZWRITEENABLE] = TRUE;
    render_states_[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    render_states_[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    render_states_[D3DRS_CULLMODE] = D3DCULL_CCW;
    render_states_[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    render_states_[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    render_states_[D3DRS_LIGHTING] = TRUE;
    material_.Diffuse = {1, 1, 1, 1};
    material_.Ambient = {1, 1, 1, 1};

    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CCW);
    // Values for attributes a declaration does not feed: white colour and texture coordinate (0,
    // 0), so the plain shader draws untextured geometry white.
    glVertexAttrib4f(slot_color, 1, 1, 1, 1);
    glVertexAttrib4f(slot_texcoord, 0, 0, 0, 1);
    // Rows are packed with no padding for uploads and reads; for example, a 5-pixel row of 3-byte
    // pixels is read as 15 bytes instead of being padded to 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);

    // Bound in place of texture 0 whenever no texture is set, so texture(texture_0, …) yields
    // white.
    glGenTextures(1, &white_texture_);
    bind_texture_0(white_texture_);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    std::string log;
    plain_program_ = build_program(std::string(shader_prelude) + plain_vertex,
                                   std::string(shader_prelude) + plain_fragment, log);
    // On failure plain_program_ stays 0 and the message names the shader log; the device is still
    // made.
    if (!plain_program_) std::fprintf(stderr, "pinwheel: built-in shader failed: %s\n", log.c_str());

    // The steps that follow must run in this order: the probe sets window_matches_targets_, which
    // choose_where_to_draw reads at the end of create_back_buffer, and the window mode comes
    // before the back buffer because a zero back-buffer size is read from the window's size.
    glGenFramebuffers(1, &resolve_framebuffer_);
    glGenTextures(1, &resolve_texture_);
    probe_window_framebuffer();
    apply_window_mode();
    apply_presentation_interval();
    create_back_buffer();
    // Registers this device as the one whose presented picture the back-buffer reader returns.
    presenting_device = this;
    platform::set_back_buffer_reader(&read_presented_picture);
}

Device::~Device() {
    // The context must be current so that the deletions below free this context's objects.
    make_current();
    if (presenting_device == this) {
        presenting_device = nullptr;
        platform::set_back_buffer_reader(nullptr);
    }
    // Releases every object the device keeps alive: the declaration, stream buffers, indices,
    // targets, the back buffer and the automatic depth buffer.
    if (declaration_) declaration_->Release();
    for (auto& stream : streams_) {
        if (stream.buffer) stream.buffer->Release();
    }
    if (indices_) indices_->Release();
    if (render_target_) render_target_->Release();
    if (depth_stencil_) depth_stencil_->Release();
    if (back_buffer_) back_buffer_->Release();
    if (auto_depth_) auto_depth_->Release();
    for (auto& entry : framebuffers_) glDeleteFramebuffers(1, &entry.second);
    glDeleteFramebuffers(1, &resolve_framebuffer_);
    glDeleteTextures(1, &resolve_texture_);
    glDeleteTextures(1, &white_texture_);
    if (plain_program_) glDeleteProgram(plain_program_);
    delete stretch_drawing_;
    // The context is unbound before it is deleted, and the Direct3D object is released last
    // because it owns the window's display.
    SDL_GL_MakeCurrent(platform::sdl::sdl_window(window_), nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    direct_3d_->Release();
}

void Device::probe_window_framebuffer() {
    // Binding 0 selects the window's default framebuffer, whose attachments are queried below.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    auto bits = [](GLenum attachment, GLenum size) {
        GLint type = GL_NONE, value = 0;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
        // An attachment that does not exist counts as 0 bits.
        if (type == GL_NONE) return 0;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, size, &value);
        return static_cast<int>(value);
    };
    const int red = bits(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE);
    const int green = bits(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE);
    const int blue = bits(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE);
    window_alpha_bits_ = bits(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE);
    const int depth = bits(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE);
    const int stencil = bits(GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE);
    // Our own depth surfaces are all 24-bit depths with 8 stencil bits; the
    // window's rows are turned by its clip origin (GL 4.5, or an extension).
    const bool clip_control = epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control");
    // The window can hold the back buffer only if it has 8-bit red, green and blue and a 24-bit
    // depth with 8 stencil bits like our own surfaces, and its rows can be turned by the clip
    // origin.
    window_matches_targets_ =
        clip_control && red == 8 && green == 8 && blue == 8 && depth == 24 && stencil == 8;
    // Clears any GL errors the queries raised so that later error checks do not see them.
    while (glGetError() != GL_NO_ERROR) {
    }
    // ~0u marks the cached binding as unknown, so the next bind_framebuffer calls GL.
    gl_.framebuffer = ~0u;
}

bool Device::can_draw_into_window() const {
    if (!window_matches_targets_ || !back_buffer_ || back_buffer_->samples() > 0) return false;
    // An A8R8G8B8 back buffer needs the window to store alpha too; otherwise its alpha would be
    // lost.
    if (parameters_.BackBufferFormat == D3DFMT_A8R8G8B8 && window_alpha_bits_ < 8) return false;
    SDL_Window* sdl = platform::sdl::sdl_window(window_);
    if (!sdl) return false;
    int width = 0, height = 0;
    // The drawable size is in pixels and can differ from the window's size on high-density
    // displays; it must match the back buffer exactly.
    SDL_GL_GetDrawableSize(sdl, &width, &height);
    return width == static_cast<int>(back_buffer_->width()) && height == static_cast<int>(back_buffer_->height());
}

void Device::choose_where_to_draw() {
    const bool into_window = can_draw_into_window();
    // Nothing changes while the choice stays the same.
    if (into_window == draws_into_window_) return;
    // What the back buffer held is not carried over: after a present (or a
    // reset) it is undefined, as with Direct3D's discarding swap effect.
    draws_into_window_ = into_window;
    back_buffer_in_window_ = into_window;
    target_dirty_ = true;
}

// Copies the back buffer between its own framebuffer and the window, turning the rows over. It
// runs only while drawing into the window and when the back buffer is not already where it is
// wanted.
void Device::move_back_buffer(bool into_window) {
    if (!draws_into_window_ || back_buffer_in_window_ == into_window) return;
    const GLuint own = own_colour_framebuffer(back_buffer_);
    const GLint width = static_cast<GLint>(back_buffer_->width());
    const GLint height = static_cast<GLint>(back_buffer_->height());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, into_window ? own : 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, into_window ? 0 : own);
    // Destination rows run from `height` to 0, so the copy is turned upside down.
    glBlitFramebuffer(0, 0, width, height, 0, height, width, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl_.framebuffer = ~0u;
    target_dirty_ = true;
    back_buffer_in_window_ = into_window;
}

// In the window, rows count from the bottom, so the GL row is the height less the bottom edge:
// with a height of 600, a rectangle from row 100 to row 200 starts at GL row 400. Our own targets
// take the top as it is.
GLint Device::gl_rows_from(LONG top, LONG bottom, bool window) const {
    return static_cast<GLint>(window ? static_cast<LONG>(back_buffer_->height()) - bottom : top);
}

void Device::set_clip_origin(GLenum origin) {
    // Skips the GL call when the origin is already set; glClipControl needs GL 4.5 or the
    // clip-control extension, which the window path requires.
    if (gl_.clip_origin == origin) return;
    glClipControl(origin, GL_NEGATIVE_ONE_TO_ONE);
    gl_.clip_origin = origin;
}

void Device::make_current() {
    // Switches contexts only when needed, since another context may be current.
    if (SDL_GL_GetCurrentContext() != context_) {
        SDL_GL_MakeCurrent(platform::sdl::sdl_window(window_), static_cast<SDL_GLContext>(context_));
    }
}

bool Device::waits_for_vertical_blank() const {
    // Only interval one waits, and only when the caps report it.
    if (parameters_.PresentationInterval != D3DPRESENT_INTERVAL_ONE) return false;
    D3DCAPS9 caps{};
    direct_3d_->GetDeviceCaps(D3DADAPTER_DEFAULT, type_, &caps);
    return (caps.PresentationIntervals & D3DPRESENT_INTERVAL_ONE) != 0;
}

void Device::apply_presentation_interval() {
    // Interval one waits for the vertical blank; immediate (and the default,
    // in this stand-in) shows each frame as it is presented, the game's own
    // timer keeping the pace.
    wait_for_vertical_blank_ = waits_for_vertical_blank();
    // Under autoplay the swap never waits: Present waits for the harness's own vertical blank
    // instead.
    SDL_GL_SetSwapInterval(wait_for_vertical_blank_ && !platform::autoplay::enabled() ? 1 : 0);
}

void Device::apply_window_mode() {
    SDL_Window* sdl = platform::sdl::sdl_window(window_);
    if (!sdl) return;
    bool full_screen = (SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Returns when the window is already full screen exactly when the parameters ask for it.
    if (full_screen == !parameters_.Windowed) return;
    if (!parameters_.Windowed) {
        // The window also covers its display by itself, for desktops whose
        // window manager does not act on full-screen requests (or that have none).
        SDL_GetWindowPosition(sdl, &windowed_rect_.x, &windowed_rect_.y);
        SDL_GetWindowSize(sdl, &windowed_rect_.w, &windowed_rect_.h);
        SDL_Rect display{};
        // A negative display index (an error) falls back to display 0; if the bounds cannot be
        // read, the window is only asked to go full screen.
        if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(sdl), 0), &display) == 0) {
            SDL_SetWindowPosition(sdl, display.x, display.y);
            SDL_SetWindowSize(sdl, display.w, display.h);
        }
        SDL_SetWindowFullscreen(sdl, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(sdl, 0);
        // Restores the saved size only if one was saved by an earlier switch to full screen.
        if (windowed_rect_.w > 0 && windowed_rect_.h > 0) {
            SDL_SetWindowSize(sdl, windowed_rect_.w, windowed_rect_.h);
            SDL_SetWindowPosition(sdl, windowed_rect_.x, windowed_rect_.y);
        }
    }
}

void Device::create_back_buffer() {
    if (parameters_.BackBufferWidth == 0 || parameters_.BackBufferHeight == 0) {
        int width = 640, height = 480;
        if (SDL_Window* sdl = platform::sdl::sdl_window(window_)) SDL_GetWindowSize(sdl, &width, &height);
        if (parameters_.BackBufferWidth == 0) parameters_.BackBufferWidth = width;
        if (parameters_.BackBufferHeight == 0) parameters_.BackBufferHeight = height;
    }
    if (parameters_.BackBufferFormat == D3DFMT_UNKNOWN) parameters_.BackBufferFormat = D3DFMT_X8R8G8B8;
    int samples = direct_3d_->samples_for(parameters_.MultiSampleType, parameters_.MultiSampleQuality);
    // A request above what the context offers is lowered to the maximum.
    samples = std::min(samples, direct_3d_->facts().max_samples);
    UINT width = parameters_.BackBufferWidth;
    UINT height = parameters_.BackBufferHeight;

    // Every cached framebuffer is dropped, since the surfaces attached to them are about to change
    // size.
    for (auto& entry : framebuffers_) glDeleteFramebuffers(1, &entry.second);
    framebuffers_.clear();
    gl_.framebuffer = ~0u;

    // Existing surfaces are resized in place, so pointers the game already holds stay valid.
    if (back_buffer_) {
        back_buffer_->resize(width, height, samples);
    } else {
        back_buffer_ = new Surface(this, width, height, parameters_.BackBufferFormat, D3DUSAGE_RENDERTARGET, samples);
    }
    if (parameters_.EnableAutoDepthStencil) {
        if (auto_depth_) {
            auto_depth_->resize(width, height, samples);
        } else {
            auto_depth_ = new Surface(this, width, height, parameters_.AutoDepthStencilFormat, D3DUSAGE_DEPTHSTENCIL,
                                      samples);
        }
    } else if (auto_depth_) {
        auto_depth_->Release();
        auto_depth_ = nullptr;
    }
    // A reset points the device back at the back buffer and its depth buffer.
    if (render_target_) render_target_->Release();
    render_target_ = back_buffer_;
    render_target_->AddRef();
    if (depth_stencil_) depth_stencil_->Release();
    depth_stencil_ = auto_depth_;
    if (depth_stencil_) depth_stencil_->AddRef();
    // The viewport covers the whole new back buffer.
    viewport_ = D3DVIEWPORT9{0, 0, width, height, 0.0f, 1.0f};
    target_dirty_ = true;

    // The resolve texture matches the back buffer's size; it receives the resolved copy of a
    // multisampled back buffer and the kept copy of a picture shown from the window.
    bind_texture_0(resolve_texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    bind_framebuffer(resolve_framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolve_texture_, 0);
    // No picture can be read until the next Present.
    presented_ = false;
    // Clearing the flag makes choose_where_to_draw decide afresh, and it puts the back buffer in
    // the window at once if the window fits.
    draws_into_window_ = false;
    choose_where_to_draw();
}

void Device::bind_framebuffer(GLuint framebuffer) {
    // Code that binds framebuffers with glBindFramebuffer directly must set gl_.framebuffer to ~0u
    // afterwards, as StretchRect, Present and the reads do, or a later bind could be skipped.
    if (gl_.framebuffer == framebuffer) return;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl_.framebuffer = framebuffer;
}

void Device::use_program(GLuint program) {
    if (gl_.program == program) return;
    glUseProgram(program);
    gl_.program = program;
}

void Device::bind_vertex_array(GLuint vertex_array) {
    if (gl_.vertex_array == vertex_array) return;
    glBindVertexArray(vertex_array);
    gl_.vertex_array = vertex_array;
}

void Device::bind_texture_0(GLuint texture) {
    if (gl_.texture_0 == texture) return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    gl_.texture_0 = texture;
}

void Device::forget_vertex_array(GLuint vertex_array) {
    // The forget_* methods are for objects being deleted: a GL name may be reused for a new
    // object, and a stale cache would then skip its bind.
    if (gl_.vertex_array == vertex_array) gl_.vertex_array = ~0u;
}

void Device::forget_texture(GLuint texture) {
    if (gl_.texture_0 == texture) gl_.texture_0 = ~0u;
    // Stage slots naming the deleted texture are cleared too, since SetTexture keeps no reference.
    for (auto& bound : textures_) {
        if (bound && bound->id() == texture) bound = nullptr;
    }
}

void Device::forget_framebuffers_of(std::uint64_t serial) {
    for (auto it = framebuffers_.begin(); it != framebuffers_.end();) {
        // An entry is dropped when either half of its key, divided by 64, equals `serial`, whether
        // the surface is its colour or its depth attachment.
        if (it->first.first / 64 != serial && it->first.second / 64 != serial) {
            ++it;
            continue;
        }
        if (gl_.framebuffer == it->second) gl_.framebuffer = ~0u;
        // If the bound target's framebuffer goes, the next draw builds a new one.
        if (current_target_framebuffer_ == it->second) target_dirty_ = true;
        glDeleteFramebuffers(1, &it->second);
        it = framebuffers_.erase(it);
    }
}

void Device::forget_program(GLuint program) {
    if (gl_.program == program) gl_.program = ~0u;
    // A deleted effect program falls back to the plain one, and its cached uniform locations go
    // with it.
    if (effect_program_ == program) effect_program_ = 0;
    uniforms_.erase(std::remove_if(uniforms_.begin(), uniforms_.end(),
                                   [program](const DeviceUniforms& u) { return u.program == program; }),
                    uniforms_.end());
}

// Without a render target the back buffer's size from the parameters is used.
UINT Device::target_width() const { return render_target_ ? render_target_->width() : parameters_.BackBufferWidth; }
UINT Device::target_height() const {
    return render_target_ ? render_target_->height() : parameters_.BackBufferHeight;
}

void Device::bind_target() {
    // Framebuffer lookups run only after the target, depth surface or viewport may have changed.
    if (target_dirty_) {
        // The back buffer with its own depth buffer (or none) is the window's
        // framebuffer; with a depth surface of the game's own it is drawn in
        // its renderbuffer for a while.
        const bool back_buffer = draws_into_window_ && render_target_ == back_buffer_;
        // The window is used only for the back buffer with the automatic depth buffer or none;
        // with the game's own depth surface the back buffer moves back into its own framebuffer.
        const bool window = back_buffer && (!depth_stencil_ || depth_stencil_ == auto_depth_);
        if (back_buffer) move_back_buffer(window);
        GLuint framebuffer = 0;
        if (!window) {
            // Framebuffers are cached per colour-and-depth pair and found by a linear search;
            // depth 0 means none.
            auto key = std::make_pair(render_target_->key(), depth_stencil_ ? depth_stencil_->key() : 0);
            for (const auto& entry : framebuffers_) {
                if (entry.first == key) framebuffer = entry.second;
            }
            if (!framebuffer) {
                glGenFramebuffers(1, &framebuffer);
                bind_framebuffer(framebuffer);
                render_target_->attach(GL_COLOR_ATTACHMENT0);
                if (depth_stencil_) depth_stencil_->attach(GL_DEPTH_STENCIL_ATTACHMENT);
                framebuffers_.emplace_back(key, framebuffer);
            }
        }
        current_target_framebuffer_ = framebuffer;
        target_is_window_ = window;
        target_dirty_ = false;
    }
    // Any draw to the back buffer after a Present makes the presented picture unreadable unless it
    // was resolved.
    if (render_target_ == back_buffer_) back_buffer_drawn_since_present_ = true;
    bind_framebuffer(current_target_framebuffer_);
    // The window keeps its rows the other way round: its front faces turn too.
    // The window keeps its rows the other way round: its clip origin is at
    // the upper left, so that the picture, its front faces and the pixels an
    // edge takes are the same as in our own targets.
    set_clip_origin(target_is_window_ ? GL_UPPER_LEFT : GL_LOWER_LEFT);
    // The viewport's rows count from the top; gl_rows_from turns them for the window.
    const LONG top = static_cast<LONG>(viewport_.Y);
    const LONG bottom = top + static_cast<LONG>(viewport_.Height);
    set_viewport(static_cast<GLint>(viewport_.X), gl_rows_from(top, bottom, target_is_window_),
                 static_cast<GLint>(viewport_.Width), static_cast<GLint>(viewport_.Height));
}

GLuint Device::colour_framebuffer(Surface* surface) {
    // The back buffer in window mode is the window (framebuffer 0); it is first moved there if it
    // was away.
    if (surface == back_buffer_ && draws_into_window_) {
        move_back_buffer(true);
        return 0;
    }
    return own_colour_framebuffer(surface);
}

GLuint Device::own_colour_framebuffer(Surface* surface) {
    // A colour-only framebuffer is keyed with depth 0 and made once per surface.
    const auto key = std::make_pair(surface->key(), std::uint64_t{0});
    for (const auto& entry : framebuffers_) {
        if (entry.first == key) return entry.second;
    }
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    bind_framebuffer(framebuffer);
    surface->attach(GL_COLOR_ATTACHMENT0);
    framebuffers_.emplace_back(key, framebuffer);
    return framebuffer;
}

HRESULT Device::StretchRect(IDirect3DSurface9* source, const RECT* source_rect, IDirect3DSurface9* dest,
                            const RECT* dest_rect, D3DTEXTUREFILTERTYPE filter) {
    auto* from = static_cast<Surface*>(source);
    auto* to = static_cast<Surface*>(dest);
    // A copy from a surface onto itself, or involving a depth surface, is refused.
    if (!from || !to || from == to || from->is_depth() || to->is_depth()) return D3DERR_INVALIDCALL;
    const RECT whole_from{0, 0, static_cast<LONG>(from->width()), static_cast<LONG>(from->height())};
    const RECT whole_to{0, 0, static_cast<LONG>(to->width()), static_cast<LONG>(to->height())};
    const RECT& a = source_rect ? *source_rect : whole_from;
    const RECT& b = dest_rect ? *dest_rect : whole_to;
    const bool same_size = a.right - a.left == b.right - b.left && a.bottom - a.top == b.bottom - b.top;
    // Multisampled pictures can be copied only at the same size, and only into plain surfaces.
    if (to->samples() > 0 || (from->samples() > 0 && !same_size)) return D3DERR_INVALIDCALL;
    // Both rectangles must be non-empty and lie within their surfaces: on an 800×600 surface {0,
    // 0, 800, 600} passes, but a right edge of 801 fails.
    if (a.left < 0 || a.top < 0 || a.right > whole_from.right || a.bottom > whole_from.bottom || a.left >= a.right ||
        a.top >= a.bottom || b.left < 0 || b.top < 0 || b.right > whole_to.right || b.bottom > whole_to.bottom ||
        b.left >= b.right || b.top >= b.bottom) {
        return D3DERR_INVALIDCALL;
    }
    make_current();
    const bool drawn_filter = filter == D3DTEXF_LINEAR || filter == D3DTEXF_POINT;
    // Scaling from a plain source first tries drawing with the stretch shader; if that is not
    // possible, it falls back to the blit below.
    if (drawn_filter && !same_size && from->samples() == 0 && draw_stretch(from, a, to, b, filter == D3DTEXF_LINEAR)) {
        return D3D_OK;
    }
    const GLuint read = colour_framebuffer(from);
    const GLuint draw = colour_framebuffer(to);
    // Marks the back buffer as drawn over, as a draw would.
    if (to == back_buffer_) back_buffer_drawn_since_present_ = true;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, read);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, draw);
    // Our own surfaces keep their rows the same way round, so the rectangles
    // map straight across; the window's rows run the other way, so there each
    // rectangle's top edge lies at the window's height less its top.
    const auto top_row = [this](const RECT& r, GLuint framebuffer) {
        return framebuffer == 0 ? static_cast<GLint>(back_buffer_->height()) - r.top : static_cast<GLint>(r.top);
    };
    const auto bottom_row = [this](const RECT& r, GLuint framebuffer) {
        return framebuffer == 0 ? static_cast<GLint>(back_buffer_->height()) - r.bottom : static_cast<GLint>(r.bottom);
    };
    glBlitFramebuffer(a.left, top_row(a, read), a.right, bottom_row(a, read), b.left, top_row(b, draw), b.right,
                      bottom_row(b, draw), GL_COLOR_BUFFER_BIT,
                      filter == D3DTEXF_LINEAR && !same_size ? GL_LINEAR : GL_NEAREST);
    // The direct binds above make the cached binding unknown, and the next draw binds its target
    // again.
    gl_.framebuffer = ~0u;
    target_dirty_ = true;
    return D3D_OK;
}

bool Device::draw_stretch(Surface* from, const RECT& from_area, Surface* to, const RECT& to_area, bool filtered) {
    // Only a surface that is a texture's top level can be drawn from; others return false and are
    // blitted.
    const GLuint texture = from->top_level_texture();
    if (!texture) return false;
    if (!stretch_drawing_) stretch_drawing_ = new StretchDrawing(this);
    if (!stretch_drawing_->ready()) return false;
    const GLuint framebuffer = colour_framebuffer(to);
    const bool window = framebuffer == 0;
    if (to == back_buffer_) back_buffer_drawn_since_present_ = true;
    bind_framebuffer(framebuffer);
    // The window's upper-left clip origin keeps the drawn rectangle the right way up.
    set_clip_origin(window ? GL_UPPER_LEFT : GL_LOWER_LEFT);
    set_viewport(to_area.left, gl_rows_from(to_area.top, to_area.bottom, window), to_area.right - to_area.left,
                 to_area.bottom - to_area.top);
    // The stretch draw must not be depth-tested, blended, culled or clipped by the game's states;
    // the next draw sets them again from the render states.
    set_depth_test(false);
    set_depth_write(false);
    set_blend(false, GL_ONE, GL_ZERO);
    set_cull(D3DCULL_NONE);
    set_clip_planes(0);
    stretch_drawing_->draw(texture, from->width(), from->height(), from_area, filtered);
    // The next draw binds its own target and viewport again.
    target_dirty_ = true;
    return true;
}

void Device::set_viewport(GLint x, GLint y, GLint width, GLint height) {
    // Calls GL only when the viewport differs from the one last set.
    std::array<GLint, 4> wanted{x, y, width, height};
    if (gl_.viewport == wanted) return;
    glViewport(x, y, width, height);
    gl_.viewport = wanted;
}

void Device::set_depth_test(bool on) {
    if (gl_.depth_test == static_cast<int>(on)) return;
    if (on) glEnable(GL_DEPTH_TEST);
    else glDisable(GL_DEPTH_TEST);
    gl_.depth_test = on;
}

void Device::set_depth_write(bool on) {
    if (gl_.depth_write == static_cast<int>(on)) return;
    // glClear also obeys the depth mask, which is why Clear turns writing on before clearing
    // depth.
    glDepthMask(on ? GL_TRUE : GL_FALSE);
    gl_.depth_write = on;
}

void Device::set_blend(bool on, GLenum source, GLenum destination) {
    if (gl_.blend != static_cast<int>(on)) {
        if (on) glEnable(GL_BLEND);
        else glDisable(GL_BLEND);
        gl_.blend = on;
    }
    // Blend factors are sent only while blending is on; the cached pair is kept until they change.
    if (on && (gl_.blend_source != source || gl_.blend_destination != destination)) {
        glBlendFunc(source, destination);
        gl_.blend_source = source;
        gl_.blend_destination = destination;
    }
}

void Device::set_cull(DWORD mode) {
    if (gl_.cull == static_cast<int>(mode)) return;
    // Targets are drawn upside down (see the shader prelude), so Direct3D's
    // clockwise front faces arrive counter-clockwise: culling Direct3D's
    // counter-clockwise faces culls GL's back faces.
    if (mode == D3DCULL_NONE) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(mode == D3DCULL_CCW ? GL_BACK : GL_FRONT);
    }
    gl_.cull = static_cast<int>(mode);
}

void Device::set_clip_planes(DWORD planes) {
    // Direct3D 9 clips a shader's vertices by the planes of SetClipPlane.
    // Here the vertex shader gives each vertex its own distances
    // (gl_ClipDistance), so that an instanced draw may clip each copy by a
    // plane of its own; the state says which of the six it writes.
    planes &= 0x3F;
    // Only bits that changed are turned on or off: going from planes 0 and 1 to planes 1 and 2
    // disables 0 and enables 2.
    if (gl_.clip_planes == planes) return;
    for (int i = 0; i < 6; ++i) {
        if ((planes ^ gl_.clip_planes) & (1u << i)) {
            if (planes & (1u << i)) glEnable(GL_CLIP_DISTANCE0 + i);
            else glDisable(GL_CLIP_DISTANCE0 + i);
        }
    }
    gl_.clip_planes = planes;
}

void Device::set_depth_bias(DWORD bias, DWORD slope_scale) {
    if (gl_.depth_bias == bias && gl_.slope_scale_depth_bias == slope_scale) return;
    // Direct3D's bias is a fraction of the depth range, GL's a count of the
    // depth buffer's smallest steps (24 bits here); the slope's scale is the same.
    float bias_value = 0, slope_value = 0;
    // The states hold float bit patterns in DWORDs, so they are reinterpreted rather than
    // converted. A bias of 0.0001 becomes 0.0001 × 2^24 ≈ 1678 steps.
    std::memcpy(&bias_value, &bias, sizeof bias_value);
    std::memcpy(&slope_value, &slope_scale, sizeof slope_value);
    if (bias_value == 0 && slope_value == 0) {
        glDisable(GL_POLYGON_OFFSET_FILL);
    } else {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(slope_value, bias_value * 16777216.0f);
    }
    gl_.depth_bias = bias;
    gl_.slope_scale_depth_bias = slope_scale;
}

void Device::apply_states() {
    // Depth testing also needs a depth surface to be set; without one it stays off whatever
    // D3DRS_ZENABLE says.
    set_depth_test(render_states_[D3DRS_ZENABLE] != FALSE && depth_stencil_ != nullptr);
    set_depth_write(render_states_[D3DRS_ZWRITEENABLE] != FALSE);
    set_blend(render_states_[D3DRS_ALPHABLENDENABLE] != FALSE, blend_factor(render_states_[D3DRS_SRCBLEND]),
              blend_factor(render_states_[D3DRS_DESTBLEND]));
    set_cull(render_states_[D3DRS_CULLMODE]);
    set_clip_planes(render_states_[D3DRS_CLIPPLANEENABLE]);
    set_depth_bias(render_states_[D3DRS_DEPTHBIAS], render_states_[D3DRS_SLOPESCALEDEPTHBIAS]);
    // An empty stage 0 binds the white texture.
    GLuint texture = textures_[0] ? textures_[0]->id() : white_texture_;
    bind_texture_0(texture);
}

void Device::apply_device_uniforms(GLuint program) {
    DeviceUniforms* entry = nullptr;
    // Uniform locations are cached per program; a location of -1 (absent from the program) is
    // never set.
    for (auto& candidate : uniforms_) {
        if (candidate.program == program) entry = &candidate;
    }
    if (!entry) {
        DeviceUniforms fresh;
        fresh.program = program;
        fresh.material_diffuse = glGetUniformLocation(program, "d3d_material_diffuse");
        fresh.fog_enable = glGetUniformLocation(program, "d3d_fog_enable");
        fresh.target_size = glGetUniformLocation(program, "d3d_target_size");
        fresh.window_height = glGetUniformLocation(program, "d3d_window_height");
        uniforms_.push_back(fresh);
        entry = &uniforms_.back();
    }
    // The material is sent again only when its version has changed since this program last
    // received it.
    if (entry->material_diffuse >= 0 && entry->material_version != material_version_) {
        glUniform4f(entry->material_diffuse, material_.Diffuse.r, material_.Diffuse.g, material_.Diffuse.b,
                    material_.Diffuse.a);
        entry->material_version = material_version_;
    }
    int fog = render_states_[D3DRS_FOGENABLE] != FALSE;
    if (entry->fog_enable >= 0 && entry->fog != fog) {
        glUniform1i(entry->fog_enable, fog);
        entry->fog = fog;
    }
    // The size sent is the viewport's, not the whole target's.
    std::array<float, 2> size{static_cast<float>(viewport_.Width), static_cast<float>(viewport_.Height)};
    if (entry->target_size >= 0 && entry->size != size) {
        glUniform2f(entry->target_size, size[0], size[1]);
        entry->size = size;
    }
    // 0 tells the shader it is drawing into our own target; otherwise it gets the window's height.
    const float window_height = target_is_window_ ? static_cast<float>(back_buffer_->height()) : 0.0f;
    if (entry->window_height >= 0 && entry->window_height_value != window_height) {
        glUniform1f(entry->window_height, window_height);
        entry->window_height_value = window_height;
    }
}

void Device::prepare_draw(GLuint program) {
    make_current();
    // bind_target must run first: it sets target_is_window_, which the uniforms read, and it may
    // move the back buffer.
    bind_target();
    apply_states();
    use_program(program);
    apply_device_uniforms(program);
}

void Device::prepare_overlay_draw(GLuint program, bool alpha_blend) {
    make_current();
    bind_target();
    // Overlays ignore the game's depth, cull and blend states and blend by source alpha when
    // asked.
    set_depth_test(false);
    set_depth_write(false);
    set_blend(alpha_blend, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    set_cull(D3DCULL_NONE);
    use_program(program);
    apply_device_uniforms(program);
}

HRESULT Device::GetDeviceCaps(D3DCAPS9* caps) {
    if (!caps) return D3DERR_INVALIDCALL;
    return direct_3d_->GetDeviceCaps(D3DADAPTER_DEFAULT, type_, caps);
}

HRESULT Device::Reset(D3DPRESENT_PARAMETERS* parameters) {
    if (!parameters) return D3DERR_INVALIDCALL;
    make_current();
    parameters_ = *parameters;
    // The window mode comes first, so that a zero back-buffer size is read from the window's new
    // size.
    apply_window_mode();
    apply_presentation_interval();
    create_back_buffer();
    *parameters = parameters_;
    return D3D_OK;
}

HRESULT Device::Present(const RECT*, const RECT*, HWND, const void*) {
    make_current();
    if (in_scene_) return D3DERR_INVALIDCALL;
    if (draws_into_window_) {
        present_from_window();
    } else {
        present_copy();
    }
    // The harness's display: the swap ends at its next vertical blank.
    if (wait_for_vertical_blank_ && platform::autoplay::enabled()) platform::autoplay::wait_for_vertical_blank();
    // The swap and copies leave bindings unknown, so the next draw binds everything again.
    gl_.framebuffer = ~0u;
    target_dirty_ = true;
    // A window drawn larger or smaller (or full screen on another size) takes
    // the next picture into a framebuffer of our own, and back.
    choose_where_to_draw();
    return D3D_OK;
}

void Device::present_from_window() {
    // The picture must be in the window before it is kept or swapped.
    move_back_buffer(true);
    const GLint width = static_cast<GLint>(back_buffer_->width());
    const GLint height = static_cast<GLint>(back_buffer_->height());
    // Once swapped the window's picture cannot be read back: a copy the
    // right way up is kept only when pictures are read (the harness's shots).
    presented_framebuffer_ = 0;
    if (platform::presented_pictures_kept()) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_framebuffer_);
        // The copy turns the rows over, so the kept picture is the right way up like our own
        // targets.
        glBlitFramebuffer(0, 0, width, height, 0, height, width, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        presented_framebuffer_ = resolve_framebuffer_;
    }
    presented_ = true;
    back_buffer_drawn_since_present_ = false;
    // The picture fills the window with no margins, so the pointer maps one to one.
    platform::sdl::set_shown_picture(window_, width, height, 0, 0, width, height);
    if (SDL_Window* sdl = platform::sdl::sdl_window(window_)) SDL_GL_SwapWindow(sdl);
}

void Device::present_copy() {
    UINT width = back_buffer_->width();
    UINT height = back_buffer_->height();
    // The picture shown, and kept for reading: the back buffer itself, or,
    // when multisampled, its resolved copy (a window's copy cannot be read back).
    Surface* saved_target = render_target_;
    Surface* saved_depth = depth_stencil_;
    // The back buffer is bound with no depth only to find or make its colour framebuffer; the
    // game's target and depth are restored at once.
    render_target_ = back_buffer_;
    depth_stencil_ = nullptr;
    target_dirty_ = true;
    bind_target();
    render_target_ = saved_target;
    depth_stencil_ = saved_depth;
    target_dirty_ = true;
    presented_framebuffer_ = current_target_framebuffer_;
    // A multisampled back buffer is resolved into the resolve texture, which becomes the kept
    // picture; bind_target left the back buffer bound for reading.
    if (back_buffer_->samples() > 0) {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_framebuffer_);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        presented_framebuffer_ = resolve_framebuffer_;
    }
    presented_ = true;
    back_buffer_drawn_since_present_ = false;

    // Show it in the window, top row at the top, scaled with the aspect kept.
    int drawable_width = 0, drawable_height = 0;
    SDL_Window* sdl = platform::sdl::sdl_window(window_);
    if (sdl) SDL_GL_GetDrawableSize(sdl, &drawable_width, &drawable_height);
    if (drawable_width > 0 && drawable_height > 0) {
        // For example, an 800×600 back buffer on a 1920×1080 drawable gets a scale of min(2.4,
        // 1.8) = 1.8 and is shown at 1440×1080, starting 240 pixels from the left and 0 from the
        // top.
        double scale = std::min(static_cast<double>(drawable_width) / width, static_cast<double>(drawable_height) / height);
        int shown_width = static_cast<int>(width * scale + 0.5);
        int shown_height = static_cast<int>(height * scale + 0.5);
        int x = (drawable_width - shown_width) / 2;
        int y = (drawable_height - shown_height) / 2;
        // The pointer is read in the back buffer's coordinates (centred, so
        // the bottom margin is the top one).
        platform::sdl::set_shown_picture(window_, width, height, x, y, shown_width, shown_height);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, presented_framebuffer_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // The bars beside or above the picture are cleared to black only when the picture does not
        // fill the drawable.
        if (shown_width != drawable_width || shown_height != drawable_height) {
            glViewport(0, 0, drawable_width, drawable_height);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            // glViewport was called directly, so the cached viewport is made to differ from any
            // real one.
            gl_.viewport = {-1, -1, -1, -1};
        }
        // The destination's rows are given from its top down, which turns the picture over for the
        // window; a 1:1 picture is copied without filtering.
        glBlitFramebuffer(0, 0, width, height, x, y + shown_height, x + shown_width, y, GL_COLOR_BUFFER_BIT,
                          shown_width == static_cast<int>(width) ? GL_NEAREST : GL_LINEAR);
        SDL_GL_SwapWindow(sdl);
    }
}

bool Device::read_presented(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    // Nothing can be read before the first Present or after a reset.
    if (!presented_) return false;
    if (presented_framebuffer_ == 0) {
        std::fprintf(stderr,
                     "pinwheel: the presented picture was shown straight from the window and not kept "
                     "(pictures are kept only while they are read)\n");
        return false;
    }
    // An unresolved picture is the back buffer itself, so any draw to it since the Present has
    // replaced the picture.
    if (presented_framebuffer_ != resolve_framebuffer_ && back_buffer_drawn_since_present_) {
        std::fprintf(stderr, "pinwheel: the presented picture was drawn over before it was read\n");
        return false;
    }
    make_current();
    width = static_cast<int>(back_buffer_->width());
    height = static_cast<int>(back_buffer_->height());
    rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, presented_framebuffer_);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    gl_.framebuffer = ~0u;
    // Formats without alpha are read back as opaque.
    if (parameters_.BackBufferFormat != D3DFMT_A8R8G8B8) {
        for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    }
    return true;
}

void Device::read_colour(Surface* surface, const RECT& area, std::vector<std::uint8_t>& rgba) {
    make_current();
    // colour_framebuffer may move the back buffer into the window, and reading from the window
    // flips the rows below.
    const GLuint framebuffer = colour_framebuffer(surface);
    const GLsizei width = area.right - area.left, height = area.bottom - area.top;
    rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glReadPixels(area.left, framebuffer == 0 ? gl_rows_from(area.top, area.bottom, true) : area.top, width, height,
                 GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    gl_.framebuffer = ~0u;
    target_dirty_ = true;
    if (framebuffer != 0) return;
    // The window's rows come bottom first: put the top row first.
    const size_t row_bytes = static_cast<size_t>(width) * 4;
    // Swaps row pairs from the outside in: with 5 rows, 0↔4 and 1↔3, and row 2 stays.
    for (GLsizei row = 0; row < height / 2; ++row) {
        std::swap_ranges(rgba.begin() + row * row_bytes, rgba.begin() + (row + 1) * row_bytes,
                         rgba.begin() + (height - 1 - row) * row_bytes);
    }
}

HRESULT Device::BeginScene() {
    // Scenes only mark Present as refused while one is open; drawing does not check them.
    if (in_scene_) return D3DERR_INVALIDCALL;
    in_scene_ = true;
    return D3D_OK;
}

HRESULT Device::EndScene() {
    if (!in_scene_) return D3DERR_INVALIDCALL;
    in_scene_ = false;
    return D3D_OK;
}

HRESULT Device::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) {
    // A count and a rectangle array must be given together; rectangles need a render target.
    if ((count == 0) != (rects == nullptr) || (count > 0 && !render_target_)) return D3DERR_INVALIDCALL;
    make_current();
    bind_target();
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET) {
        // D3DCOLOR's channels go into GL's order, each byte scaled to 0–1: alpha 0x80 clears to
        // about 0.502.
        glClearColor(((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f, (color & 0xFF) / 255.0f,
                     ((color >> 24) & 0xFF) / 255.0f);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    // This return comes before anything is cleared, so a target clear in the same call is also not
    // done.
    if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !depth_stencil_) return D3DERR_INVALIDCALL;
    if (flags & D3DCLEAR_ZBUFFER) {
        // Depth writing must be on for glClear to reach the depth buffer; the draw's own state is
        // restored at the next apply_states.
        set_depth_write(true);
        glClearDepth(z);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_STENCIL) {
        glClearStencil(static_cast<GLint>(stencil));
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    if (!mask) return D3D_OK;
    if (count == 0) {
        glClear(mask);
        return D3D_OK;
    }
    // Only the rectangles, each within the target. Our own targets keep
    // their top row first, as the rectangles count rows; the window's rows
    // run the other way.
    const LONG width = static_cast<LONG>(render_target_->width());
    const LONG height = static_cast<LONG>(render_target_->height());
    // Each rectangle is cleared through the scissor, so the rest of the target is kept.
    glEnable(GL_SCISSOR_TEST);
    for (DWORD i = 0; i < count; ++i) {
        const LONG left = std::max<LONG>(rects[i].x1, 0), top = std::max<LONG>(rects[i].y1, 0);
        const LONG right = std::min(rects[i].x2, width), bottom = std::min(rects[i].y2, height);
        if (left >= right || top >= bottom) continue;
        glScissor(left, gl_rows_from(top, bottom, target_is_window_), right - left, bottom - top);
        glClear(mask);
    }
    glDisable(GL_SCISSOR_TEST);
    return D3D_OK;
}

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    // States are only stored here; the next draw applies them.
    if (state >= render_states_.size()) return D3DERR_INVALIDCALL;
    render_states_[state] = value;
    return D3D_OK;
}

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
    if (!value || state >= render_states_.size()) return D3DERR_INVALIDCALL;
    *value = render_states_[state];
    return D3D_OK;
}

HRESULT Device::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) {
    if (stage >= textures_.size()) return D3DERR_INVALIDCALL;
    // No reference is taken; a deleted texture clears its own slot through forget_texture.
    textures_[stage] = static_cast<Texture*>(texture);
    return D3D_OK;
}

HRESULT Device::SetMaterial(const D3DMATERIAL9* material) {
    if (!material) return D3DERR_INVALIDCALL;
    // The version changes only when the material really differs, so unchanged materials send
    // nothing to the shaders.
    if (std::memcmp(&material_, material, sizeof material_) != 0) {
        material_ = *material;
        ++material_version_;
    }
    return D3D_OK;
}

HRESULT Device::GetMaterial(D3DMATERIAL9* material) {
    if (!material) return D3DERR_INVALIDCALL;
    *material = material_;
    return D3D_OK;
}

HRESULT Device::GetViewport(D3DVIEWPORT9* viewport) {
    if (!viewport) return D3DERR_INVALIDCALL;
    *viewport = viewport_;
    return D3D_OK;
}

HRESULT Device::SetViewport(const D3DVIEWPORT9* viewport) {
    if (!viewport) return D3DERR_INVALIDCALL;
    // The viewport is only stored; the next bind_target sends it to GL.
    viewport_ = *viewport;
    return D3D_OK;
}

HRESULT Device::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DTexture9** texture, HANDLE* shared) {
    if (!texture || width == 0 || height == 0) return D3DERR_INVALIDCALL;
    if (!is_colour_format(format)) return D3DERR_INVALIDCALL;
    if ((usage & D3DUSAGE_RENDERTARGET) && pool != D3DPOOL_DEFAULT) return D3DERR_INVALIDCALL;
    GLint max_size = direct_3d_->facts().max_texture_size;
    // A max size of 0 or less means no limit is known, and nothing is refused on size.
    if (max_size > 0 && (width > static_cast<UINT>(max_size) || height > static_cast<UINT>(max_size))) {
        return D3DERR_INVALIDCALL;
    }
    make_current();
    // Render-target textures always get a single level.
    if (usage & D3DUSAGE_RENDERTARGET) levels = 1;
    *texture = new Texture(this, width, height, levels, usage, format, pool);
    return D3D_OK;
}

HRESULT Device::CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multi_sample,
                                          DWORD quality, BOOL discard, IDirect3DSurface9** surface, HANDLE* shared) {
    if (!surface || width == 0 || height == 0 || !is_depth_format(format)) return D3DERR_INVALIDCALL;
    make_current();
    // The depth surface's samples are capped at the context's maximum, like the back buffer's.
    int samples = std::min(direct_3d_->samples_for(multi_sample, quality), direct_3d_->facts().max_samples);
    *surface = new Surface(this, width, height, format, D3DUSAGE_DEPTHSTENCIL, samples);
    return D3D_OK;
}

HRESULT Device::GetRenderTarget(DWORD index, IDirect3DSurface9** surface) {
    if (!surface || index != 0) return D3DERR_INVALIDCALL;
    // The caller gets its own reference on the render target.
    render_target_->AddRef();
    *surface = render_target_;
    return D3D_OK;
}

HRESULT Device::SetRenderTarget(DWORD index, IDirect3DSurface9* surface) {
    if (index != 0 || !surface) return D3DERR_INVALIDCALL;
    auto* target = static_cast<Surface*>(surface);
    if (target->is_depth()) return D3DERR_INVALIDCALL;
    // The new target gains its reference before the old one loses its, so setting the current
    // target again does not free it.
    target->AddRef();
    render_target_->Release();
    render_target_ = target;
    // As in Direct3D, a new render target resets the viewport to its size.
    viewport_ = D3DVIEWPORT9{0, 0, target->width(), target->height(), 0.0f, 1.0f};
    target_dirty_ = true;
    return D3D_OK;
}

HRESULT Device::GetDepthStencilSurface(IDirect3DSurface9** surface) {
    if (!surface) return D3DERR_INVALIDCALL;
    *surface = depth_stencil_;
    // With no depth surface, *surface is set to null and D3DERR_NOTFOUND is returned.
    if (!depth_stencil_) return D3DERR_NOTFOUND;
    depth_stencil_->AddRef();
    return D3D_OK;
}

HRESULT Device::SetDepthStencilSurface(IDirect3DSurface9* surface) {
    // A null surface is allowed and leaves the device with no depth surface.
    auto* depth = static_cast<Surface*>(surface);
    if (depth && !depth->is_depth()) return D3DERR_INVALIDCALL;
    if (depth) depth->AddRef();
    if (depth_stencil_) depth_stencil_->Release();
    depth_stencil_ = depth;
    target_dirty_ = true;
    return D3D_OK;
}

HRESULT Device::GetBackBuffer(UINT swap_chain, UINT index, DWORD type, IDirect3DSurface9** surface) {
    if (!surface || swap_chain != 0 || index != 0) return D3DERR_INVALIDCALL;
    back_buffer_->AddRef();
    *surface = back_buffer_;
    return D3D_OK;
}

HRESULT Device::CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements, IDirect3DVertexDeclaration9** declaration) {
    if (!elements || !declaration) return D3DERR_INVALIDCALL;
    std::vector<D3DVERTEXELEMENT9> list;
    // Reads up to the end marker; the array must end with D3DDECL_END().
    for (const D3DVERTEXELEMENT9* element = elements; element->Stream != 0xFF; ++element) {
        GLint size;
        GLenum type;
        GLboolean normalized;
        UINT bytes;
        // A 65th element, or one whose type has no GL format, refuses the whole declaration.
        if (list.size() >= MAXD3DDECLLENGTH || !attribute_format(element->Type, size, type, normalized, bytes)) {
            return D3DERR_INVALIDCALL;
        }
        list.push_back(*element);
    }
    *declaration = new VertexDeclaration(this, std::move(list));
    return D3D_OK;
}

// Like Direct3D, the device keeps what is set on it alive until something else is set.
HRESULT Device::SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) {
    // Unlike the depth surface, a declaration cannot be cleared with null.
    if (!declaration) return D3DERR_INVALIDCALL;
    declaration->AddRef();
    if (declaration_) declaration_->Release();
    declaration_ = static_cast<VertexDeclaration*>(declaration);
    return D3D_OK;
}

HRESULT Device::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, IDirect3DVertexBuffer9** buffer,
                                   HANDLE* shared) {
    if (!buffer || length == 0) return D3DERR_INVALIDCALL;
    make_current();
    *buffer = new VertexBuffer(this, length, usage);
    return D3D_OK;
}

HRESULT Device::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DIndexBuffer9** buffer, HANDLE* shared) {
    // Only 16- and 32-bit index formats are accepted.
    if (!buffer || length == 0 || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32)) return D3DERR_INVALIDCALL;
    make_current();
    *buffer = new IndexBuffer(this, length, usage, format);
    return D3D_OK;
}

HRESULT Device::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) {
    if (stream >= streams_.size()) return D3DERR_INVALIDCALL;
    if (buffer) buffer->AddRef();
    if (streams_[stream].buffer) streams_[stream].buffer->Release();
    // Only the frequency is kept from the earlier binding.
    streams_[stream] = StreamBinding{static_cast<VertexBuffer*>(buffer), offset, stride, streams_[stream].frequency};
    return D3D_OK;
}

HRESULT Device::SetStreamSourceFreq(UINT stream, UINT setting) {
    if (stream >= streams_.size()) return D3DERR_INVALIDCALL;
    // Separates the two top flag bits from the count or divider in the low thirty.
    const UINT flags = setting & (D3DSTREAMSOURCE_INDEXEDDATA | D3DSTREAMSOURCE_INSTANCEDATA);
    const UINT value = setting & ~(D3DSTREAMSOURCE_INDEXEDDATA | D3DSTREAMSOURCE_INSTANCEDATA);
    // Plain vertex data has no divider here other than 1; a count or divider of 0 means nothing.
    if (flags == (D3DSTREAMSOURCE_INDEXEDDATA | D3DSTREAMSOURCE_INSTANCEDATA) || value == 0 ||
        (flags == 0 && value != 1)) {
        return D3DERR_INVALIDCALL;
    }
    streams_[stream].frequency = setting;
    return D3D_OK;
}

HRESULT Device::GetStreamSourceFreq(UINT stream, UINT* setting) {
    if (stream >= streams_.size() || !setting) return D3DERR_INVALIDCALL;
    *setting = streams_[stream].frequency;
    return D3D_OK;
}

HRESULT Device::SetIndices(IDirect3DIndexBuffer9* buffer) {
    if (buffer) buffer->AddRef();
    if (indices_) indices_->Release();
    indices_ = static_cast<IndexBuffer*>(buffer);
    return D3D_OK;
}

HRESULT Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT base_vertex, UINT min_index, UINT vertex_count,
                                     UINT start_index, UINT primitive_count) {
    // A declaration, indices and at least one primitive are all required.
    if (!declaration_ || !indices_ || primitive_count == 0) return D3DERR_INVALIDCALL;
    GLenum mode;
    GLsizei count;
    switch (type) {
        case D3DPT_POINTLIST: mode = GL_POINTS; count = primitive_count; break;
        case D3DPT_LINELIST: mode = GL_LINES; count = primitive_count * 2; break;
        case D3DPT_LINESTRIP: mode = GL_LINE_STRIP; count = primitive_count + 1; break;
        case D3DPT_TRIANGLELIST: mode = GL_TRIANGLES; count = primitive_count * 3; break;
        case D3DPT_TRIANGLESTRIP: mode = GL_TRIANGLE_STRIP; count = primitive_count + 2; break;
        case D3DPT_TRIANGLEFAN: mode = GL_TRIANGLE_FAN; count = primitive_count + 2; break;
        default: return D3DERR_INVALIDCALL;
    }
    // Instancing: the geometry stream says how many instances, the others
    // step once every so many instances. Instance data without a count is an error.
    GLsizei instances = 1;
    bool indexed_data = false, instance_data = false;
    // The count comes from the stream marked D3DSTREAMSOURCE_INDEXEDDATA; if several are marked,
    // the last one wins.
    for (const auto& stream : streams_) {
        if (stream.frequency & D3DSTREAMSOURCE_INDEXEDDATA) {
            indexed_data = true;
            instances = static_cast<GLsizei>(stream.frequency & ~D3DSTREAMSOURCE_INDEXEDDATA);
        }
        if (stream.frequency & D3DSTREAMSOURCE_INSTANCEDATA) instance_data = true;
    }
    // Per-instance data without a geometry stream giving a count is refused.
    if (instance_data && !indexed_data) return D3DERR_INVALIDCALL;
    // A set effect program is used in place of the plain one.
    prepare_draw(effect_program_ ? effect_program_ : plain_program_);
    declaration_->bind(streams_, indices_);
    bool wide = indices_->format() == D3DFMT_INDEX32;
    // The start index becomes a byte offset into the index buffer: index 30 is byte 60 with 16-bit
    // indices and byte 120 with 32-bit ones.
    std::uintptr_t offset = static_cast<std::uintptr_t>(start_index) * (wide ? 4 : 2);
    glDrawElementsInstancedBaseVertex(mode, count, wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                                      reinterpret_cast<const void*>(offset), instances, base_vertex);
    count_draw(mode, count, instances);
    return D3D_OK;
}

}  // namespace platform::d3d9
