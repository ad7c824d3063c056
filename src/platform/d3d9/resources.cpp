// Textures, surfaces, vertex and index buffers and vertex declarations on GL.

#include <algorithm>
#include <cstring>

#include "platform/d3d9/internal.h"

namespace platform::d3d9 {

// Backslashes become slashes, so "maps\\a.png" opens as "maps/a.png".
std::string native_path(const char* file) {
    std::string path(file);
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// Starts at 1, so 0 is free to mean no buffer in a vertex-array key; values never repeat, unlike
// GL names, which may be reused after deletion.
std::uint64_t next_serial() {
    static std::uint64_t serial = 0;
    return ++serial;
}

// Returns −1 for any usage and index with no slot. POSITIONT shares the position slot, and
// TEXCOORD3 maps to slot_texcoord_1 + 2.
int attribute_slot(BYTE usage, BYTE usage_index) {
    switch (usage) {
        case D3DDECLUSAGE_POSITION:
        case D3DDECLUSAGE_POSITIONT:
            if (usage_index == 0) return slot_position;
            break;
        case D3DDECLUSAGE_NORMAL:
            if (usage_index == 0) return slot_normal;
            break;
        case D3DDECLUSAGE_COLOR:
            if (usage_index == 0) return slot_color;
            if (usage_index == 1) return slot_color_1;
            break;
        case D3DDECLUSAGE_TEXCOORD:
            if (usage_index == 0) return slot_texcoord;
            if (usage_index <= 7) return static_cast<int>(slot_texcoord_1) + usage_index - 1;
            break;
        default:
            break;
    }
    return -1;
}

// The inverse of attribute_slot, used when linking programs: slot_texcoord_1 + 2 gives
// "in_texcoord3", matching the Direct3D index.
std::string attribute_name(GLuint slot) {
    switch (slot) {
        case slot_position: return "in_position";
        case slot_color: return "in_color";
        case slot_texcoord: return "in_texcoord";
        case slot_normal: return "in_normal";
        case slot_color_1: return "in_color1";
        default: return "in_texcoord" + std::to_string(slot - slot_texcoord_1 + 1);
    }
}

// Fills in the glVertexAttribPointer arguments, plus bytes, the element's size in the vertex.
// Unsupported types return false and are skipped by both callers. UBYTE4 is not normalized, so
// values reach the shader as 0…255.
bool attribute_format(BYTE type, GLint& size, GLenum& gl_type, GLboolean& normalized, UINT& bytes) {
    normalized = GL_FALSE;
    gl_type = GL_FLOAT;
    switch (type) {
        case D3DDECLTYPE_FLOAT1: size = 1; bytes = 4; return true;
        case D3DDECLTYPE_FLOAT2: size = 2; bytes = 8; return true;
        case D3DDECLTYPE_FLOAT3: size = 3; bytes = 12; return true;
        case D3DDECLTYPE_FLOAT4: size = 4; bytes = 16; return true;
        // A D3DCOLOR is stored B, G, R, A in memory.
        case D3DDECLTYPE_D3DCOLOR: size = GL_BGRA; gl_type = GL_UNSIGNED_BYTE; normalized = GL_TRUE; bytes = 4; return true;
        case D3DDECLTYPE_UBYTE4: size = 4; gl_type = GL_UNSIGNED_BYTE; bytes = 4; return true;
        default: return false;
    }
}

// glVertexAttribPointer takes the buffer bound to GL_ARRAY_BUFFER, hence the bind first. Enabling
// and the divisor stay in the vertex array, so they are set only the first time; later calls just
// repoint at a new offset.
void point_attributes(const std::vector<D3DVERTEXELEMENT9>& elements, WORD stream, GLuint buffer, UINT offset,
                      UINT stride, GLuint divisor, bool first_time) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    for (const auto& element : elements) {
        int slot = attribute_slot(element.Usage, element.UsageIndex);
        GLint size;
        GLenum type;
        GLboolean normalized;
        UINT bytes;
        // Elements of other streams, and unsupported usages or types, are skipped.
        if (element.Stream != stream || slot < 0 || !attribute_format(element.Type, size, type, normalized, bytes)) {
            continue;
        }
        if (first_time) {
            glEnableVertexAttribArray(slot);
            glVertexAttribDivisor(slot, divisor);
        }
        glVertexAttribPointer(slot, size, type, normalized, stride,
                              reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset + element.Offset)));
    }
}

