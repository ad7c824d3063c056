#pragma once

// Keep vorbisfile's unused static callback tables out of every includer.
#ifndef OV_EXCLUDE_STATIC_CALLBACKS
#define OV_EXCLUDE_STATIC_CALLBACKS
#endif
#include <vorbis/vorbisfile.h>

#include "platform/dsound.h"
#include "sound/SoundFile.h"

namespace pinwheel {

// An Ogg Vorbis file decoded with vorbisfile to little-endian signed 16-bit PCM.
class OggVorbisFile : public game::SoundFile {
public:
    // Opens the file and reads its headers; throws when that fails.
    explicit OggVorbisFile(const char* path);
    ~OggVorbisFile() override;

    OggVorbisFile(const OggVorbisFile&) = delete;
    OggVorbisFile& operator=(const OggVorbisFile&) = delete;

    unsigned get_data_size() override;
    unsigned get_bytes_per_second() override;
    unsigned read(char* buffer, unsigned size, bool loop) override;

    const WAVEFORMATEX* get_wave_format() const { return &wave_format_; }
    // Moves to a raw position of the compressed stream, cross-lapping the
    // seam; only the start (0) is used.
    void seek(unsigned position);

private:
    OggVorbis_File ogg_vorbis_file_;
    vorbis_info* vorbis_info_ = nullptr;
    WAVEFORMATEX wave_format_{};
};

}  // namespace pinwheel
