/*
 * Encodes a test signal as an Ogg Vorbis file through libvorbis. tone makes a sine sample
 * function; write_ogg sets up a VBR encoder, writes the three header packets onto pages of their
 * own, then feeds the samples in chunks, draining finished blocks into packets and pages after
 * each chunk. A zero-length write ends the stream, the remaining pages are flushed, and the
 * libvorbis state is freed.
 */
#include "support/OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace test_support {

std::function<float(std::int64_t, int)> tone(double hertz, double rate, float amplitude, std::int64_t frames,
                                             std::int64_t quiet_frames) {
    return [=](std::int64_t frame, int) {
        // The first and last quiet_frames are silent: with 1000 frames and 100 quiet, frames 100
        // to 899 sound; the channel is ignored, so every channel gets the same sample.
        if (frame < quiet_frames || frame >= frames - quiet_frames) return 0.0f;
        return static_cast<float>(amplitude * std::sin(2.0 * M_PI * hertz * static_cast<double>(frame) / rate));
    };
}

void write_ogg(const std::filesystem::path& path, const OggContent& content) {
    // fclose runs on every exit, including the throws below.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) throw std::runtime_error("cannot write " + path.string());
    auto write_page = [&](const ogg_page& page) {
        std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), file.get());
        std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), file.get());
    };

    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, content.channels, content.rate, 0.4f) != 0) {
        vorbis_info_clear(&info);
        throw std::runtime_error("vorbis_encode_init_vbr failed");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    ogg_packet header, header_comment, header_code;
    vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &header_comment);
    ogg_stream_packetin(&stream, &header_code);
    // The header packets are flushed onto pages of their own before any audio goes in, as a Vorbis
    // stream requires.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) write_page(page);

    auto drain = [&] {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) write_page(page);
            }
        }
    };

    // Without a signal of its own, the content gets a 440 Hz tone at amplitude 0.5.
    auto signal = content.signal ? content.signal : tone(440.0, static_cast<double>(content.rate), 0.5f, content.frames);
    constexpr std::int64_t step = 4096;
    for (std::int64_t start = 0; start < content.frames; start += step) {
        // The last chunk is shorter: 10000 frames are fed as 4096, 4096 and 1808.
        int count = static_cast<int>(std::min(step, content.frames - start));
        float** buffer = vorbis_analysis_buffer(&dsp, count);
        for (int i = 0; i < count; ++i) {
            // libvorbis takes one array per channel rather than interleaved samples.
            for (int channel = 0; channel < content.channels; ++channel) buffer[channel][i] = signal(start + i, channel);
        }
        vorbis_analysis_wrote(&dsp, count);
        drain();
    }
    // A count of zero marks the end of the input, so the drain below gets the last blocks.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page) != 0) write_page(page);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
}

}  // namespace test_support