// The stride is the farthest end of any supported element on the stream; FLOAT3 at 0 and D3DCOLOR
// at 12 give 16, and a stream with none gives 0.
UINT declaration_stride(const std::vector<D3DVERTEXELEMENT9>& elements, WORD stream) {
    UINT stride = 0;
    for (const auto& element : elements) {
        GLint size;
        GLenum type;
        GLboolean normalized;
        UINT bytes = 0;
        if (element.Stream != stream || !attribute_format(element.Type, size, type, normalized, bytes)) continue;
        stride = std::max<UINT>(stride, element.Offset + bytes);
    }
    return stride;
}

// Surfaces.

Surface::Surface(Device* device, Texture* texture, UINT level) : device_(device), texture_(texture), level_(level) {
    // The surface keeps the texture alive until its destructor. The key is the texture serial × 64
    // + level, so texture 5 at level 2 gives 322, and serial_ / 64 gets the texture serial back.
    texture_->AddRef();
    serial_ = texture_->serial() * 64 + level;
}

// Standalone surfaces take a multiple of 64, so serial_ / 64 works the same way as for a texture.
Surface::Surface(Device* device, UINT width, UINT height, D3DFORMAT format, DWORD usage, int samples)
    : device_(device), serial_(next_serial() * 64), format_(format), usage_(usage) {
    glGenRenderbuffers(1, &renderbuffer_);
    resize(width, height, samples);
}

// Only level 0 of a texture has an id to give; anything else returns 0.
GLuint Surface::top_level_texture() const { return texture_ && level_ == 0 ? texture_->id() : 0; }

Surface::~Surface() {
    if (texture_) texture_->Release();
    if (renderbuffer_) {
        device_->make_current();
        // Only renderbuffer surfaces do this; framebuffers using a texture level are forgotten by
        // the texture's destructor.
        device_->forget_framebuffers_of(serial_ / 64);
        glDeleteRenderbuffers(1, &renderbuffer_);
    }
}

void Surface::resize(UINT width, UINT height, int samples) {
    // A size of 0 becomes 1.
    width_ = std::max<UINT>(width, 1);
    height_ = std::max<UINT>(height, 1);
    samples_ = samples;
    // Storage is depth-stencil for depth surfaces and RGBA8 for every other format.
    GLenum internal_format = is_depth() ? GL_DEPTH24_STENCIL8 : GL_RGBA8;
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, internal_format, width_, height_);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
}

// A texture level is never a depth surface.
bool Surface::is_depth() const { return !texture_ && (usage_ & D3DUSAGE_DEPTHSTENCIL); }

void Surface::attach(GLenum attachment) const {
    if (texture_) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture_->id(), level_);
    } else {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, renderbuffer_);
    }
}

std::uint64_t Surface::key() const { return serial_; }
UINT Surface::width() const { return texture_ ? texture_->level_width(level_) : width_; }
UINT Surface::height() const { return texture_ ? texture_->level_height(level_) : height_; }

HRESULT Surface::GetDevice(IDirect3DDevice9** device) {
    if (!device) return D3DERR_INVALIDCALL;
    // The caller receives a reference, so one is added.
    device_->AddRef();
    *device = device_;
    return D3D_OK;
}

