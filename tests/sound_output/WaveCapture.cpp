/*
 * Points OpenAL Soft at a per-process wave-file output before any test runs, then reads that file
 * back into per-channel float samples and measures their level. read_recording walks the RIFF
 * chunks after the 12-byte header, takes the sample format from "fmt " and decodes "data" as
 * float32 or 16-bit stereo. The level functions turn a window in milliseconds into sample indices
 * at capture::rate and return RMS decibels.
 */
#include "WaveCapture.h"

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "support/TestSupport.h"

namespace capture {

namespace {

// The process id in the name keeps concurrent test processes from writing to the same capture; the
// static object's destructor removes the folder at exit.
std::filesystem::path capture_folder() {
    return std::filesystem::temp_directory_path() / ("pinwheel-capture-" + std::to_string(getpid()));
}

// Runs before main, so before any test opens a device. A child run that
// brings its own configuration keeps it.
struct ConfigureOpenAl {
    ConfigureOpenAl() {
        if (std::getenv("PINWHEEL_SOUND_CHILD")) return;
        std::filesystem::create_directories(capture_folder());
        auto config = capture_folder() / "alsoft.conf";
        std::ofstream out(config);
        out << "[general]\n"
               "drivers = wave\n"
               "channels = stereo\n"
               "sample-type = float32\n"
               "frequency = 48000\n"
               "hrtf = false\n"
               "stereo-mode = speakers\n"
               "stereo-encoding = panpot\n"
               "[wave]\n"
               "file = "
            << wave_path().string() << "\n";
        out.close();
        setenv("ALSOFT_CONF", config.c_str(), 1);
    }
    ~ConfigureOpenAl() {
        std::error_code error;
        std::filesystem::remove_all(capture_folder(), error);
    }
} configure_open_al;

// Reads four bytes through memcpy, avoiding unaligned access, in host byte order; this matches
// RIFF's little-endian fields on little-endian machines.
std::uint32_t u32(const std::string& data, size_t at) {
    std::uint32_t v = 0;
    std::memcpy(&v, data.data() + at, 4);
    return v;
}

std::uint16_t u16(const std::string& data, size_t at) {
    std::uint16_t v = 0;
    std::memcpy(&v, data.data() + at, 2);
    return v;
}

}  // namespace

std::filesystem::path wave_path() { return capture_folder() / "capture.wav"; }

Recording read_recording() {
    std::string data = test_support::read_file(wave_path());
    Recording recording;
    // Anything that is not a RIFF WAVE file, including a missing one, gives an empty recording.
    if (data.size() < 12 || data.compare(0, 4, "RIFF") != 0 || data.compare(8, 4, "WAVE") != 0) return recording;
    int format = 0, channels = 0, bits = 0;
    for (size_t at = 12; at + 8 <= data.size();) {
        std::string id = data.substr(at, 4);
        size_t size = u32(data, at + 4);
        size_t body = at + 8;
        if (id == "fmt ") {
            format = u16(data, body);
            channels = u16(data, body + 2);
            // Bits per sample sit at offset 14 of the format chunk, after format, channels, rate,
            // byte rate and block align.
            bits = u16(data, body + 14);
            // The extensible format names the real one in its sub-format.
            if (format == 0xFFFE) format = u16(data, body + 24);
        } else if (id == "data") {
            // Clamped so that a declared size larger than the bytes present never reads past the
            // end of the file.
            size = std::min(size, data.size() - body);
            // For float32 stereo, 2 * 32 / 8 = 8 bytes a frame; anything other than two channels
            // gives an empty recording.
            size_t frame_bytes = static_cast<size_t>(channels * bits / 8);
            if (channels != 2 || frame_bytes == 0) return recording;
            for (size_t frame = 0; frame + 1 <= size / frame_bytes; ++frame) {
                for (int channel = 0; channel < 2; ++channel) {
                    size_t sample_at = body + frame * frame_bytes + static_cast<size_t>(channel * bits / 8);
                    float value = 0.0f;
                    // Format 3 is IEEE float and 1 is integer PCM; any other pairing leaves the
                    // sample at 0.
                    if (format == 3 && bits == 32) {
                        std::memcpy(&value, data.data() + sample_at, 4);
                    } else if (format == 1 && bits == 16) {
                        value = static_cast<std::int16_t>(u16(data, sample_at)) / 32768.0f;
                    }
                    (channel == 0 ? recording.left : recording.right).push_back(value);
                }
            }
            return recording;
        }
        // Chunks are padded to an even length: a 5-byte chunk is followed by the next one 6 bytes
        // after its body.
        at = body + size + (size & 1);
    }
    return recording;
}

// At 48000 Hz a window of 100 to 350 ms covers samples 4800 to 16800; an empty window or pure
// silence returns -200.
double level_db(const std::vector<float>& samples, double from_ms, double to_ms) {
    size_t from = static_cast<size_t>(from_ms * rate / 1000.0);
    size_t to = std::min(samples.size(), static_cast<size_t>(to_ms * rate / 1000.0));
    if (from >= to) return -200.0;
    double sum = 0.0;
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    double rms = std::sqrt(sum / static_cast<double>(to - from));
    return rms > 0.0 ? 20.0 * std::log10(rms) : -200.0;
}

// Converts each channel's level to power, averages and converts back: -6 dB on one side and
// silence on the other give about -9 dB.
double level_db(const Recording& recording, double from_ms, double to_ms) {
    double left = std::pow(10.0, level_db(recording.left, from_ms, to_ms) / 10.0);
    double right = std::pow(10.0, level_db(recording.right, from_ms, to_ms) / 10.0);
    return 10.0 * std::log10((left + right) / 2.0);
}

}  // namespace capture
