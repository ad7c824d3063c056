// Fonts on FreeType: AddFontResourceExA registers a font file for the
// process, D3DXCreateFontA opens it by face name (or, when no registered
// face has that name, the font file registered last), and DrawTextA lays
// out Shift-JIS text line by line with glyphs from a texture atlas.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include <iconv.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/d3d9/overlay.h"

namespace platform::d3d9 {
namespace {

FT_Library free_type() {
    // Initialised once, on first call, as a function-local static; a failed init stays null for
    // the process, and AddFontResourceExA then reports 0.
    static FT_Library library = [] {
        FT_Library created = nullptr;
        if (FT_Init_FreeType(&created) != 0) created = nullptr;
        return created;
    }();
    return library;
}

struct RegisteredFont {
    std::string file;
    std::string family;
};

std::vector<RegisteredFont>& registered_fonts() {
    static std::vector<RegisteredFont> fonts;
    return fonts;
}

// The Shift-JIS converter, opened once: opening one costs more than most
// texts take to convert, and text is drawn every frame.
class ShiftJisConverter {
public:
    ShiftJisConverter() {
        converter_ = iconv_open("UTF-32LE", "CP932");
        // Not every iconv knows the CP932 name, so SHIFT_JIS is tried next; if both fail the
        // converter stays unusable and fresh() returns nullopt.
        if (converter_ == unusable) converter_ = iconv_open("UTF-32LE", "SHIFT_JIS");
    }
    ~ShiftJisConverter() {
        if (converter_ != unusable) iconv_close(converter_);
    }
    ShiftJisConverter(const ShiftJisConverter&) = delete;
    ShiftJisConverter& operator=(const ShiftJisConverter&) = delete;

