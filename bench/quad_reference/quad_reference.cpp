// What any picture must cost on this renderer: one full-screen textured quad
// shaded by the game's city fragment shader (technique_city, pass 0, read from
// the effect file), drawn into a back buffer (a framebuffer of its own with
// colour and depth, cleared each frame, depth tested and written) and shown as
// the game once showed it (copied to a picture of its own, then to the window,
// and swapped, without waiting for the display); --show window draws and
// shows it as the game does now, straight into the window's framebuffer. Prints the CPU
// time of a frame of all threads (the software renderer's included) and of the
// main thread, so that the game's frame can be set beside it:
//
//     quad: N frames; a frame: wall W ms, cpu C ms (main thread G ms)
//
// Run in a game folder (it reads media/shader/pinwheel.fx and a facade picture
// from media/model/), on a display or under xvfb-run with LIBGL_ALWAYS_SOFTWARE=1.
// Options: --width W --height H (640 × 480), --frames N (300), --warm-up N (50),
// --effect FILE, --texture FILE; and, to see what a frame costs besides its
// 3-D picture: --scale PERCENT (100: the quad drawn into a target this share
// of the window a side, then stretched into the back buffer as the game's
// render scale does), --quad off (only the clears, stretch and showing),
// --present direct (the back buffer put in the window without the copy),
// --stretch draw (the stretch drawn as a textured quad instead of blitted),
// --stretch-filter nearest (the stretch not filtered: blocks of pixels),
// --show straight (the window's copy not turned upside down: the picture
// shows the wrong way up, to see what turning it costs), --show window (no
// back buffer of its own: the quad, or the stretch, drawn into the window's
// own framebuffer, which then has a depth-stencil buffer, and showing is the
// swap alone), --window-depth none (the window's framebuffer asked without
// depth and stencil bits instead of SDL's default depth buffer, or instead
// of the game's with --show window, where only a stretch may then land).

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

#include "platform/d3d9/effect_source.h"

namespace {

struct Options {
    int width = 640;
    int height = 480;
    int frames = 300;
    int warm_up = 50;
    std::string effect = "media/shader/pinwheel.fx";
    std::string texture = "media/model/building-100.png";
    int scale_percent = 100;
    bool quad = true;
    bool copy_before_showing = true;
    bool stretch_by_drawing = false;
    bool stretch_filtered = true;
    bool show_flipped = true;
    bool draw_into_window = false;
    bool window_depth = true;
};

// The shaders' varyings as technique_city's pass 0 hands them on. The
// picture's texture is minified about twice, as most of the city's facades
// are, so that every lookup blends two levels as the city's do; the distance
// lies inside the fog, so that the fog is worked out as it is for the city.
const char* const vertex_shader =
    "#version 330 core\n"
    "in vec2 in_position;\n"
    "uniform vec2 texture_repeats;\n"
    "out vec2 texcoord;\n"
    "out float distance;\n"
    "flat out vec4 piece_color;\n"
    "void main() {\n"
    "    texcoord = (in_position * 0.5 + 0.5) * texture_repeats;\n"
    "    distance = 300.0;\n"
    "    piece_color = vec4(1.0);\n"
    "    gl_Position = vec4(in_position, 0.0, 1.0);\n"
    "}\n";
constexpr float texels_a_pixel = 2.0f;

// The stretch drawn: the smaller picture over the whole target, filtered.
const char* const stretch_fragment_shader =
    "#version 330 core\n"
    "in vec2 texcoord;\n"
    "uniform sampler2D stretched;\n"
    "uniform vec2 texture_repeats;\n"
    "out vec4 color;\n"
    "void main() { color = texture(stretched, texcoord / texture_repeats); }\n";

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "quad reference: %s\n", why.c_str());
    std::exit(1);
}

double seconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

int number(const char* text, const char* option) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!*text || *end || value < 1 || value > 100000) fail(std::string(option) + " wants a whole number from 1");
    return static_cast<int>(value);
}