HRESULT Surface::GetDesc(D3DSURFACE_DESC* desc) {
    if (!desc) return D3DERR_INVALIDCALL;
    if (texture_) return texture_->GetLevelDesc(level_, desc);
    *desc = D3DSURFACE_DESC{};
    desc->Format = format_;
    desc->Type = D3DRTYPE_SURFACE;
    desc->Usage = usage_;
    desc->Pool = D3DPOOL_DEFAULT;
    // Direct3D numbers multisample types by their sample count, so 4 samples becomes
    // D3DMULTISAMPLE_4_SAMPLES.
    desc->MultiSampleType = static_cast<D3DMULTISAMPLE_TYPE>(samples_);
    desc->Width = width_;
    desc->Height = height_;
    return D3D_OK;
}

// Textures. Rows are stored top row first, so texture coordinate v = 0 is the
// top of the picture, as in Direct3D.

Texture::Texture(Device* device, UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool)
    : device_(device), serial_(next_serial()), width_(width), height_(height), levels_(levels), usage_(usage),
      format_(format), pool_(pool) {
    // Counts levels down to 1 × 1: for 256 × 64, sizes 256…2 add 8, giving 9. A request for 0
    // levels, or for more than that, gets the full chain.
    UINT full_chain = 1;
    for (UINT size = std::max(width, height); size > 1; size /= 2) ++full_chain;
    if (levels_ == 0 || levels_ > full_chain) levels_ = full_chain;
    glGenTextures(1, &id_);
    device_->bind_texture_0(id_);
    for (UINT level = 0; level < levels_; ++level) {
        // Every level is allocated as RGBA8 with undefined contents, whatever the D3DFORMAT.
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, level_width(level), level_height(level), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
    }
    // Limits sampling to the levels actually allocated.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels_ - 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, levels_ > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Formats with no alpha channel have their alpha read as one.
    if (format_ == D3DFMT_X8R8G8B8 || format_ == D3DFMT_R5G6B5 || format_ == D3DFMT_R8G8B8) {
        // No alpha channel: reads give opaque pixels.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
    }
}

Texture::~Texture() {
    device_->make_current();
    device_->forget_texture(id_);
    // serial_ is the same base that surfaces on this texture divide back to.
    device_->forget_framebuffers_of(serial_);
    glDeleteTextures(1, &id_);
}

// Never below 1: width 100 at level 3 gives 12.
UINT Texture::level_width(UINT level) const { return std::max<UINT>(width_ >> level, 1); }
UINT Texture::level_height(UINT level) const { return std::max<UINT>(height_ >> level, 1); }

HRESULT Texture::GetDevice(IDirect3DDevice9** device) {
    if (!device) return D3DERR_INVALIDCALL;
    device_->AddRef();
    *device = device_;
    return D3D_OK;
}

HRESULT Texture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
    if (!desc || level >= levels_) return D3DERR_INVALIDCALL;
    *desc = D3DSURFACE_DESC{};
    desc->Format = format_;
    desc->Type = D3DRTYPE_SURFACE;
    desc->Usage = usage_;
    desc->Pool = pool_;
    desc->Width = level_width(level);
    desc->Height = level_height(level);
    return D3D_OK;
}

HRESULT Texture::GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) {
    if (!surface || level >= levels_) return D3DERR_INVALIDCALL;
    *surface = new Surface(device_, this, level);
    return D3D_OK;
}

HRESULT Texture::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
    // Only whole levels can be locked (rect must be null), never render targets, and only one
    // level at a time; a non-empty lock_bytes_ marks a lock in progress.
    if (!locked || level >= levels_ || rect || (usage_ & D3DUSAGE_RENDERTARGET) || !lock_bytes_.empty()) {
        return D3DERR_INVALIDCALL;
    }
    UINT width = level_width(level);
    UINT height = level_height(level);
    // The copy is zero-filled, then the level's current pixels are read into it.
    lock_bytes_.assign(static_cast<size_t>(width) * height * 4, 0);
    device_->make_current();
    device_->bind_texture_0(id_);
    // A8R8G8B8 in memory is B, G, R, A.
    glGetTexImage(GL_TEXTURE_2D, level, GL_BGRA, GL_UNSIGNED_BYTE, lock_bytes_.data());
    locked_level_ = level;
    locked_read_only_ = (flags & D3DLOCK_READONLY) != 0;
    // Rows are tightly packed, four bytes per pixel.
    locked->Pitch = static_cast<INT>(width * 4);
    locked->pBits = lock_bytes_.data();
    return D3D_OK;
}

