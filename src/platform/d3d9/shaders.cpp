// GLSL shared by the effect and the built-in programs.

#include "platform/d3d9/internal.h"

namespace platform::d3d9 {

// d3d_position turns a Direct3D clip position (depth 0…1, y up) into GL's
// (depth −1…1). It also turns the picture upside down, because every target
// we draw into keeps its top row first, as Direct3D surfaces do; that flip
// also turns Direct3D's clockwise front faces into GL's counter-clockwise ones.
const char* const shader_prelude =
    "#version 330 core\n"
    "vec4 d3d_position(vec4 p) { return vec4(p.x, -p.y, 2.0 * p.z - p.w, p.w); }\n";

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

}  // namespace

GLuint build_program(const std::string& vertex, const std::string& fragment, std::string& log) {
    GLuint vertex_shader = compile(GL_VERTEX_SHADER, vertex, log);
    GLuint fragment_shader = compile(GL_FRAGMENT_SHADER, fragment, log);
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
