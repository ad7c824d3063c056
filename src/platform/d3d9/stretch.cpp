#include "platform/d3d9/stretch.h"

#include <cstdio>
#include <string>

namespace platform::d3d9 {
namespace {

// A quad over the viewport from the vertex number alone: corner (x, y) with
// y down, the picture's top row at the top as in every target (see
// d3d_position), and the texture's area (left, top, right, bottom in 0 … 1).
const char* const stretch_vertex =
    "uniform vec4 area;\n"
    "out vec2 texcoord;\n"
    "void main() {\n"
    "    vec2 corner = vec2(gl_VertexID & 1, gl_VertexID >> 1);\n"
    "    texcoord = mix(area.xy, area.zw, corner);\n"
    "    gl_Position = d3d_position(vec4(corner.x * 2.0 - 1.0, 1.0 - corner.y * 2.0, 0.0, 1.0));\n"
    "}\n";
const char* const stretch_fragment =
    "uniform sampler2D picture;\n"
    "in vec2 texcoord;\n"
    "out vec4 fragment;\n"
    "void main() { fragment = texture(picture, texcoord); }\n";

GLuint make_sampler(GLint filter) {
    GLuint sampler = 0;
    glGenSamplers(1, &sampler);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, filter);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, filter);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return sampler;
}

}  // namespace

StretchDrawing::StretchDrawing(Device* device) : device_(device) {
    device_->make_current();
    std::string log;
    program_ = build_program(std::string(shader_prelude) + stretch_vertex, std::string(shader_prelude) + stretch_fragment,
                             log);
    if (!program_) {
        std::fprintf(stderr, "pinwheel: built-in stretch shader failed (stretching by copying instead): %s\n",
                     log.c_str());
        return;
    }
    area_location_ = glGetUniformLocation(program_, "area");
    device_->use_program(program_);
    glUniform1i(glGetUniformLocation(program_, "picture"), 0);
    glGenVertexArrays(1, &vertex_array_);
    // The picture's own sampling is left alone: the stretch filters (or
    // takes the nearest texel) and stops at its edges, as a copy does.
    filtered_sampler_ = make_sampler(GL_LINEAR);
    nearest_sampler_ = make_sampler(GL_NEAREST);
}

StretchDrawing::~StretchDrawing() {
    device_->make_current();
    device_->forget_vertex_array(vertex_array_);
    device_->forget_program(program_);
    if (vertex_array_) glDeleteVertexArrays(1, &vertex_array_);
    if (filtered_sampler_) glDeleteSamplers(1, &filtered_sampler_);
    if (nearest_sampler_) glDeleteSamplers(1, &nearest_sampler_);
    if (program_) glDeleteProgram(program_);
}

void StretchDrawing::draw(GLuint texture, UINT texture_width, UINT texture_height, const RECT& from_area,
                          bool filtered) {
    device_->use_program(program_);
    const float width = static_cast<float>(texture_width), height = static_cast<float>(texture_height);
    glUniform4f(area_location_, from_area.left / width, from_area.top / height, from_area.right / width,
                from_area.bottom / height);
    device_->bind_vertex_array(vertex_array_);
    device_->bind_texture_0(texture);
    glBindSampler(0, filtered ? filtered_sampler_ : nearest_sampler_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindSampler(0, 0);
}

}  // namespace platform::d3d9
