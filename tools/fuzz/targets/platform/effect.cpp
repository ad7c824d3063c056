// The effect file (media/shader/pinwheel.fx): its sections, the render states
// of every pass and the parameters the game sets; the GLSL compiler is not ours.
#include <sstream>

#include "FuzzFile.h"
#include "platform/d3d9/effect_source.h"

using namespace platform::d3d9;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    EffectSource source;
    std::string error;
    if (!read_effect_source(in, "fuzz.fx", source, error)) return 0;
    (void)effect_uniforms(source);
    for (const auto& technique : source.techniques) {
        for (const auto& pass : technique.passes) {
            RenderStates states;
            read_render_states(pass.states, "fuzz.fx", states, error);
        }
    }
    return 0;
}
