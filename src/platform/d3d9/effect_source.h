#pragma once

// Reading our effect file format (described at the top of
// media/shader/pinwheel.fx) into its sections, before any GL is involved.
//
// File layout: lines before the first section header are a free comment. A
// section starts with a line "[common]", "[technique NAME]", "[pass N vertex]"
// or "[pass N fragment]"; pass sections belong to the technique above them.
// A "[pass N states]" section holds render states the pass sets, one
// "NAME VALUE" a line (ZENABLE FALSE, ALPHABLENDENABLE TRUE, SRCBLEND
// SRCALPHA, CULLMODE NONE, …). Each section's text starts with a "#line"
// directive giving the file line it comes from, so that compiler messages
// and state errors name the right line. Lines of any length are taken.

#include <istream>
#include <string>
#include <utility>
#include <vector>

#include "platform/d3d9.h"

namespace platform::d3d9 {

struct EffectPassSource {
    std::string vertex;
    std::string fragment;
    std::string states;
};

struct EffectTechniqueSource {
    std::string name;
    std::vector<EffectPassSource> passes;
};

struct EffectSource {
    std::string common;
    std::vector<EffectTechniqueSource> techniques;
};

using RenderStates = std::vector<std::pair<D3DRENDERSTATETYPE, DWORD>>;

// A uniform the game sets by name: float, vec2, vec3, vec4 or mat4.
struct EffectUniform {
    std::string name;
    int floats = 0;
};

// Splits the effect text into its sections. False with a message naming the
// file and line ("FILE(LINE): …") when a header is wrong or there is no technique.
bool read_effect_source(std::istream& in, const std::string& file, EffectSource& source, std::string& error);

// Reads a states section. False with a message naming the file and line on
// a line it does not know or a "#line" whose number is not one.
bool read_render_states(const std::string& text, const std::string& file, RenderStates& states, std::string& error);

// The uniforms the effect's shaders declare (the common section first, then
// every pass in order), each once; names starting with "d3d_" belong to the
// device and are left out.
std::vector<EffectUniform> effect_uniforms(const EffectSource& source);

}  // namespace platform::d3d9
