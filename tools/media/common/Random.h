#pragma once

#include <cstdint>

namespace media {

// A small generator of our own (splitmix64), so every run on every machine
// draws the same numbers; the standard distributions are not portable.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A real in [0, 1).
    double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    double uniform(double low, double high) { return low + (high - low) * uniform(); }
    // An integer in [0, count).
    int below(int count) { return static_cast<int>(uniform() * count); }
    bool chance(double p) { return uniform() < p; }

private:
    std::uint64_t state_;
};

// Smooth value noise in 2 and 3 dimensions, for clouds, grain and dirt.
double hash_noise(int x, int y, int z, std::uint32_t seed);
double value_noise(double x, double y, double z, std::uint32_t seed);
// Fractal sum of value noise: octaves of halving amplitude and doubling frequency.
double fractal_noise(double x, double y, double z, int octaves, std::uint32_t seed);
// The same, tiling with the given period (in noise cells) in x and y.
double tiling_noise(double x, double y, int period, int octaves, std::uint32_t seed);

}  // namespace media
