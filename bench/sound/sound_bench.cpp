// What streaming costs a frame: decoding one half of the ring buffer
// (256 KiB of PCM), which happens inside a frame's update about every 1.5 s
// of 44.1 kHz stereo music, and decoding a 512 KiB sound whole at load.

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "sound/OggVorbisFile.h"
#include "support/OggWriter.h"

namespace {

// Ten seconds of a 44.1 kHz stereo chord, written once per run.
const std::filesystem::path& music_file() {
    static const std::filesystem::path path = [] {
        auto file_path = std::filesystem::temp_directory_path() / "pinwheel-bench-music.ogg";
        test_support::OggContent content;
        content.channels = 2;
        content.frames = 441000;
        content.signal = [](std::int64_t frame, int channel) {
            double t = static_cast<double>(frame) / 44100.0;
            double low = channel == 0 ? 261.6 : 392.0;
            double high = channel == 0 ? 329.6 : 523.3;
            return static_cast<float>(0.3 * std::sin(2 * M_PI * low * t) + 0.2 * std::sin(2 * M_PI * high * t));
        };
        test_support::write_ogg(file_path, content);
        return file_path;
    }();
    return path;
}

void decode(benchmark::State& state) {
    pinwheel::OggVorbisFile file(music_file().c_str());
    std::vector<char> buffer(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        file.read(buffer.data(), static_cast<unsigned>(buffer.size()), true);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

}  // namespace

// One half of the streaming ring buffer, and a whole static sound.
BENCHMARK(decode)->Arg(0x40000)->Arg(0x80000)->Unit(benchmark::kMillisecond);
