#include "sound/Loudness.h"

#include <cmath>

namespace pinwheel {
namespace {

// The volume's whole range, from full to silence, and the decibels that halve loudness.
constexpr double range_db = 100.0;
constexpr double halving_db = 10.0;
// Loudness at the volume's bottom: 100 dB down, ten halvings.
const double faintest = std::exp2(-range_db / halving_db);

}  // namespace

float loudness_of_volume(float volume) {
    if (!(volume > 0.0f)) return 0.0f;
    if (!(volume < 1.0f)) return 1.0f;
    const double db_down = (1.0 - volume) * range_db;
    return static_cast<float>(std::exp2(-db_down / halving_db));
}

float volume_of_loudness(float loudness) {
    if (!(loudness > faintest)) return 0.0f;
    if (!(loudness < 1.0f)) return 1.0f;
    const double db_down = -std::log2(static_cast<double>(loudness)) * halving_db;
    return static_cast<float>(1.0 - db_down / range_db);
}

}  // namespace pinwheel
