/*
 * Opens an Ogg Vorbis file through vorbisfile, describes its decoded form as 16-bit PCM in a
 * WAVEFORMATEX, and decodes it on request. The constructor fixes the format from the stream's
 * channels and rate, and get_data_size and get_bytes_per_second derive from that format. read()
 * fills a caller's buffer and rewinds at the end of the stream, while seek() moves within the
 * stream. The decoder stays open until destruction.
 */
#include "sound/OggVorbisFile.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "base/Exception.h"

namespace pinwheel {

OggVorbisFile::OggVorbisFile(const char* path) {
    int result = ov_fopen(path, &ogg_vorbis_file_);
    if (result != 0) {
        throw common::exception<std::string>(
            "OggVorbisFile", 16, "load ogg file \"" + std::string(path) + "\", error code : " + std::to_string(result));
    }
    // Link -1 asks for the info of the current bitstream.
    vorbis_info_ = ov_info(&ogg_vorbis_file_, -1);
    WORD channels = static_cast<WORD>(vorbis_info_->channels);
    DWORD rate = static_cast<DWORD>(vorbis_info_->rate);
    wave_format_.wFormatTag = WAVE_FORMAT_PCM;
    wave_format_.nChannels = channels;
    wave_format_.nSamplesPerSec = rate;
    // Each sample takes two bytes per channel, so 44100 Hz stereo gives 176400 bytes a second and
    // a block of 4 bytes.
    wave_format_.nAvgBytesPerSec = rate * channels * 2;
    wave_format_.nBlockAlign = static_cast<WORD>(channels * 2);
    wave_format_.wBitsPerSample = 16;
    wave_format_.cbSize = 0;
}

OggVorbisFile::~OggVorbisFile() { ov_clear(&ogg_vorbis_file_); }

unsigned OggVorbisFile::get_data_size() {
    ogg_int64_t total = ov_pcm_total(&ogg_vorbis_file_, -1);
    if (total == OV_EINVAL) throw common::exception<std::string>("OggVorbisFile", 41, "");
    // ov_pcm_total counts samples per channel, so 10 s of 44100 Hz stereo is 441000 × 2 channels ×
    // 2 bytes = 1764000 bytes.
    return static_cast<unsigned>(total) * wave_format_.nChannels * 2u;
}

unsigned OggVorbisFile::get_bytes_per_second() { return wave_format_.nAvgBytesPerSec; }

unsigned OggVorbisFile::read(char* buffer, unsigned size, bool loop) {
    unsigned filled = 0;
    // A file that yields nothing between two rewinds has no sound to repeat:
    // a looping read of it is padded like a non-looping one instead of
    // spinning for ever.
    bool decoded_since_rewind = true;
    while (filled < size) {
        int section = 0;
        // ov_read takes an int length, so one call asks for at most INT_MAX bytes.
        int length = static_cast<int>(std::min<unsigned>(size - filled, INT_MAX));
        // The arguments request little-endian, 2-byte, signed samples. The return is the number of
        // bytes written, 0 at the end of the stream and negative on error.
        long got = ov_read(&ogg_vorbis_file_, buffer + filled, length, 0, 2, 1, &section);
        if (got == 0) {
            if (ov_raw_seek_lap(&ogg_vorbis_file_, 0) != 0) {
                throw common::exception<std::string>("OggVorbisFile", 66, "");
            }
            if (!loop || !decoded_since_rewind) {
                std::memset(buffer + filled, 0, size - filled);
                // Reports the whole size as filled, since the tail is padded with silence.
                return size;
            }
            decoded_since_rewind = false;
            continue;
        }
        if (got < 0) throw common::exception<std::string>("OggVorbisFile", 78, "ov_read returns : " + std::to_string(got));
        decoded_since_rewind = true;
        filled += static_cast<unsigned>(got);
    }
    return filled;
}

void OggVorbisFile::seek(unsigned position) {
    if (ov_raw_seek_lap(&ogg_vorbis_file_, position) != 0) {
        throw common::exception<std::string>("OggVorbisFile", 97, "");
    }
}

}  // namespace pinwheel
