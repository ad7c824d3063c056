// Ogg Vorbis sounds and music, as the sound manager and the streaming
// sounds read them: the size, a whole read, a looping read and a rewind.
#include <algorithm>
#include <vector>

#include "FuzzFile.h"
#include "base/Exception.h"
#include "sound/OggVorbisFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        pinwheel::OggVorbisFile file(fuzz::input_file(data, size).c_str());
        const unsigned decoded = file.get_data_size();
        (void)file.get_bytes_per_second();
        // A static sound reads all of it at once; streaming reads halves of
        // the ring buffer. Kept small so that a long file costs no time here.
        std::vector<char> buffer(std::min(decoded, 1u << 18) + 1024);
        file.read(buffer.data(), static_cast<unsigned>(buffer.size()), false);
        file.read(buffer.data(), 1024, true);
        file.seek(0);
        file.read(buffer.data(), 1024, false);
    } catch (const common::exception<std::string>&) {
    }
    return 0;
}