Options read_options(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) fail("missing value after " + option);
        const char* value = argv[++i];
        if (option == "--width") options.width = number(value, "--width");
        else if (option == "--height") options.height = number(value, "--height");
        else if (option == "--frames") options.frames = number(value, "--frames");
        else if (option == "--warm-up") options.warm_up = number(value, "--warm-up");
        else if (option == "--effect") options.effect = value;
        else if (option == "--texture") options.texture = value;
        else if (option == "--scale") options.scale_percent = std::min(number(value, "--scale"), 100);
        else if (option == "--quad" && (std::strcmp(value, "on") == 0 || std::strcmp(value, "off") == 0))
            options.quad = std::strcmp(value, "on") == 0;
        else if (option == "--present" && (std::strcmp(value, "copy") == 0 || std::strcmp(value, "direct") == 0))
            options.copy_before_showing = std::strcmp(value, "copy") == 0;
        else if (option == "--stretch" && (std::strcmp(value, "blit") == 0 || std::strcmp(value, "draw") == 0))
            options.stretch_by_drawing = std::strcmp(value, "draw") == 0;
        else if (option == "--stretch-filter" && (std::strcmp(value, "linear") == 0 || std::strcmp(value, "nearest") == 0))
            options.stretch_filtered = std::strcmp(value, "linear") == 0;
        else if (option == "--show" && (std::strcmp(value, "flipped") == 0 || std::strcmp(value, "straight") == 0 ||
                                        std::strcmp(value, "window") == 0)) {
            options.show_flipped = std::strcmp(value, "straight") != 0;
            options.draw_into_window = std::strcmp(value, "window") == 0;
        } else if (option == "--window-depth" && (std::strcmp(value, "on") == 0 || std::strcmp(value, "none") == 0))
            options.window_depth = std::strcmp(value, "on") == 0;
        else fail("unknown option " + option);
    }
    return options;
}

// The city's opaque fragment shader: the effect's common part and technique_city's pass 0.
std::string city_fragment_shader(const std::string& file) {
    std::ifstream in(file);
    if (!in) fail("cannot read " + file);
    platform::d3d9::EffectSource source;
    std::string error;
    if (!platform::d3d9::read_effect_source(in, file, source, error)) fail(error);
    for (const auto& technique : source.techniques) {
        if (technique.name == "technique_city" && !technique.passes.empty()) {
            return "#version 330 core\n" + source.common + technique.passes[0].fragment;
        }
    }
    fail(file + " has no technique_city");
}

GLuint compile(GLenum kind, const std::string& text) {
    GLuint shader = glCreateShader(kind);
    const char* source = text.c_str();
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[4096] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        fail(std::string("shader: ") + log);
    }
    return shader;
}

GLuint build_program(const std::string& fragment) {
    GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, vertex_shader));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, fragment));
    glBindAttribLocation(program, 0, "in_position");
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[4096] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        fail(std::string("link: ") + log);
    }
    return program;
}

// The picture with all its levels, filtered and repeated as the game's textures are.
GLuint load_texture(const std::string& file, int& width, int& height) {
    int channels = 0;
    unsigned char* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
    if (!pixels) fail("cannot read the picture " + file);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    stbi_image_free(pixels);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return texture;
}

