// The settings and save files: reading, the typed reads the game makes of
// every key, and writing back — which must read in again unchanged.
#include <cstdlib>

#include "FuzzFile.h"
#include "settings/Config.h"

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
    }
    const std::string written = fuzz::input_file(nullptr, 0, ".written");
    config.save(written.c_str());
    game::Config again;
    again.load(written.c_str());
    if (again.entries() != config.entries()) std::abort();  // a save that does not read back
    return 0;
}
