#pragma once

namespace game {

// A decoder of one sound file to 16-bit PCM.
class SoundFile {
public:
    virtual ~SoundFile() {}
    // Bytes of PCM in the whole decoded stream.
    virtual unsigned get_data_size() = 0;
    virtual unsigned get_bytes_per_second() = 0;
    // Decodes the next `size` bytes into `buffer`. At the end of the file a
    // looping read goes on from the start; any other read fills the rest with
    // zeros (and leaves the decoder at the start).
    virtual unsigned read(char* buffer, unsigned size, bool loop) = 0;
};

}  // namespace game
