// Grid-data files (the city pieces of media/object/), read without models,
// then stamped into a small stage at every turn.
#include <memory>

#include "FuzzFile.h"
#include "base/Exception.h"
#include "world/GridData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::unique_ptr<pinwheel::GridData> piece;
    try {
        piece.reset(pinwheel::GridData::load(fuzz::input_file(data, size)));
    } catch (const common::exception<std::string>&) {
        return 0;
    }
    // Stamped at every turn when no larger than the stage field (a larger
    // one only costs time here: the sanitizers make its millions of cells slow).
    if (static_cast<long long>(piece->get_width()) * piece->get_depth() > 1000LL * 1000LL) return 0;
    pinwheel::GridData stage(64, 64);
    for (int rotation : {0, 90, 180, 270}) stage.put(32, 1, 32, rotation, *piece);
    return 0;
}
