#pragma once

// What the game really plays, captured through OpenAL Soft's wave-file
// writer: before anything opens a device, ALSOFT_CONF points OpenAL at a
// configuration that writes 48 kHz float stereo to a file (no HRTF, plain
// amplitude panning). A device writes from its opening to its closing.

#include <filesystem>
#include <string>
#include <vector>

namespace capture {

constexpr int rate = 48000;

struct Recording {
    std::vector<float> left;
    std::vector<float> right;
};

// The file the device writes to.
std::filesystem::path wave_path();
// Reads the capture after the device was closed; empty when there is none.
Recording read_recording();

// Level in decibels of full scale over [from_ms, to_ms) of one channel
// (-200 for exact silence).
double level_db(const std::vector<float>& samples, double from_ms, double to_ms);
// Both channels together.
double level_db(const Recording& recording, double from_ms, double to_ms);

}  // namespace capture
