#pragma once

namespace pinwheel {

// The process-wide pseudo-random generator the game draws from. It gives
// 0 … 32767 on every platform, so the random city's odds and its draw order
// are the same everywhere; the run-time library's rand() does not promise that.
constexpr int random_max = 32767;

void seed_random(unsigned seed);
// The generator's state: seeding with it later gives the same draws again,
// which is how a replay rebuilds the random city it was played on.
unsigned random_state();
// The next value, 0 … random_max.
int random_number();
// Replaces the generator (tests script the draws); null restores it.
void set_random_source(int (*source)());

}  // namespace pinwheel
