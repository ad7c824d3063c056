#include "base/Random.h"

#include <cstdint>

namespace pinwheel {

namespace {
// The portable linear congruential generator of the C standard's example.
std::uint32_t state = 1;
int (*scripted_source)() = nullptr;
}  // namespace

void seed_random(unsigned seed) { state = seed; }

unsigned random_state() { return state; }

void set_random_source(int (*source)()) { scripted_source = source; }

int random_number() {
    if (scripted_source) return scripted_source();
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state / 65536u) % 32768u);
}

}  // namespace pinwheel
