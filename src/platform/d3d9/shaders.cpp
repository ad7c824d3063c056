// GLSL shared by the effect and the built-in programs.

#include "platform/d3d9/internal.h"

namespace platform::d3d9 {

// d3d_position turns a Direct3D clip position (depth 0…1, y up) into GL's
// (depth −1…1). It also turns the picture upside down, because every target
// of our own keeps its top row first, as Direct3D surfaces do; that flip
// also turns Direct3D's clockwise front faces into GL's counter-clockwise
// ones. (The window's framebuffer, which keeps its bottom row first, is drawn
// with GL's clip origin at the upper left, which turns it back.)
const char* const shader_prelude =
    "#version 330 core\n"
    "vec4 d3d_position(vec4 p) { return vec4(p.x, -p.y, 2.0 * p.z - p.w, p.w); }\n";

// Fragment shaders also get the pixel's place as Direct3D counts it, from
// the target's top left corner at the pixel's centre, whichever the target:
// while the window is drawn into, the device sets d3d_window_height to its
// height (0, GL's value for a uniform never set, means a target of our own).
const char* const fragment_prelude =
    "uniform float d3d_window_height;\n"
    "vec2 d3d_pixel_position() {\n"
    "    return d3d_window_height > 0.0 ? vec2(gl_FragCoord.x, d3d_window_height - gl_FragCoord.y) : gl_FragCoord.xy;\n"
    "}\n";

namespace {

GLuint compile(GLenum kind, const std::string& source, std::string& log) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string text_log(length > 0 ? length : 1, '\0');
    glGetShaderInfoLog(shader, length, nullptr, text_log.data());
    log += (kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ");
    log += text_log.c_str();
    glDeleteShader(shader);
    return 0;
}

// The fragment prelude goes right after the shared one, where a shader starts with it.
std::string with_fragment_prelude(const std::string& fragment) {
    const std::string shared = shader_prelude;
    if (fragment.compare(0, shared.size(), shared) != 0) return fragment;
    return shared + fragment_prelude + fragment.substr(shared.size());
}

}  // namespace

GLuint build_program(const std::string& vertex, const std::string& fragment, std::string& log) {
    GLuint vertex_shader = compile(GL_VERTEX_SHADER, vertex, log);
    GLuint fragment_shader = compile(GL_FRAGMENT_SHADER, with_fragment_prelude(fragment), log);
    if (!vertex_shader || !fragment_shader) {
        if (vertex_shader) glDeleteShader(vertex_shader);
        if (fragment_shader) glDeleteShader(fragment_shader);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex_shader);
    glAttachShader(program, fragment_shader);
    for (GLuint slot = 0; slot < slot_count; ++slot) glBindAttribLocation(program, slot, attribute_name(slot).c_str());
    glLinkProgram(program);
    glDeleteShader(vertex_shader);
    glDeleteShader(fragment_shader);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::string text_log(length > 0 ? length : 1, '\0');
        glGetProgramInfoLog(program, length, nullptr, text_log.data());
        log += "link: ";
        log += text_log.c_str();
        glDeleteProgram(program);
        return 0;
    }
    // Samplers named texture_N read texture stage N.
    GLint previous = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
    glUseProgram(program);
    for (int stage = 0; stage < 8; ++stage) {
        std::string name = "texture_" + std::to_string(stage);
        GLint location = glGetUniformLocation(program, name.c_str());
        if (location >= 0) glUniform1i(location, stage);
    }
    glUseProgram(previous);
    return program;
}

}  // namespace platform::d3d9