    // The converter at its initial state; nullopt where the system has none.
    std::optional<iconv_t> fresh() {
        if (converter_ == unusable) return std::nullopt;
        // Null arguments reset iconv's shift state, so a conversion that stopped mid-character
        // before cannot affect the next text.
        iconv(converter_, nullptr, nullptr, nullptr, nullptr);
        return converter_;
    }

private:
    static inline const iconv_t unusable = reinterpret_cast<iconv_t>(-1);
    iconv_t converter_;
};

// Shift-JIS (code page 932) bytes to code points; a byte that does not decode becomes '?'.
std::u32string decode_shift_jis(const char* text, size_t length) {
    std::u32string out;
    // Pure ASCII maps byte for byte to code points without touching iconv.
    bool ascii = std::all_of(text, text + length, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        out.assign(text, text + length);
        return out;
    }
    // One converter per thread, because one iconv_t must not be used by two threads at once.
    thread_local ShiftJisConverter shift_jis;
    const std::optional<iconv_t> opened = shift_jis.fresh();
    if (!opened) {
        // Without a converter only ASCII survives; each byte of 0x80 or above becomes its own '?'.
        for (size_t i = 0; i < length; ++i) out.push_back(static_cast<unsigned char>(text[i]) < 0x80 ? text[i] : U'?');
        return out;
    }
    const iconv_t converter = *opened;
    std::vector<char> input(text, text + length);
    char* in = input.data();
    size_t in_left = length;
    while (in_left > 0) {
        char32_t buffer[256];
        char* to = reinterpret_cast<char*>(buffer);
        size_t out_left = sizeof buffer;
        // Converts into a buffer of 256 characters at a time; E2BIG only means the buffer filled,
        // so its contents are kept and the loop goes on.
        size_t result = iconv(converter, &in, &in_left, &to, &out_left);
        size_t produced = (sizeof buffer - out_left) / sizeof(char32_t);
        for (size_t i = 0; i < produced; ++i) {
            const auto* bytes = reinterpret_cast<const unsigned char*>(&buffer[i]);
            // The UTF-32LE bytes are put together explicitly, so the code points come out right on
            // either host byte order.
            out.push_back(bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<char32_t>(bytes[3]) << 24));
        }
        // Any other failure, an invalid or incomplete sequence, yields one '?' and skips a single
        // byte, then conversion resumes at the next byte.
        if (result == static_cast<size_t>(-1) && errno != E2BIG) {
            out.push_back(U'?');
            ++in;
            --in_left;
        }
    }
    return out;
}

constexpr int atlas_size = 1024;

class Font final : public RefCounted<ID3DXFont> {
public:
    Font(Device* device, FT_Face face, int height) : device_(device), face_(face), height_(height), batch_(device) {
        FT_Size_RequestRec request{};
        request.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;  // ascender + descender = the cell height
        // Sizes are 26.6 fixed point, so a 16-pixel cell is requested as 1024.
        request.height = height * 64;
        FT_Request_Size(face_, &request);
        // Rounded up to whole pixels: an ascender of 1000 (15.625 pixels) gives 16. It sets each
        // line's baseline below the line's top.
        ascent_ = static_cast<int>((face_->size->metrics.ascender + 63) / 64);
        device_->make_current();
        glGenTextures(1, &atlas_);
        device_->bind_texture_0(atlas_);
        std::vector<std::uint8_t> clear(static_cast<size_t>(atlas_size) * atlas_size, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas_size, atlas_size, 0, GL_RED, GL_UNSIGNED_BYTE, clear.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // Glyphs read as white with their coverage as alpha, tinted by the vertex colour.
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    }

    ~Font() override {
        device_->make_current();
        // The device is told about the atlas before GL frees the id, as it keeps its own memory of
        // the texture bound to unit 0.
        device_->forget_texture(atlas_);
        glDeleteTextures(1, &atlas_);
        FT_Done_Face(face_);
    }

    INT DrawTextA(ID3DXSprite* sprite, LPCSTR text, INT count, RECT* rect, DWORD format, D3DCOLOR color) override {
        if (!text || !rect) return 0;
        size_t length = count < 0 ? std::strlen(text) : static_cast<size_t>(count);
        std::u32string characters = decode_shift_jis(text, length);
        std::vector<std::u32string> lines(1);
        for (char32_t c : characters) {
            if (c == U'\r') continue;
            // Carriage returns are always dropped; with DT_SINGLELINE a newline stays in the line
            // and is laid out like any other character.
            if (c == U'\n' && !(format & DT_SINGLELINE)) {
                lines.emplace_back();
                continue;
            }
            lines.back().push_back(c);
        }
        // Empty text returns 0 before any glyph is made; a text of only "\n" still gives two empty
        // lines and returns twice the height.
        if (characters.empty()) return 0;
        int total_height = static_cast<int>(lines.size()) * height_;
        std::vector<int> widths;
        int widest = 0;
        for (const auto& line : lines) {
            int width = 0;
            for (char32_t c : line) width += glyph(c).advance;
            widths.push_back(width);
            widest = std::max(widest, width);
        }
        // DT_CALCRECT only measures, resizing the rectangle around the widest line and returning
        // the height without drawing. Centred, with left 100, right 300 and widest 50, the middle
        // is 200, so left becomes 175 and right 225.
        if (format & DT_CALCRECT) {
            if (format & DT_CENTER) {
                int middle = (rect->left + rect->right) / 2;
                rect->left = middle - widest / 2;
                rect->right = rect->left + widest;
            } else if (format & DT_RIGHT) {
                rect->left = rect->right - widest;
            } else {
                rect->right = rect->left + widest;
            }
            rect->bottom = rect->top + total_height;
            return total_height;
        }
        for (size_t i = 0; i < lines.size(); ++i) {
            int x = rect->left;
            if (format & DT_CENTER) x = rect->left + (rect->right - rect->left - widths[i]) / 2;
            else if (format & DT_RIGHT) x = rect->right - widths[i];
            // Rows are height_ apart, and the baseline sits ascent_ below each row's top.
            int baseline = rect->top + static_cast<int>(i) * height_ + ascent_;
            for (char32_t c : lines[i]) {
                const Glyph& g = glyph(c);
                if (g.width > 0 && g.height > 0) {
                    // The bitmap's left bearing shifts it right of the pen, and its top bearing
                    // lifts it above the baseline.
                    float left = static_cast<float>(x + g.left), top = static_cast<float>(baseline - g.top);
                    float right = left + g.width, bottom = top + g.height;
                    float u0 = static_cast<float>(g.atlas_x) / atlas_size, v0 = static_cast<float>(g.atlas_y) / atlas_size;
                    float u1 = static_cast<float>(g.atlas_x + g.width) / atlas_size;
                    float v1 = static_cast<float>(g.atlas_y + g.height) / atlas_size;
                    const OverlayBatch::Corner corners[4] = {{left, top, 0, u0, v0}, {right, top, 0, u1, v0},
                                                             {left, bottom, 0, u0, v1}, {right, bottom, 0, u1, v1}};
                    batch_.add(atlas_, corners, color);
                }
                x += g.advance;
            }
        }
        // Each call draws its quads before returning, so a later call may rebuild the atlas
        // without spoiling them.
        batch_.flush(true);
        return total_height;
    }

    HRESULT OnLostDevice() override { return D3D_OK; }
    HRESULT OnResetDevice() override { return D3D_OK; }

private:
    struct Glyph {
        int atlas_x = 0, atlas_y = 0, width = 0, height = 0, left = 0, top = 0, advance = 0;
    };

    const Glyph& glyph(char32_t c) {
        auto found = glyphs_.find(c);
        if (found != glyphs_.end()) return found->second;
        Glyph g;
        if (FT_Load_Char(face_, c, FT_LOAD_RENDER) == 0) {
            FT_GlyphSlot slot = face_->glyph;
            g.width = static_cast<int>(slot->bitmap.width);
            g.height = static_cast<int>(slot->bitmap.rows);
            g.left = slot->bitmap_left;
            g.top = slot->bitmap_top;
            // Advance is 26.6 fixed point rounded to the nearest pixel: 600 (9.375 pixels) becomes
            // 9.
            g.advance = static_cast<int>((slot->advance.x + 32) / 64);
            if (g.width > 0 && g.height > 0 && place(g)) {
                // Glyphs drawn before the atlas fills up may still wait in the batch.
                device_->make_current();
                device_->bind_texture_0(atlas_);
                // Copied row by row into a packed buffer because the bitmap's pitch can differ
                // from its width.
                std::vector<std::uint8_t> rows(static_cast<size_t>(g.width) * g.height);
                for (int y = 0; y < g.height; ++y) {
                    std::memcpy(rows.data() + static_cast<size_t>(y) * g.width,
                                slot->bitmap.buffer + static_cast<ptrdiff_t>(y) * slot->bitmap.pitch, g.width);
                }
                glTexSubImage2D(GL_TEXTURE_2D, 0, g.atlas_x, g.atlas_y, g.width, g.height, GL_RED, GL_UNSIGNED_BYTE,
                                rows.data());
            } else {
                // A glyph with no pixels, such as a space, or one larger than the atlas, keeps its
                // advance but is never drawn.
                g.width = g.height = 0;
            }
        }
        // A code point FreeType cannot load is cached too, with all sizes and an advance of 0, so
        // it takes no room in the line.
        return glyphs_.emplace(c, g).first->second;
    }

    // Shelf packing; a full atlas starts over (after drawing what waits).
    bool place(Glyph& g) {
        if (g.width > atlas_size || g.height > atlas_size) return false;
        // Glyphs sit on shelves with a one-pixel gap: at shelf_x_ 1000 a 30-wide glyph would end
        // at 1030, past 1024, so a new shelf starts one pixel below the tallest glyph of the last
        // one.
        if (shelf_x_ + g.width > atlas_size) {
            shelf_x_ = 0;
            shelf_y_ += shelf_height_ + 1;
            shelf_height_ = 0;
        }
        if (shelf_y_ + g.height > atlas_size) {
            // The atlas is full. Queued quads still point at its old contents, so they are drawn
            // first, then every cached glyph is forgotten and packing restarts at the corner,
            // overwriting old pixels without clearing them.
            batch_.flush(true);
            glyphs_.clear();
            shelf_x_ = shelf_y_ = shelf_height_ = 0;
        }
        g.atlas_x = shelf_x_;
        g.atlas_y = shelf_y_;
        shelf_x_ += g.width + 1;
        shelf_height_ = std::max(shelf_height_, g.height);
        return true;
    }

    Device* device_;
    FT_Face face_;
    int height_;
    int ascent_ = 0;
    OverlayBatch batch_;
    GLuint atlas_ = 0;
    std::map<char32_t, Glyph> glyphs_;
    int shelf_x_ = 0, shelf_y_ = 0, shelf_height_ = 0;
};

}  // namespace
}  // namespace platform::d3d9

