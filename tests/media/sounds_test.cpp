// The sounds and the music: each decodes, is long enough for what the game
// times against it, and loops without a click where it is looped.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "MediaFiles.h"
#include "MediaNames.h"

namespace media_test {
namespace {

std::filesystem::path sound_file(const std::string& name) { return media_folder() / "sound" / (name + ".ogg"); }
std::filesystem::path music_file(const std::string& name) { return media_folder() / "music" / (name + ".ogg"); }

TEST(Sounds, EverySoundTheGameLoadsDecodes) {
    for (const std::string& name : game_sounds) {
        const Audio audio = decode_ogg(sound_file(name));
        ASSERT_TRUE(audio.loaded) << name << " (make the media with: cmake --build build --target media)";
        EXPECT_TRUE(audio.channels == 1 || audio.channels == 2) << name;
        EXPECT_GT(audio.seconds(), 0.02) << name;
        EXPECT_LT(audio.seconds(), 15.0) << name;
    }
    // Positional sounds must be mono to be placed in space.
    EXPECT_EQ(decode_ogg(sound_file("enemy")).channels, 1);
}

TEST(Sounds, PiecesLastAsLongAsTheScenesTimeThem) {
    // The goal sequence starts the door at 6 s of "fin" and ends at 9 s; the
    // title shows its second logo at 9.5 s and zooms from 19 s for 1250
    // frames of 15 ms.
    EXPECT_GE(decode_ogg(sound_file("fin")).seconds(), 10.0);
    EXPECT_GE(decode_ogg(music_file("title")).seconds(), 19.0 + 1250 * 0.015);
}

// The step from the last sample back to the first, against the largest step
// between neighbouring samples inside the sound: a loop clicks when its seam
// jumps further than the sound itself ever does.
void expect_seamless(const Audio& audio, const std::string& name) {
    ASSERT_TRUE(audio.loaded) << name;
    const int channels = audio.channels;
    const size_t frames = audio.samples.size() / channels;
    for (int c = 0; c < channels; ++c) {
        int largest = 0;
        for (size_t i = 1; i < frames; ++i)
            largest = std::max(largest, std::abs(audio.samples[i * channels + c] - audio.samples[(i - 1) * channels + c]));
        const int seam = std::abs(audio.samples[c] - audio.samples[(frames - 1) * channels + c]);
        EXPECT_LE(seam, largest) << name << " channel " << c;
    }
}

// Loudness (root mean square, first channel) of the half millisecond that
// ends `before_end` seconds before the end.
double loudness_before_end(const Audio& audio, double before_end) {
    const size_t frames = audio.samples.size() / audio.channels;
    const size_t window = static_cast<size_t>(audio.rate / 2000);
    const size_t end = frames - static_cast<size_t>(before_end * audio.rate);
    double sum = 0;
    for (size_t i = end - window; i < end; ++i) {
        const double v = audio.samples[i * audio.channels];
        sum += v * v;
    }
    return std::sqrt(sum / window);
}

TEST(Sounds, OneShotSoundsEndOnSilence) {
    // A sound cut off while it still rings ends with a click: its very end is
    // then as loud as a moment before.
    for (const std::string& name : game_sounds) {
        if (name == "walk" || name == "run" || name == "rocket") continue;  // looped
        const Audio audio = decode_ogg(sound_file(name));
        ASSERT_TRUE(audio.loaded) << name;
        const double last = loudness_before_end(audio, 0), earlier = loudness_before_end(audio, 0.015);
        if (earlier > 30) {
            EXPECT_LT(last, earlier * 0.3) << name;
        }
    }
}

TEST(Sounds, LoopedSoundsRunIntoTheirStart) {
    for (const std::string name : {"walk", "run", "rocket"}) expect_seamless(decode_ogg(sound_file(name)), name);
}

TEST(Music, StageAndStoryTracksLoopCleanly) {
    int stage_tracks = 0, story_tracks = 0;
    for (const auto& entry : std::filesystem::directory_iterator(media_folder() / "music")) {
        const std::string name = entry.path().stem().string();
        if (name.rfind("stage-", 0) == 0) ++stage_tracks;
        else if (name.rfind("story-", 0) == 0) ++story_tracks;
        else continue;
        const Audio audio = decode_ogg(entry.path());
        EXPECT_GT(audio.seconds(), 20.0) << name;
        expect_seamless(audio, name);
    }
    EXPECT_GE(stage_tracks, 3);
    EXPECT_GE(story_tracks, 2);
}

}  // namespace
}  // namespace media_test
