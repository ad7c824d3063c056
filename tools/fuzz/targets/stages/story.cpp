// Story texts (media/stage/NAME.intro and .outro).
#include <sstream>

#include "FuzzFile.h"
#include "stages/StoryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The input bytes, zero bytes included, become the stream that parse_story reads, and the
    // result is then discarded.
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    pinwheel::StoryFile story = pinwheel::parse_story(in);
    (void)story;
    return 0;
}
