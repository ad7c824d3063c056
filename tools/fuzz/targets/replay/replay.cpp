// Replay files (save/KEY.replay): reading, and writing back what was read,
// which must read in again to the same run.
#include <cstdlib>

#include "FuzzFile.h"
#include "replay/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pinwheel::Replay replay;
    std::string error;
    if (!pinwheel::replay_from_text(std::string(reinterpret_cast<const char*>(data), size), replay, error)) return 0;
    pinwheel::Replay again;
    if (!pinwheel::replay_from_text(pinwheel::replay_to_text(replay), again, error)) std::abort();
    if (pinwheel::replay_to_text(again) != pinwheel::replay_to_text(replay)) std::abort();
    return 0;
}
