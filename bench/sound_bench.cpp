// What streaming costs a frame: decoding one half of the ring buffer
// (256 KiB of PCM), which happens inside a frame's update about every 1.5 s
// of 44.1 kHz stereo music, and decoding a 512 KiB sound whole at load.

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include <vorbis/vorbisenc.h>

#include "sound/OggVorbisFile.h"

namespace {

// Ten seconds of a 44.1 kHz stereo chord, written once per run.
const std::filesystem::path& music_file() {
    // The lambda runs once, on the first call to music_file(); every later call returns the same
    // path without writing the file again.
    static const std::filesystem::path path = [] {
        auto file_path = std::filesystem::temp_directory_path() / "pinwheel-bench-music.ogg";
        FILE* file = std::fopen(file_path.c_str(), "wb");
        vorbis_info info;
        vorbis_info_init(&info);
        // Variable-bitrate encoding for 2 channels at 44100 Hz, quality 0.4.
        vorbis_encode_init_vbr(&info, 2, 44100, 0.4f);
        vorbis_comment comment;
        vorbis_comment_init(&comment);
        vorbis_dsp_state dsp;
        vorbis_analysis_init(&dsp, &info);
        vorbis_block block;
        vorbis_block_init(&dsp, &block);
        ogg_stream_state stream;
        ogg_stream_init(&stream, 1);
        ogg_packet h1, h2, h3;
        // The three header packets go into the stream first, and the flush just after puts them on
        // their own pages before any audio page.
        vorbis_analysis_headerout(&dsp, &comment, &h1, &h2, &h3);
        ogg_stream_packetin(&stream, &h1);
        ogg_stream_packetin(&stream, &h2);
        ogg_stream_packetin(&stream, &h3);
        ogg_page page;
        auto write_page = [&] {
            std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), file);
            std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), file);
        };
        while (ogg_stream_flush(&stream, &page)) write_page();
        // Takes each block the analysis has ready, encodes it, and writes out every page that
        // fills along the way.
        auto drain = [&] {
            while (vorbis_analysis_blockout(&dsp, &block) == 1) {
                vorbis_analysis(&block, nullptr);
                vorbis_bitrate_addblock(&block);
                ogg_packet packet;
                while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                    ogg_stream_packetin(&stream, &packet);
                    while (ogg_stream_pageout(&stream, &page)) write_page();
                }
            }
        };
        // 441000 frames at 44100 Hz is ten seconds, fed in chunks of 4096; the last chunk is
        // 441000 − 107 × 4096 = 2728 frames.
        const int frames = 441000;
        for (int start = 0; start < frames; start += 4096) {
            int count = std::min(4096, frames - start);
            float** buffer = vorbis_analysis_buffer(&dsp, count);
            for (int i = 0; i < count; ++i) {
                double t = (start + i) / 44100.0;
                // Each channel sums two sines of amplitude 0.3 and 0.2, so a sample never exceeds
                // 0.5 in size.
                buffer[0][i] = static_cast<float>(0.3 * std::sin(2 * M_PI * 261.6 * t) + 0.2 * std::sin(2 * M_PI * 329.6 * t));
                buffer[1][i] = static_cast<float>(0.3 * std::sin(2 * M_PI * 392.0 * t) + 0.2 * std::sin(2 * M_PI * 523.3 * t));
            }
            vorbis_analysis_wrote(&dsp, count);
            drain();
        }
        // Writing zero frames marks the end of the input, so the drain after it gives the last
        // blocks and the end of the stream.
        vorbis_analysis_wrote(&dsp, 0);
        drain();
        while (ogg_stream_flush(&stream, &page)) write_page();
        // Cleared in the reverse order of their set-up.
        ogg_stream_clear(&stream);
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
        std::fclose(file);
        return file_path;
    }();
    return path;
}

void decode(benchmark::State& state) {
    pinwheel::OggVorbisFile file(music_file().c_str());
    // state.range(0) bytes per read: 0x40000 is 262144 (256 KiB, half the ring buffer), 0x80000
    // the whole 512 KiB sound.
    std::vector<char> buffer(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        file.read(buffer.data(), static_cast<unsigned>(buffer.size()), true);
        benchmark::DoNotOptimize(buffer.data());
    }
    // Every iteration counts as the full buffer size in the reported byte rate.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

}  // namespace

// One half of the streaming ring buffer, and a whole static sound.
BENCHMARK(decode)->Arg(0x40000)->Arg(0x80000)->Unit(benchmark::kMillisecond);
