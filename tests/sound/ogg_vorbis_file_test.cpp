// Decoding the game's Ogg Vorbis files: sizes, the read rules at the end of a
// file, and the errors for missing and broken files.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Exception.h"
#include "sound/OggVorbisFile.h"
#include "support/OggWriter.h"
#include "support/TestSupport.h"

using pinwheel::OggVorbisFile;
using test_support::OggContent;
using test_support::TempFolder;

namespace {

// Fills a buffer preset to 'x' with one read call and expects the full count back, so any byte the
// read leaves unwritten stays 'x' and fails the callers' comparisons.
std::vector<char> read_all(OggVorbisFile& file, unsigned size, bool loop) {
    std::vector<char> data(size, 'x');
    EXPECT_EQ(file.read(data.data(), size, loop), size);
    return data;
}

// A tone with silent ends, so the cross-lap at a rewind meets only silence
// and a repeat decodes to the same bytes as the first pass.
OggContent quiet_ended_tone(int channels, long rate, std::int64_t frames) {
    OggContent content{channels, rate, frames, {}};
    // The last argument is the count of quiet frames at the ends: 4096 frames, which in stereo
    // 16-bit is the 4096 * 4 bytes the rewind test skips as its lap.
    content.signal = test_support::tone(330.0, static_cast<double>(rate), 0.5f, frames, 4096);
    return content;
}

}  // namespace

// Expected sizes assume 16-bit output: 2 channels at 44100 Hz for 44100 frames gives 44100 * 2 * 2
// = 176400 bytes of data and 176400 bytes a second, and the single 8 kHz mono frame gives 2 bytes.
TEST(OggVorbisFile, SizesAndFormatFollowTheStream) {
    struct Case {
        int channels;
        long rate;
        std::int64_t frames;
    };
    const Case cases[] = {{1, 22050, 11025}, {2, 44100, 44100}, {2, 48000, 1000}, {1, 8000, 1}};
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.channels) + " channels at " + std::to_string(c.rate));
        // Every case rewrites the same file; the previous case's OggVorbisFile is already
        // destroyed at the end of its iteration.
        auto path = folder / "sound.ogg";
        test_support::write_ogg(path, OggContent{c.channels, c.rate, c.frames, {}});
        OggVorbisFile file(path.c_str());
        EXPECT_EQ(file.get_data_size(), static_cast<unsigned>(c.frames * c.channels * 2));
        EXPECT_EQ(file.get_bytes_per_second(), static_cast<unsigned>(c.rate * c.channels * 2));
        const WAVEFORMATEX& format = *file.get_wave_format();
        EXPECT_EQ(format.wFormatTag, WAVE_FORMAT_PCM);
        EXPECT_EQ(format.nChannels, c.channels);
        EXPECT_EQ(format.nSamplesPerSec, static_cast<DWORD>(c.rate));
        EXPECT_EQ(format.nAvgBytesPerSec, static_cast<DWORD>(c.rate * c.channels * 2));
        EXPECT_EQ(format.nBlockAlign, c.channels * 2);
        EXPECT_EQ(format.wBitsPerSample, 16);
        EXPECT_EQ(format.cbSize, 0);
    }
}

// Decodes the tone once in SetUp as the reference that every read test compares against; each test
// opens its own OggVorbisFile, so its cursor starts at the beginning.
class OggVorbisFileRead : public ::testing::Test {
protected:
    void SetUp() override {
        // Stereo at 22050 Hz for 20000 frames: 20000 * 4 = 80000 bytes of PCM.
        test_support::write_ogg(path_, quiet_ended_tone(2, 22050, 20000));
        OggVorbisFile reference(path_.c_str());
        size_ = reference.get_data_size();
        whole_ = read_all(reference, size_, false);
    }

    TempFolder folder_;
    // Declared after folder_, so folder_ is constructed first and the path is built from a live
    // folder.
    std::filesystem::path path_ = folder_ / "tone.ogg";
    unsigned size_ = 0;
    std::vector<char> whole_;
};

// Asks for two whole passes plus 1000 bytes of a third; the quiet ends make each pass decode to
// the same bytes, so all three stretches match the reference.
TEST_F(OggVorbisFileRead, LoopingReadRepeatsTheFile) {
    OggVorbisFile file(path_.c_str());
    unsigned extra = 1000;
    std::vector<char> data = read_all(file, 2 * size_ + extra, true);
    EXPECT_TRUE(std::equal(whole_.begin(), whole_.end(), data.begin()));
    EXPECT_TRUE(std::equal(whole_.begin(), whole_.end(), data.begin() + size_));
    EXPECT_TRUE(std::equal(whole_.begin(), whole_.begin() + extra, data.begin() + 2 * size_));
}

// A non-looping read past the end writes zeros for the 5000 missing bytes and still reports the
// full count; the next read then begins at the start of the file.
TEST_F(OggVorbisFileRead, NonLoopingReadPadsWithZerosAndStartsOverAfterwards) {
    OggVorbisFile file(path_.c_str());
    std::vector<char> data = read_all(file, size_ + 5000, false);
    EXPECT_TRUE(std::equal(whole_.begin(), whole_.end(), data.begin()));
    EXPECT_TRUE(std::all_of(data.begin() + size_, data.end(), [](char c) { return c == 0; }));

    std::vector<char> again = read_all(file, size_, false);
    EXPECT_EQ(again, whole_);
}