GLuint renderbuffer(GLenum format, int width, int height) {
    GLuint buffer = 0;
    glGenRenderbuffers(1, &buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    return buffer;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = read_options(argc, argv);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) fail(std::string("no display: ") + SDL_GetError());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // A window drawn into directly needs the game's depth buffer: 24-bit
    // depths with stencil bits, unless asked without (when only a stretch
    // lands there). Otherwise SDL's default, or none at all.
    if (options.draw_into_window || !options.window_depth) {
        const bool depth = options.draw_into_window && options.window_depth;
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth ? 24 : 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, depth ? 8 : 0);
    }
    SDL_Window* window = SDL_CreateWindow("quad reference", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.width, options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!window) fail(std::string("cannot create a window: ") + SDL_GetError());
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) fail(std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
    SDL_GL_SetSwapInterval(0);

    const GLuint program = build_program(city_fragment_shader(options.effect));
    glUseProgram(program);
    int texture_width = 0, texture_height = 0;
    const GLuint picture = load_texture(options.texture, texture_width, texture_height);
    glUniform1i(glGetUniformLocation(program, "texture_0"), 0);
    glUniform2f(glGetUniformLocation(program, "texture_repeats"),
                options.width * texels_a_pixel / texture_width, options.height * texels_a_pixel / texture_height);
    glUniform4f(glGetUniformLocation(program, "d3d_material_diffuse"), 1, 1, 1, 1);
    glUniform1i(glGetUniformLocation(program, "d3d_fog_enable"), 1);

    // The quad: two triangles over the whole target.
    const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    GLuint vertex_array = 0, vertex_buffer = 0;
    glGenVertexArrays(1, &vertex_array);
    glBindVertexArray(vertex_array);
    glGenBuffers(1, &vertex_buffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

    // The back buffer, its depth-stencil buffer, and the picture it is copied to before it is shown.
    const int width = options.width, height = options.height;
    GLuint target = 0, shown = 0, shown_texture = 0;
    glGenFramebuffers(1, &target);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              renderbuffer(GL_RGBA8, width, height));
    // The game's depth buffer: 24-bit depths with stencil bits.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              renderbuffer(GL_DEPTH24_STENCIL8, width, height));
    glGenTextures(1, &shown_texture);
    glBindTexture(GL_TEXTURE_2D, shown_texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glGenFramebuffers(1, &shown);
    glBindFramebuffer(GL_FRAMEBUFFER, shown);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, shown_texture, 0);
    // The smaller target of a render scale below 100 %, with its own depth.
    const bool scaled = options.scale_percent < 100;
    const int scaled_width = std::max(1, width * options.scale_percent / 100);
    const int scaled_height = std::max(1, height * options.scale_percent / 100);
    GLuint scaled_target = 0, scaled_texture = 0;
    if (scaled) {
        glGenFramebuffers(1, &scaled_target);
        glBindFramebuffer(GL_FRAMEBUFFER, scaled_target);
        glGenTextures(1, &scaled_texture);
        glBindTexture(GL_TEXTURE_2D, scaled_texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, scaled_width, scaled_height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        const GLint filter = options.stretch_filtered ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, scaled_texture, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  renderbuffer(GL_DEPTH24_STENCIL8, scaled_width, scaled_height));
    }
    const GLuint stretch_program = build_program(stretch_fragment_shader);
    glUseProgram(stretch_program);
    glUniform1i(glGetUniformLocation(stretch_program, "stretched"), 0);
    glUniform2f(glGetUniformLocation(stretch_program, "texture_repeats"), 1, 1);
    glUseProgram(program);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, picture);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glClearColor(1.0f, 0.8f, 1.0f, 1.0f);
    glClearDepth(1.0);

    double wall_start = 0, cpu_start = 0, main_start = 0;
    for (int frame = 0; frame < options.warm_up + options.frames; ++frame) {
        if (frame == options.warm_up) {
            wall_start = seconds(CLOCK_MONOTONIC);
            cpu_start = seconds(CLOCK_PROCESS_CPUTIME_ID);
            main_start = seconds(CLOCK_THREAD_CPUTIME_ID);
        }
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        const GLuint back_buffer = options.draw_into_window ? 0 : target;
        glBindFramebuffer(GL_FRAMEBUFFER, scaled ? scaled_target : back_buffer);
        glViewport(0, 0, scaled ? scaled_width : width, scaled ? scaled_height : height);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (options.quad) glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        if (scaled && options.stretch_by_drawing) {
            glBindFramebuffer(GL_FRAMEBUFFER, back_buffer);
            glViewport(0, 0, width, height);
            glDisable(GL_DEPTH_TEST);
            glUseProgram(stretch_program);
            glBindTexture(GL_TEXTURE_2D, scaled_texture);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
            glBindTexture(GL_TEXTURE_2D, picture);
            glUseProgram(program);
            glEnable(GL_DEPTH_TEST);
        } else if (scaled) {
            // Stretched into the back buffer, as the game's 3-D picture below 100 %.
            glBindFramebuffer(GL_READ_FRAMEBUFFER, scaled_target);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, back_buffer);
            // Into the window the rows are turned, as the window keeps its bottom row first.
            const int top = options.draw_into_window ? height : 0, bottom = height - top;
            glBlitFramebuffer(0, 0, scaled_width, scaled_height, 0, top, width, bottom, GL_COLOR_BUFFER_BIT,
                              options.stretch_filtered ? GL_LINEAR : GL_NEAREST);
        }
        if (options.draw_into_window) {
            SDL_GL_SwapWindow(window);
            continue;
        }
        // Shown as the game shows its back buffer: put in the window top row
        // at the top (copied to a picture of its own first, as the game once
        // did for every picture), and swapped.
        GLuint showing = target;
        if (options.copy_before_showing) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, target);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shown);
            glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            showing = shown;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, showing);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        if (options.show_flipped) {
            glBlitFramebuffer(0, 0, width, height, 0, height, width, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        } else {
            glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        SDL_GL_SwapWindow(window);
    }
    const double per_frame = 1000.0 / options.frames;
    std::printf("quad: %d frames; a frame: wall %.3f ms, cpu %.3f ms (main thread %.3f ms)\n", options.frames,
                (seconds(CLOCK_MONOTONIC) - wall_start) * per_frame,
                (seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu_start) * per_frame,
                (seconds(CLOCK_THREAD_CPUTIME_ID) - main_start) * per_frame);
    if (glGetError() != GL_NO_ERROR) fail("a GL call failed");
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
