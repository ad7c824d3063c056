#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace test_support {

// What a test's own Ogg Vorbis file holds. `frames` sample frames are
// encoded, so the decoded size is frames x channels x 2 bytes exactly.
struct OggContent {
    int channels = 1;
    long rate = 44100;
    std::int64_t frames = 4410;
    // Sample of a channel at a frame, -1 to 1; a quiet tone by default.
    std::function<float(std::int64_t frame, int channel)> signal;
};

// A sine tone of `hertz` at `amplitude`, silent in its first and last
// `quiet_frames` frames (so the cross-lap at a loop seam meets only silence).
std::function<float(std::int64_t, int)> tone(double hertz, double rate, float amplitude, std::int64_t frames,
                                             std::int64_t quiet_frames = 0);

// Encodes with libvorbisenc; throws std::runtime_error when that fails.
void write_ogg(const std::filesystem::path& path, const OggContent& content);

}  // namespace test_support
