#pragma once

// What the graphics stand-in has drawn since the program started, for the
// benchmarks and the autoplay harness's measurements. Not part of Direct3D:
// game code does not read it.

#include <cstdint>

namespace platform {

struct DrawStatistics {
    std::uint64_t draws = 0;      // draw calls the stand-in sent to GL (an instanced draw counts once)
    std::uint64_t triangles = 0;  // triangles of those draws, every instance counted
};

DrawStatistics draw_statistics();

}  // namespace platform
