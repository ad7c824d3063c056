// The rules both outputs share: volume as an amplitude factor, and how a
// play cursor moves through a buffer.

#include <cmath>
#include <cstdint>

#include "platform/dsound/output.h"

namespace platform::dsound {

float gain_from_volume(LONG volume) { return static_cast<float>(std::pow(10.0, volume / 2000.0)); }

CursorStep advance_cursor(DWORD cursor, DWORD size, DWORD bytes, bool looping) {
    if (size == 0) return {0, false};
    std::uint64_t end = std::uint64_t{cursor} + bytes;
    if (looping) return {static_cast<DWORD>(end % size), true};
    if (end >= size) return {0, false};
    return {static_cast<DWORD>(end), true};
}

}  // namespace platform::dsound