int WINAPI AddFontResourceExA(LPCSTR file, DWORD flags, void* reserved) {
    using namespace platform::d3d9;
    FT_Library library = free_type();
    // Returns the number of faces in the file, or 0 on failure. Only face 0's family name is
    // recorded, and the face is closed again; D3DXCreateFontA reopens the file.
    if (!file || !library) return 0;
    FT_Face face = nullptr;
    if (FT_New_Face(library, file, 0, &face) != 0) return 0;
    int faces = static_cast<int>(face->num_faces);
    registered_fonts().push_back(RegisteredFont{file, face->family_name ? face->family_name : ""});
    FT_Done_Face(face);
    return faces;
}

HRESULT WINAPI D3DXCreateFontA(IDirect3DDevice9* device, INT height, UINT width, UINT weight, UINT mip_levels,
                               BOOL italic, DWORD char_set, DWORD output_precision, DWORD quality,
                               DWORD pitch_and_family, LPCSTR face_name, ID3DXFont** font) {
    using namespace platform::d3d9;
    if (!device || !font) return D3DERR_INVALIDCALL;
    *font = nullptr;
    const auto& fonts = registered_fonts();
    if (fonts.empty()) return D3DERR_NOTAVAILABLE;
    // The last registered file whose family equals face_name wins; with no match, or no name, the
    // file registered last is used.
    const RegisteredFont* chosen = &fonts.back();
    for (const auto& candidate : fonts) {
        if (face_name && candidate.family == face_name) chosen = &candidate;
    }
    FT_Face face = nullptr;
    // free_type() cannot be null here, because a non-empty list means AddFontResourceExA had a
    // library. The new Font owns the face and frees it; a negative height is taken by its size,
    // and 0 means 16 pixels.
    if (FT_New_Face(free_type(), chosen->file.c_str(), 0, &face) != 0) return D3DXERR_INVALIDDATA;
    *font = new Font(static_cast<Device*>(device), face, height < 0 ? -height : (height == 0 ? 16 : height));
    return D3D_OK;
}
