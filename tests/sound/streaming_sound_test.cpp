// Streaming sounds on the virtual clock: the ring buffer's halves are
// refilled with the right part of the file, the time runs on across the
// buffer's wraps, a looping stream goes on past the file's end and a
// once-only one stops by itself.

#include <cstring>

#include "SoundTestFixture.h"
#include "sound/DirectSoundBuffer.h"
#include "sound/OggVorbisFile.h"
#include "sound/StreamingSound.h"

namespace {

constexpr unsigned ring = 0x80000;
constexpr unsigned half = ring / 2;

}  // namespace

class StreamingSoundTest : public SoundOnVirtualClock {
protected:
    void SetUp() override {
        SoundOnVirtualClock::SetUp();
        // 44100 Hz stereo: 176400 bytes a second; 200000 frames are 800000
        // bytes, about 4.54 s, against a ring buffer of about 2.97 s.
        auto path = write_sound("music", "long", 2, 44100, 200000);
        pinwheel::OggVorbisFile reference(path.c_str());
        file_.resize(reference.get_data_size());
        reference.read(file_.data(), static_cast<unsigned>(file_.size()), false);
        stream_ = dynamic_cast<pinwheel::StreamingSound*>(manager_->load_music("bgm", "long"));
        ASSERT_NE(stream_, nullptr);
    }

    double duration() const { return file_.size() / 176400.0; }

    // Bytes [offset, offset + bytes) of the ring buffer.
    std::vector<char> ring_bytes(unsigned offset, unsigned bytes) {
        IDirectSoundBuffer8* buffer = stream_->get_direct_sound_buffer()->get_buffer();
        void* part = nullptr;
        DWORD size = 0;
        EXPECT_EQ(buffer->Lock(offset, bytes, &part, &size, nullptr, nullptr, 0), DS_OK);
        std::vector<char> copy(static_cast<char*>(part), static_cast<char*>(part) + size);
        buffer->Unlock(part, size, nullptr, 0);
        return copy;
    }

    // The file from `offset` on for `bytes` bytes, going round when `loop`,
    // else followed by silence.
    std::vector<char> file_bytes(size_t offset, size_t bytes, bool loop) const {
        std::vector<char> out;
        for (size_t i = 0; i < bytes; ++i) {
            size_t at = offset + i;
            if (at >= file_.size() && !loop) {
                out.push_back(0);
            } else {
                out.push_back(file_[at % file_.size()]);
            }
        }
        return out;
    }

    // Runs frames until `done` holds, at most `limit` frames; the frames run.
    template <typename Condition>
    int run_until(Condition done, int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            run_frames(1);
            if (done()) return frame;
        }
        return -1;
    }

    std::vector<char> file_;
    pinwheel::StreamingSound* stream_ = nullptr;
};

TEST_F(StreamingSoundTest, LoadingFillsTheRingWithTheStartOfTheFile) {
    EXPECT_EQ(stream_->get_direct_sound_buffer()->get_buffer_bytes(), ring);
    EXPECT_EQ(ring_bytes(0, ring), file_bytes(0, ring, false));
}

TEST_F(StreamingSoundTest, EachHalfIsRefilledWithTheNextPartOnceThePlayCursorLeavesIt) {
    stream_->play(true);
    auto cursor_in_second_half = [&] { return stream_->get_current_time() * 176400.0 >= half; };
    ASSERT_GT(run_until(cursor_in_second_half, 400), 0);
    EXPECT_EQ(ring_bytes(0, half), file_bytes(ring, half, true));
    // The half that plays is untouched.
    EXPECT_EQ(ring_bytes(half, half), file_bytes(half, half, true));

    // After the wrap the second half gets the part after that, here across
    // the end of the file and on from its start.
    auto wrapped = [&] { return stream_->get_current_time() * 176400.0 >= ring; };
    ASSERT_GT(run_until(wrapped, 400), 0);
    EXPECT_EQ(ring_bytes(half, half), file_bytes(ring + half, half, true));
}

TEST_F(StreamingSoundTest, ALoopingStreamPlaysOnPastTheEndOfTheFile) {
    stream_->play(true);
    float previous = stream_->get_current_time();
    for (int frame = 0; frame < 800; ++frame) {  // 12 s, more than two rounds
        run_frames(1);
        float now = stream_->get_current_time();
        ASSERT_NEAR(now - previous, 0.015f, 1e-3f) << "frame " << frame;
        previous = now;
    }
    EXPECT_TRUE(stream_->is_playing());
    EXPECT_NEAR(previous, 12.0f, 0.01f);
    EXPECT_GT(previous, 2 * duration());
}

TEST_F(StreamingSoundTest, AOnceOnlyStreamStopsByItselfAtItsEnd) {
    stream_->play(false);
    int stopped = run_until([&] { return !stream_->is_playing(); }, 1000);
    ASSERT_GT(stopped, 0);
    // It stops on the first frame whose time reaches the duration.
    double end_time = stopped * 0.015;
    EXPECT_GE(end_time, duration());
    EXPECT_LT(end_time - 0.015, duration());

    // Past the end the ring holds silence, not the start of the file again:
    // the end fell into the second half on its second round.
    unsigned end_in_ring = static_cast<unsigned>(file_.size() - ring);
    ASSERT_GT(end_in_ring, half);
    std::vector<char> after_end = ring_bytes(end_in_ring, ring - end_in_ring);
    EXPECT_TRUE(std::all_of(after_end.begin(), after_end.end(), [](char c) { return c == 0; }));
}

TEST_F(StreamingSoundTest, PlayingAgainStartsOverFromTheBeginning) {
    stream_->play(false);
    run_frames(300);  // 4.5 s: both halves refilled
    stream_->stop();
    float stopped_at = stream_->get_current_time();
    run_frames(10);
    EXPECT_FLOAT_EQ(stream_->get_current_time(), stopped_at);

    stream_->play(true);
    EXPECT_FLOAT_EQ(stream_->get_current_time(), 0.0f);
    // The rewind cross-laps with what was decoded last; past the lap the
    // ring holds the start of the file again.
    unsigned lap = 4096 * 4;
    EXPECT_EQ(ring_bytes(lap, ring - lap), file_bytes(lap, ring - lap, false));
    run_frames(100);
    EXPECT_NEAR(stream_->get_current_time(), 1.5f, 1e-3f);
}
