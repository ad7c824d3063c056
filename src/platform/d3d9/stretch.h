#pragma once

// StretchRect's stretch of a texture's picture drawn as one quad, filtered
// or point sampled: on a software renderer a drawn quad costs less than a
// blit of the same pixels, and both sample the picture at the same places.

#include "platform/d3d9/internal.h"

namespace platform::d3d9 {

class StretchDrawing {
public:
    explicit StretchDrawing(Device* device);
    ~StretchDrawing();
    StretchDrawing(const StretchDrawing&) = delete;
    StretchDrawing& operator=(const StretchDrawing&) = delete;

    bool ready() const { return program_ != 0; }
    // Draws `from` (of a texture's top level, `from_area` of it) over the
    // bound target's viewport, filtered or not, nothing blended or depth tested.
    void draw(GLuint texture, UINT texture_width, UINT texture_height, const RECT& from_area, bool filtered);

private:
    Device* device_;
    GLuint program_ = 0;
    GLint area_location_ = -1;
    GLuint vertex_array_ = 0;
    GLuint filtered_sampler_ = 0;
    GLuint nearest_sampler_ = 0;
};

}  // namespace platform::d3d9
