// The settings and save files: reading, the typed reads the game makes of
// every key, the words some values hold (the scale Auto learnt), and writing
// back — which must read in again unchanged.
#include <cstdlib>

#include "FuzzFile.h"
#include "render_scale/LearnedRenderScale.h"
#include "render_scale/RenderScaleController.h"
#include "settings/Config.h"

namespace {

// A learnt scale the game accepts is one it offers, at a real window size,
// and reads back the same from the word it writes.
void check_learned_render_scale(const std::string& value) {
    const auto learned = LearnedRenderScale::read(value);
    if (!learned) return;
    if (!RenderScaleController::offers(learned->percent) || learned->width <= 0 || learned->height <= 0) std::abort();
    const auto again = LearnedRenderScale::read(learned->text());
    if (!again || again->percent != learned->percent || again->width != learned->width ||
        again->height != learned->height)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    game::Config config;
    config.load(fuzz::input_file(data, size).c_str());
    const auto entries = config.entries();
    for (const auto& [key, value] : entries) {
        // The game asks for its keys by name; a key with a zero byte in it
        // is one it never asks for (and keeps as it is).
        if (key.find('\0') != std::string::npos) continue;
        game::Config typed = config;
        typed.get<int>(key.c_str(), 640);
        typed.get<float>(key.c_str(), 1.0f);
        typed.get<char>(key.c_str(), 'A');
        typed.get<std::string>(key.c_str(), "x8r8g8b8");
        config.get<float>(key.c_str(), 0.01f);
        check_learned_render_scale(config.get<std::string>(key.c_str(), "none"));
    }
    const std::string written = fuzz::input_file(nullptr, 0, ".written");
    config.save(written.c_str());
    game::Config again;
    again.load(written.c_str());
    if (again.entries() != config.entries()) std::abort();  // a save that does not read back
    return 0;
}
