// The game's two sound settings through a real run under the harness: the
// mute flag is applied at start and written back at exit, the volume is
// applied, and one beyond what the sound output takes is brought within it.

#include <gtest/gtest.h>

#include "support/TestSupport.h"

using test_support::TempFolder;

namespace {

std::string setting_line(const TempFolder& folder, const std::string& key) {
    std::string config = folder.read("pinwheel.config");
    size_t at = config.find(key + " ");
    if (at == std::string::npos) return "";
    return config.substr(at, config.find('\n', at) - at);
}

}  // namespace

TEST(SoundSettings, MuteAndVolumeAreKeptAcrossARun) {
    if (!test_support::has_display()) GTEST_SKIP() << "no display";
    struct Case {
        const char* config;
        const char* mute_after;
        const char* volume_after;
    };
    const Case cases[] = {
        {"", "audio.mute 0", "audio.volume 1"},
        {"audio.mute 1\naudio.volume 0.5\n", "audio.mute 1", "audio.volume 0.5"},
        {"audio.mute 0\naudio.volume 0\n", "audio.mute 0", "audio.volume 0"},
        // A volume written by hand beyond 0 … 1 is the nearer end, as an
        // unreadable one is the default: the game starts and the file holds it.
        {"audio.volume 1.5\n", "audio.mute 0", "audio.volume 1"},
        {"audio.volume -0.2\n", "audio.mute 0", "audio.volume 0"},
        {"audio.volume 1e30\n", "audio.mute 0", "audio.volume 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        TempFolder folder;
        folder.prepare_game_folder();
        folder.write("pinwheel.config", c.config);
        auto result = test_support::run_autoplay(folder, "frames 5\n");
        ASSERT_EQ(result.exit_code, 0) << result.output;
        EXPECT_EQ(setting_line(folder, "audio.mute"), c.mute_after);
        EXPECT_EQ(setting_line(folder, "audio.volume"), c.volume_after);
    }
}
