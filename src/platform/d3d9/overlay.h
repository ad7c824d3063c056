#pragma once

// Screen-space textured quads in pixel coordinates, batched by texture: what
// the sprite and the font draw with. Pixel (0, 0) is the top-left corner and
// a quad whose corners lie on whole pixels maps texels to pixels exactly.

#include <vector>

#include "platform/d3d9/internal.h"

namespace platform::d3d9 {

class OverlayBatch {
public:
    explicit OverlayBatch(Device* device);
    ~OverlayBatch();
    OverlayBatch(const OverlayBatch&) = delete;
    OverlayBatch& operator=(const OverlayBatch&) = delete;

    struct Corner {
        float x, y, z;
        float u, v;
    };
    // Corners in the order top-left, top-right, bottom-left, bottom-right.
    void add(GLuint texture, const Corner (&corners)[4], D3DCOLOR color);
    void flush(bool alpha_blend);
    bool empty() const { return vertices_.empty(); }

private:
    struct Vertex {
        float x, y, z, u, v;
        D3DCOLOR color;
    };
    struct Run {
        GLuint texture;
        GLint first;
        GLsizei count;
    };
    Device* device_;
    GLuint program_ = 0;
    GLuint vertex_array_ = 0;
    GLuint buffer_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
};

}  // namespace platform::d3d9
