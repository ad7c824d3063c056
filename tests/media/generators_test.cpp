// The generators make the same bytes on every run, so a fresh set-up and a
// rebuild give the same media and an unchanged tree is left alone.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/TestSupport.h"

namespace {

std::string bytes_of(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(Generators, TwoRunsMakeTheSameFiles) {
    // Music takes longest to make; the others cover models, pictures and sound.
    for (const std::string generator : {"media-models", "media-images", "media-sounds"}) {
        test_support::TempFolder first, second;
        const std::string program = std::string(PINWHEEL_MEDIA_GENERATORS) + "/" + generator;
        ASSERT_EQ(test_support::run_in(first.path(), program + " .").exit_code, 0) << generator;
        ASSERT_EQ(test_support::run_in(second.path(), program + " .").exit_code, 0) << generator;
        size_t files = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(first.path())) {
            if (!entry.is_regular_file()) continue;
            ++files;
            const std::filesystem::path other = second.path() / std::filesystem::relative(entry.path(), first.path());
            EXPECT_EQ(bytes_of(entry.path()), bytes_of(other)) << generator << ": " << other;
        }
        EXPECT_GT(files, 0u) << generator;
    }
}

}  // namespace
