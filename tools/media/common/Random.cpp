/*
 * Turns integer lattice coordinates and a seed into repeatable values in [0, 1), then blends them
 * into smooth noise. hash_noise mixes the coordinates with multiplies, rotations and xor-shifts.
 * lattice_noise interpolates the hashes at the eight corners of the surrounding cell.
 * fractal_noise and tiling_noise add octaves of it at halving weights and divide by the weight
 * total, so the result stays in [0, 1). tiling_noise also wraps the x and y corners by a period.
 */
#include "Random.h"

#include <cmath>

namespace media {

double hash_noise(int x, int y, int z, std::uint32_t seed) {
    std::uint32_t h = seed * 0x27d4eb2du;
    h ^= static_cast<std::uint32_t>(x) * 0x85ebca6bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(y) * 0xc2b2ae35u;
    h = (h << 11) | (h >> 21);
    h ^= static_cast<std::uint32_t>(z) * 0x165667b1u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    // Keeps the low 24 bits and divides by 2^24; for example, 0x800000 gives 0.5 and the largest
    // value is just under 1.
    return (h & 0xFFFFFF) / double(0x1000000);
}

namespace {
// The cubic 3t²−2t³ maps 0 to 0 and 1 to 1 with zero slope at both ends, so neighbouring cells
// join without creases; t = 0.5 gives 0.5.
double smooth(double t) { return t * t * (3.0 - 2.0 * t); }
double lerp(double a, double b, double t) { return a + (b - a) * t; }

double lattice_noise(double x, double y, double z, std::uint32_t seed, int period) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const int z0 = static_cast<int>(std::floor(z));
    const double fx = smooth(x - x0), fy = smooth(y - y0), fz = smooth(z - z0);
    auto corner = [&](int dx, int dy, int dz) {
        int cx = x0 + dx, cy = y0 + dy;
        if (period > 0) {
            // Wraps negative coordinates too: with period 4, cx = −1 gives ((−1 % 4) + 4) % 4 = 3.
            // Only x and y wrap, never z.
            cx = ((cx % period) + period) % period;
            cy = ((cy % period) + period) % period;
        }
        return hash_noise(cx, cy, z0 + dz, seed);
    };
    const double a = lerp(lerp(corner(0, 0, 0), corner(1, 0, 0), fx), lerp(corner(0, 1, 0), corner(1, 1, 0), fx), fy);
    const double b = lerp(lerp(corner(0, 0, 1), corner(1, 0, 1), fx), lerp(corner(0, 1, 1), corner(1, 1, 1), fx), fy);
    return lerp(a, b, fz);
}
}  // namespace

double value_noise(double x, double y, double z, std::uint32_t seed) { return lattice_noise(x, y, z, seed, 0); }

double fractal_noise(double x, double y, double z, int octaves, std::uint32_t seed) {
    double sum = 0, amplitude = 0.5, total = 0;
    for (int i = 0; i < octaves; ++i) {
        // Each octave uses its own seed (seed, seed+101, …), so the octaves are not copies of one
        // lattice.
        sum += amplitude * value_noise(x, y, z, seed + i * 101u);
        total += amplitude;
        x *= 2.03; y *= 2.03; z *= 2.03;
        amplitude *= 0.5;
    }
    // octaves must be at least 1, otherwise total stays 0.
    return sum / total;
}

double tiling_noise(double x, double y, int period, int octaves, std::uint32_t seed) {
    double sum = 0, amplitude = 0.5, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * lattice_noise(x, y, 0.0, seed + i * 101u, period);
        total += amplitude;
        // The period doubles along with the coordinates, so every octave repeats over the same
        // span of input: period 4 at scale 1 and period 8 at scale 2 both tile every 4 input
        // units.
        x *= 2; y *= 2; period *= 2;
        amplitude *= 0.5;
    }
    return sum / total;
}

}  // namespace media