// A step of 333 * 4 = 1332 bytes keeps every read on whole stereo frames; 80000 bytes take 60 full
// steps (79920) and a last read of 80 bytes through the min.
TEST_F(OggVorbisFileRead, SmallReadsAddUpToTheWholeFile) {
    OggVorbisFile file(path_.c_str());
    std::vector<char> data(size_);
    unsigned step = 333 * 4;
    for (unsigned at = 0; at < size_; at += step) {
        unsigned size = std::min(step, size_ - at);
        ASSERT_EQ(file.read(data.data() + at, size, false), size);
    }
    EXPECT_EQ(data, whole_);
}

// Reads half the file, rewinds with seek(0), then compares only from lap_bytes on, since the first
// 4096 frames after the seek blend in what was decoded before.
TEST_F(OggVorbisFileRead, SeekToTheStartRewinds) {
    OggVorbisFile file(path_.c_str());
    read_all(file, size_ / 2, false);
    file.seek(0);
    std::vector<char> data = read_all(file, size_, false);
    // The seam is cross-lapped with the tone that was playing; past the lap
    // the decoder gives the file again.
    unsigned lap_bytes = 4096 * 4;
    EXPECT_TRUE(std::equal(whole_.begin() + lap_bytes, whole_.end(), data.begin() + lap_bytes));
}

// A path that does not exist fails in the constructor with vorbisfile's code -1 in the message.
TEST(OggVorbisFileErrors, MissingFileFailsAtLine16WithCodeMinusOne) {
    TempFolder folder;
    std::string path = (folder / "absent.ogg").string();
    try {
        OggVorbisFile file(path.c_str());
        FAIL() << "no exception";
    } catch (const common::exception<std::string>& e) {
        EXPECT_STREQ(e.file_, "OggVorbisFile");
        EXPECT_EQ(e.line_, 16);
        EXPECT_EQ(e.value_, "load ogg file \"" + path + "\", error code : -1");
    }
}

// Broken files must end in the decoder's errors, never in a crash or a hang.
TEST(OggVorbisFileErrors, BrokenFilesGiveTheDecodersErrors) {
    TempFolder folder;
    auto good_path = folder / "good.ogg";
    // Noise, so that sound data and not the headers make up most of the file.
    OggContent noise{2, 44100, 3 * 44100, [](std::int64_t frame, int channel) {
                      std::uint32_t x = static_cast<std::uint32_t>(frame * 2 + channel) * 2654435761u;
                      return static_cast<float>(x >> 8) / static_cast<float>(1u << 24) - 0.5f;
                  }};
    test_support::write_ogg(good_path, noise);
    std::string good = folder.read("good.ogg");

    std::string damaged_middle = good;
    // Overwrites up to 2000 bytes from the middle with one fixed byte; the bound on size keeps the
    // loop inside the string.
    for (size_t i = good.size() / 2; i < good.size() / 2 + 2000 && i < good.size(); ++i) damaged_middle[i] = '\x5A';

    // expected_line 0: the file opens and decodes what is there.
    struct Case {
        const char* name;
        std::string content;
        int expected_line;
    };
    // A line_ of 16 is an error at opening, 78 an error while decoding, and 0 a file that opens
    // and reads to its end without throwing.
    const Case cases[] = {
        {"empty", "", 16},
        {"text", "this is not an ogg file\n", 16},
        {"headers cut short", good.substr(0, 100), 16},
        {"cut in half", good.substr(0, good.size() / 2), 0},
        {"damaged in the middle", damaged_middle, 78},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write("broken.ogg", c.content);
        std::string path = (folder / "broken.ogg").string();
        // Stays 0 when nothing throws, which is what the half-cut case expects.
        int line = 0;
        try {
            OggVorbisFile file(path.c_str());
            unsigned size = file.get_data_size();
            // The whole good file is 3 * 44100 frames of 4 bytes; a damaged file must not report
            // more data than that.
            EXPECT_LE(size, 3u * 44100 * 4);
            // Decoding it all, twice round and looping, ends or fails cleanly.
            std::vector<char> data(2 * size + 1000);
            file.read(data.data(), static_cast<unsigned>(data.size()), true);
            file.read(data.data(), static_cast<unsigned>(data.size()), false);
        } catch (const common::exception<std::string>& e) {
            EXPECT_STREQ(e.file_, "OggVorbisFile");
            line = e.line_;
            // The decoding error is checked for the ov_read prefix with a negative code, and any
            // other error for the load prefix.
            const char* start = line == 78 ? "ov_read returns : -" : "load ogg file \"";
            EXPECT_EQ(e.value_.rfind(start, 0), 0u) << e.value_;
        }
        EXPECT_EQ(line, c.expected_line);
    }
}

TEST(OggVorbisFileErrors, UnopenableFilesNameTheVorbisfileCode) {
    TempFolder folder;
    folder.write("text.ogg", "this is not an ogg file\n");
    std::string path = (folder / "text.ogg").string();
    try {
        OggVorbisFile file(path.c_str());
        FAIL() << "no exception";
    } catch (const common::exception<std::string>& e) {
        EXPECT_EQ(e.line_, 16);
        // OV_ENOTVORBIS
        EXPECT_EQ(e.value_, "load ogg file \"" + path + "\", error code : -132");
    }
}