HRESULT Texture::UnlockRect(UINT level) {
    // Must name the level that was locked.
    if (lock_bytes_.empty() || level != locked_level_) return D3DERR_INVALIDCALL;
    // After a read-only lock, edits to the copy are thrown away.
    if (!locked_read_only_) {
        device_->make_current();
        device_->bind_texture_0(id_);
        glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, level_width(level), level_height(level), GL_BGRA,
                        GL_UNSIGNED_BYTE, lock_bytes_.data());
    }
    std::vector<std::uint8_t>().swap(lock_bytes_);  // the copy's memory goes back too
    return D3D_OK;
}

// Expects width_ × height_ tightly packed RGBA pixels for level 0; any lower levels are generated
// from them.
void Texture::upload_rgba(const std::uint8_t* rgba) {
    device_->make_current();
    device_->bind_texture_0(id_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    if (levels_ > 1) glGenerateMipmap(GL_TEXTURE_2D);
}

// bytes_ is a CPU copy of the contents: Lock hands out pointers into it and Unlock uploads the
// locked range.
template <typename Interface>
LockableBuffer<Interface>::LockableBuffer(Device* device, std::vector<std::uint8_t> bytes, DWORD usage)
    : device_(device), serial_(next_serial()), bytes_(std::move(bytes)),
      gl_usage_((usage & D3DUSAGE_DYNAMIC) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW) {
    glGenBuffers(1, &id_);
    // Uploaded through the array target, so that no vertex array's index binding is disturbed.
    glBindBuffer(GL_ARRAY_BUFFER, id_);
    glBufferData(GL_ARRAY_BUFFER, bytes_.size(), bytes_.data(), gl_usage_);
}

template <typename Interface>
LockableBuffer<Interface>::~LockableBuffer() {
    device_->make_current();
    glDeleteBuffers(1, &id_);
}

template <typename Interface>
HRESULT LockableBuffer<Interface>::GetDevice(IDirect3DDevice9** device) {
    if (!device) return D3DERR_INVALIDCALL;
    device_->AddRef();
    *device = device_;
    return D3D_OK;
}

template <typename Interface>
HRESULT LockableBuffer<Interface>::Lock(UINT offset, UINT size, void** data, DWORD flags) {
    // One lock at a time. An offset equal to the size is allowed and locks nothing.
    if (!data || locked_ || offset > bytes_.size()) return D3DERR_INVALIDCALL;
    // A size of 0 means up to the end: offset 40 in a 100-byte buffer locks 60 bytes.
    if (size != 0 && size > bytes_.size() - offset) return D3DERR_INVALIDCALL;
    locked_ = true;
    locked_offset_ = offset;
    locked_size_ = size != 0 ? size : static_cast<UINT>(bytes_.size()) - offset;
    discard_ = (flags & D3DLOCK_DISCARD) != 0;
    read_only_ = (flags & D3DLOCK_READONLY) != 0;
    *data = bytes_.data() + offset;
    return D3D_OK;
}

template <typename Interface>
HRESULT LockableBuffer<Interface>::Unlock() {
    if (!locked_) return D3DERR_INVALIDCALL;
    locked_ = false;
    // A read-only lock uploads nothing.
    if (read_only_) return D3D_OK;
    device_->make_current();
    glBindBuffer(GL_ARRAY_BUFFER, id_);
    // After a discard the rest of the buffer is undefined, as in Direct3D:
    // fresh storage, then only the range written.
    if (discard_) glBufferData(GL_ARRAY_BUFFER, bytes_.size(), nullptr, gl_usage_);
    // An empty range, as from an offset at the end, skips the upload.
    if (locked_size_ > 0) {
        glBufferSubData(GL_ARRAY_BUFFER, locked_offset_, locked_size_, bytes_.data() + locked_offset_);
    }
    return D3D_OK;
}

// The members are defined in this file, so both buffer kinds are instantiated here.
template class LockableBuffer<IDirect3DVertexBuffer9>;
template class LockableBuffer<IDirect3DIndexBuffer9>;

// Declarations.

VertexDeclaration::VertexDeclaration(Device* device, std::vector<D3DVERTEXELEMENT9> elements)
    : device_(device), elements_(std::move(elements)) {}

VertexDeclaration::~VertexDeclaration() {
    device_->make_current();
    for (auto& entry : arrays_) {
        device_->forget_vertex_array(entry.vertex_array);
        glDeleteVertexArrays(1, &entry.vertex_array);
    }
}

// The count includes the D3DDECL_END terminator, so elements must have room for that many; pass
// null elements to ask for the count alone.
HRESULT VertexDeclaration::GetDeclaration(D3DVERTEXELEMENT9* elements, UINT* count) {
    if (!count) return D3DERR_INVALIDCALL;
    *count = static_cast<UINT>(elements_.size() + 1);
    if (elements) {
        std::copy(elements_.begin(), elements_.end(), elements);
        elements[elements_.size()] = D3DVERTEXELEMENT9 D3DDECL_END();
    }
    return D3D_OK;
}

// Only instance-data streams get a divisor, the number of instances per element: INSTANCEDATA | 1
// gives 1; indexed-data and plain streams give 0, per vertex.
GLuint stream_divisor(const StreamBinding& stream) {
    if (!(stream.frequency & D3DSTREAMSOURCE_INSTANCEDATA)) return 0;
    return stream.frequency & ~(D3DSTREAMSOURCE_INSTANCEDATA | D3DSTREAMSOURCE_INDEXEDDATA);
}

// Vertex arrays are cached per key of buffer serials, strides, divisors and index buffer. Offsets
// are left out of the key, because a cached array can be repointed cheaply.
void VertexDeclaration::bind(const StreamBindings& streams, IndexBuffer* indices) {
    Key key;
    for (size_t i = 0; i < streams.size(); ++i) {
        key.buffers[i] = streams[i].buffer ? streams[i].buffer->serial() : 0;
        key.strides[i] = streams[i].stride;
        key.divisors[i] = stream_divisor(streams[i]);
    }
    key.indices = indices ? indices->serial() : 0;
    for (auto& entry : arrays_) {
        if (!(entry.key == key)) continue;
        device_->bind_vertex_array(entry.vertex_array);
        for (WORD i = 0; i < streams.size(); ++i) {
            const StreamBinding& stream = streams[i];
            // Only streams whose offset changed are repointed, with first_time false, so enabling
            // and divisors are left as they are.
            if (!stream.buffer || entry.offsets[i] == stream.offset) continue;
            point_attributes(elements_, i, stream.buffer->id(), stream.offset, stream.stride, key.divisors[i], false);
            entry.offsets[i] = stream.offset;
        }
        return;
    }
    // No cached array matches: a new one is built and every bound stream's attributes are enabled.
    Entry entry;
    entry.key = key;
    glGenVertexArrays(1, &entry.vertex_array);
    device_->bind_vertex_array(entry.vertex_array);
    for (WORD i = 0; i < streams.size(); ++i) {
        const StreamBinding& stream = streams[i];
        if (!stream.buffer) continue;
        point_attributes(elements_, i, stream.buffer->id(), stream.offset, stream.stride, key.divisors[i], true);
        entry.offsets[i] = stream.offset;
    }
    // The index buffer binding is stored in the vertex array, so it must be bound after the array
    // is.
    if (indices) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices->id());
    // Entries are removed only in the destructor.
    arrays_.push_back(entry);
}

}  // namespace platform::d3d9
