/*
 * Batches screen-space textured quads into one vertex list and draws them, grouped into runs of
 * consecutive quads that share a texture. The constructor builds a program from the shared prelude
 * plus the pixel-to-clip shaders below, and records a vertex array whose attribute layout matches
 * Vertex. add appends six vertices per quad and either extends the last run or starts a new one.
 * flush uploads the whole list at once, issues one draw per run, then empties the vertex list and
 * the run list for the next batch.
 */
#include "platform/d3d9/overlay.h"

#include <cstddef>
#include <cstdio>

namespace platform::d3d9 {
namespace {

// Pixel coordinates become clip space; with an 800 × 600 target, pixel (0, 0) gives (−1, 1) and
// (800, 600) gives (1, −1); d3d_position comes from the prepended prelude.
const char* const overlay_vertex =
    "uniform vec2 d3d_target_size;\n"
    "in vec3 in_position;\n"
    "in vec4 in_color;\n"
    "in vec2 in_texcoord;\n"
    "out vec4 color;\n"
    "out vec2 texcoord;\n"
    "void main() {\n"
    "    color = in_color;\n"
    "    texcoord = in_texcoord;\n"
    "    vec2 clip = vec2(in_position.x / d3d_target_size.x * 2.0 - 1.0, 1.0 - in_position.y / d3d_target_size.y * 2.0);\n"
    "    gl_Position = d3d_position(vec4(clip, in_position.z, 1.0));\n"
    "}\n";
// texture_0 reads stage 0, by build_program's naming rule for samplers.
const char* const overlay_fragment =
    "uniform sampler2D texture_0;\n"
    "in vec4 color;\n"
    "in vec2 texcoord;\n"
    "out vec4 fragment;\n"
    "void main() { fragment = texture(texture_0, texcoord) * color; }\n";

}  // namespace

OverlayBatch::OverlayBatch(Device* device) : device_(device) {
    device_->make_current();
    std::string log;
    program_ = build_program(std::string(shader_prelude) + overlay_vertex, std::string(shader_prelude) + overlay_fragment,
                             log);
    // On failure program_ stays 0, and flush then drops every batch unseen.
    if (!program_) std::fprintf(stderr, "pinwheel: built-in sprite shader failed: %s\n", log.c_str());
    glGenVertexArrays(1, &vertex_array_);
    glGenBuffers(1, &buffer_);
    device_->bind_vertex_array(vertex_array_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glEnableVertexAttribArray(slot_position);
    glVertexAttribPointer(slot_position, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(slot_texcoord);
    glVertexAttribPointer(slot_texcoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(slot_color);
    // A size of GL_BGRA with normalized bytes reads the D3DCOLOR's B, G, R, A bytes into an RGBA
    // colour in 0…1.
    glVertexAttribPointer(slot_color, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
}

OverlayBatch::~OverlayBatch() {
    device_->make_current();
    device_->forget_vertex_array(vertex_array_);
    device_->forget_program(program_);
    glDeleteVertexArrays(1, &vertex_array_);
    glDeleteBuffers(1, &buffer_);
    if (program_) glDeleteProgram(program_);
}

void OverlayBatch::add(GLuint texture, const Corner (&corners)[4], D3DCOLOR color) {
    // A run only spans consecutive quads, so a texture that comes back after another starts a new
    // run and draw order is kept.
    if (runs_.empty() || runs_.back().texture != texture) {
        runs_.push_back(Run{texture, static_cast<GLint>(vertices_.size()), 0});
    }
    // Two triangles per quad: top-left, top-right, bottom-left, then bottom-left, top-right,
    // bottom-right.
    static const int order[6] = {0, 1, 2, 2, 1, 3};
    for (int index : order) {
        const Corner& c = corners[index];
        vertices_.push_back(Vertex{c.x, c.y, c.z, c.u, c.v, color});
    }
    // Counted in vertices: three quads on one texture give a run with first 0 and count 18.
    runs_.back().count += 6;
}

void OverlayBatch::flush(bool alpha_blend) {
    // Queued quads are still cleared here, so they cannot pile up across frames.
    if (vertices_.empty() || !program_) {
        vertices_.clear();
        runs_.clear();
        return;
    }
    device_->prepare_overlay_draw(program_, alpha_blend);
    device_->bind_vertex_array(vertex_array_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // first and count of each run index into this freshly uploaded buffer.
    glBufferData(GL_ARRAY_BUFFER, vertices_.size() * sizeof(Vertex), vertices_.data(), GL_STREAM_DRAW);
    for (const Run& run : runs_) {
        device_->bind_texture_0(run.texture);
        glDrawArrays(GL_TRIANGLES, run.first, run.count);
        count_draw(GL_TRIANGLES, run.count);
    }
    vertices_.clear();
    runs_.clear();
}

}  // namespace platform::d3d9
