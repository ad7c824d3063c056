// The DirectSound stand-in's own rules, on the silent output and the virtual
// clock: buffer descriptions, interfaces, controls, locking ranges, the play
// cursor and deferred 3-D settings.

#include <gtest/gtest.h>

#include "platform/autoplay.h"
#include "platform/dsound.h"

namespace {

// Enables the autoplay harness with a driver that does nothing per frame, so `Sleep` moves the
// virtual clock. Buffers made through `create` are released in `TearDown` before the device, and
// autoplay is switched off last.
class DirectSoundStandIn : public ::testing::Test {
protected:
    void SetUp() override {
        platform::autoplay::enable(&driver_);
        // An ASSERT in `SetUp` ends the test before any use of a missing device.
        ASSERT_EQ(DirectSoundCreate8(nullptr, &device_, nullptr), DS_OK);
    }

    void TearDown() override {
        for (IDirectSoundBuffer* buffer : buffers_) buffer->Release();
        device_->Release();
        platform::autoplay::enable(nullptr);
    }

    // 22050 Hz mono 16-bit: 44100 bytes a second.
    IDirectSoundBuffer* create(DWORD flags, DWORD bytes = 44100) {
        // The fields are the struct size (36; the description test shows 20 is refused), flags,
        // bytes, reserved, format, and the 3-D algorithm.
        DSBUFFERDESC description{36, flags, bytes, 0, &format_, {}};
        IDirectSoundBuffer* buffer = nullptr;
        EXPECT_EQ(device_->CreateSoundBuffer(&description, &buffer, nullptr), DS_OK);
        // Only buffers that were made are kept for release. A failed create has already been
        // reported by the EXPECT.
        if (buffer) buffers_.push_back(buffer);
        return buffer;
    }

    static DWORD play_cursor(IDirectSoundBuffer* buffer) {
        DWORD cursor = 0;
        // Only the play cursor is wanted; the write cursor pointer is null.
        buffer->GetCurrentPosition(&cursor, nullptr);
        return cursor;
    }

    struct NoScript : platform::autoplay::Driver {
        void before_frame() override {}
    } driver_;
    IDirectSound8* device_ = nullptr;
    // PCM, one channel, 22050 Hz, 44100 bytes a second, two-byte frames, 16 bits, no extra bytes.
    WAVEFORMATEX format_{WAVE_FORMAT_PCM, 1, 22050, 44100, 2, 16, 0};
    std::vector<IDirectSoundBuffer*> buffers_;
};

}  // namespace

TEST_F(DirectSoundStandIn, DescriptionsAreChecked) {
    // Three 16-bit channels make six-byte frames (22050 × 6 = 132300). 24-bit mono makes
    // three-byte frames. 400000 Hz is above the sample-rate limit.
    WAVEFORMATEX three_channels{WAVE_FORMAT_PCM, 3, 22050, 132300, 6, 16, 0};
    WAVEFORMATEX twenty_four_bits{WAVE_FORMAT_PCM, 1, 22050, 66150, 3, 24, 0};
    WAVEFORMATEX too_fast{WAVE_FORMAT_PCM, 1, 400000, 800000, 2, 16, 0};
    struct Case {
        const char* what;
        DSBUFFERDESC description;
        HRESULT expected;
    };
    // A bad format gives DSERR_BADFORMAT, while a missing or contradictory description gives
    // DSERR_INVALIDPARAM. A primary buffer must have no bytes and no format.
    const Case cases[] = {
        {"a good one", {36, DSBCAPS_CTRLVOLUME, 1000, 0, &format_, {}}, DS_OK},
        {"size too small", {20, DSBCAPS_CTRLVOLUME, 1000, 0, &format_, {}}, DSERR_INVALIDPARAM},
        {"no format", {36, DSBCAPS_CTRLVOLUME, 1000, 0, nullptr, {}}, DSERR_INVALIDPARAM},
        {"no bytes", {36, DSBCAPS_CTRLVOLUME, 0, 0, &format_, {}}, DSERR_INVALIDPARAM},
        {"three channels", {36, 0, 1000, 0, &three_channels, {}}, DSERR_BADFORMAT},
        {"24-bit samples", {36, 0, 1000, 0, &twenty_four_bits, {}}, DSERR_BADFORMAT},
        {"rate too high", {36, 0, 1000, 0, &too_fast, {}}, DSERR_BADFORMAT},
        {"primary with bytes", {36, DSBCAPS_PRIMARYBUFFER, 1000, 0, nullptr, {}}, DSERR_INVALIDPARAM},
        {"primary with a format", {36, DSBCAPS_PRIMARYBUFFER, 0, 0, &format_, {}}, DSERR_INVALIDPARAM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IDirectSoundBuffer* buffer = nullptr;
        EXPECT_EQ(device_->CreateSoundBuffer(&c.description, &buffer, nullptr), c.expected);
        // A failed create leaves the pointer null. These buffers are released here because they
        // are not kept in `buffers_`.
        EXPECT_EQ(buffer != nullptr, c.expected == DS_OK);
        if (buffer) buffer->Release();
    }
}

TEST_F(DirectSoundStandIn, CapabilitiesNeedTheirSizes) {
    DSCAPS caps{};
    // `GetCaps` refuses a struct whose `dwSize` is unset; 96 and 20 are the two structs' sizes.
    EXPECT_EQ(device_->GetCaps(&caps), DSERR_INVALIDPARAM);
    caps.dwSize = 96;
    EXPECT_EQ(device_->GetCaps(&caps), DS_OK);
    EXPECT_EQ(caps.dwMaxSecondarySampleRate, DSBFREQUENCY_MAX);

    // 1001 bytes with two-byte frames rounds down to 1000.
    IDirectSoundBuffer* buffer = create(DSBCAPS_STATIC | DSBCAPS_CTRLVOLUME, 1001);
    DSBCAPS buffer_caps{};
    EXPECT_EQ(buffer->GetCaps(&buffer_caps), DSERR_INVALIDPARAM);
    buffer_caps.dwSize = 20;
    ASSERT_EQ(buffer->GetCaps(&buffer_caps), DS_OK);
    // Whole sample frames only.
    EXPECT_EQ(buffer_caps.dwBufferBytes, 1000u);
    EXPECT_TRUE(buffer_caps.dwFlags & DSBCAPS_STATIC);
}

TEST_F(DirectSoundStandIn, InterfacesFollowTheControlsAskedFor) {
    IDirectSoundBuffer* flat = create(DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN);
    IDirectSoundBuffer* positioned = create(DSBCAPS_CTRLVOLUME | DSBCAPS_CTRL3D);
    void* out = nullptr;
    // The 3-D buffer interface exists only with DSBCAPS_CTRL3D, and a refused query sets the out
    // pointer to null.
    EXPECT_EQ(flat->QueryInterface(IID_IDirectSound3DBuffer, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    ASSERT_EQ(positioned->QueryInterface(IID_IDirectSound3DBuffer, &out), S_OK);
    // Each successful query adds a reference, hence the Release.
    static_cast<IDirectSound3DBuffer*>(out)->Release();
    ASSERT_EQ(flat->QueryInterface(IID_IDirectSoundBuffer8, &out), S_OK);
    static_cast<IDirectSoundBuffer8*>(out)->Release();
    EXPECT_EQ(flat->QueryInterface(IID_IDirectSound3DListener, &out), E_NOINTERFACE);

    DSBUFFERDESC primary_description{36, DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRLVOLUME, 0, 0, nullptr, {}};
    IDirectSoundBuffer* primary = nullptr;
    ASSERT_EQ(device_->CreateSoundBuffer(&primary_description, &primary, nullptr), DS_OK);
    // A primary buffer without DSBCAPS_CTRL3D gives no listener either.
    EXPECT_EQ(primary->QueryInterface(IID_IDirectSound3DListener, &out), E_NOINTERFACE);
    primary->Release();
}

TEST_F(DirectSoundStandIn, ControlsNeedTheirFlagsAndRanges) {
    IDirectSoundBuffer* plain = create(0);
    IDirectSoundBuffer* controlled = create(DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN);
    // Each control without its creation flag gives DSERR_CONTROLUNAVAIL.
    EXPECT_EQ(plain->SetVolume(-100), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(plain->SetFrequency(11025), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(plain->SetPan(0), DSERR_CONTROLUNAVAIL);

    // Volume must lie in -10000 … 0, so 1 and -10001 are refused.
    EXPECT_EQ(controlled->SetVolume(1), DSERR_INVALIDPARAM);
    EXPECT_EQ(controlled->SetVolume(-10001), DSERR_INVALIDPARAM);
    EXPECT_EQ(controlled->SetVolume(-2500), DS_OK);
    LONG volume = 0;
    controlled->GetVolume(&volume);
    EXPECT_EQ(volume, -2500);

    DWORD frequency = 0;
    EXPECT_EQ(controlled->SetFrequency(50), DSERR_INVALIDPARAM);
    EXPECT_EQ(controlled->SetFrequency(44100), DS_OK);
    controlled->GetFrequency(&frequency);
    EXPECT_EQ(frequency, 44100u);
    // DSBFREQUENCY_ORIGINAL goes back to the format's 22050 Hz.
    EXPECT_EQ(controlled->SetFrequency(DSBFREQUENCY_ORIGINAL), DS_OK);
    controlled->GetFrequency(&frequency);
    EXPECT_EQ(frequency, 22050u);
}

TEST_F(DirectSoundStandIn, LockGivesOneOrTwoPartsOfTheBlock) {
    IDirectSoundBuffer* buffer = create(0, 1000);
    struct Case {
        const char* what;
        DWORD offset, bytes, flags;
        HRESULT expected;
        DWORD bytes1, bytes2;
    };
    // With DSBLOCK_ENTIREBUFFER the offset and count are ignored. A range running past the end
    // wraps: 900 + 300 gives 100 bytes at the end and 200 from the start. An offset at or past the
    // end, more bytes than the buffer holds, or zero bytes is refused.
    const Case cases[] = {
        {"entire buffer, whatever the offset", 123, 0, DSBLOCK_ENTIREBUFFER, DS_OK, 1000, 0},
        {"inside", 100, 200, 0, DS_OK, 200, 0},
        {"up to the end", 800, 200, 0, DS_OK, 200, 0},
        {"wrapping", 900, 300, 0, DS_OK, 100, 200},
        {"offset past the end", 1000, 10, 0, DSERR_INVALIDPARAM, 0, 0},
        {"more than the buffer", 0, 1001, 0, DSERR_INVALIDPARAM, 0, 0},
        {"nothing", 0, 0, 0, DSERR_INVALIDPARAM, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        void* part1 = nullptr;
        void* part2 = nullptr;
        DWORD bytes1 = 0, bytes2 = 0;
        ASSERT_EQ(buffer->Lock(c.offset, c.bytes, &part1, &bytes1, &part2, &bytes2, c.flags), c.expected);
        // A refused lock leaves nothing to unlock.
        if (c.expected != DS_OK) continue;
        EXPECT_EQ(bytes1, c.bytes1);
        EXPECT_EQ(bytes2, c.bytes2);
        EXPECT_EQ(part2 != nullptr, c.bytes2 > 0);
        if (part2) {
            // The second part starts the buffer and the first starts 900 bytes in.
            EXPECT_EQ(static_cast<char*>(part1) - static_cast<char*>(part2), 900);
        }
        EXPECT_EQ(buffer->Unlock(part1, bytes1, part2, bytes2), DS_OK);
    }

    // A wrapping range needs somewhere to put its second part; a foreign
    // pointer is not unlocked.
    void* part1 = nullptr;
    DWORD bytes1 = 0;
    // A wrapping range with no place for its second part is refused.
    EXPECT_EQ(buffer->Lock(900, 300, &part1, &bytes1, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
    char elsewhere[16];
    // A pointer that `Lock` did not give is refused.
    EXPECT_EQ(buffer->Unlock(elsewhere, sizeof elsewhere, nullptr, 0), DSERR_INVALIDPARAM);
}

TEST_F(DirectSoundStandIn, ThePlayCursorWrapsWhenLoopingAndStopsAtTheEndOtherwise) {
    IDirectSoundBuffer* buffer = create(DSBCAPS_CTRLVOLUME);  // one second
    DWORD status = 0;
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    buffer->GetStatus(&status);
    EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    Sleep(1250);
    // The wrap takes away 22050 of the 27562 frames, leaving 5512 frames × 2 bytes = 11024 bytes.
    EXPECT_EQ(play_cursor(buffer), 11024u);  // 27562 whole frames, 0.25 s past the wrap

    // 44100 is the buffer's size and so out of range. 1001 rounds down to the frame boundary at
    // 1000.
    EXPECT_EQ(buffer->SetCurrentPosition(44100), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetCurrentPosition(1001), DS_OK);
    EXPECT_EQ(play_cursor(buffer), 1000u);

    // Playing without looping from 1000 needs 43100 bytes, about 0.98 s, so after 1 s it has
    // stopped: status clears and the cursor reads 0.
    buffer->Play(0, 0, 0);
    Sleep(1000);
    buffer->GetStatus(&status);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(play_cursor(buffer), 0u);
}

// DS3D_DEFERRED settings keep their defaults until the listener's `CommitDeferredSettings`, which
// applies the buffer's deferred values as well as the listener's. DS3D_IMMEDIATE applies at once.
// Out-of-range values are refused even when deferred.
TEST_F(DirectSoundStandIn, DeferredSettingsWaitForTheCommitAndImmediateOnesDoNot) {
    IDirectSoundBuffer* buffer = create(DSBCAPS_CTRL3D);
    IDirectSound3DBuffer* buffer_3d = nullptr;
    ASSERT_EQ(buffer->QueryInterface(IID_IDirectSound3DBuffer, reinterpret_cast<void**>(&buffer_3d)), S_OK);
    // Unlike the primary in the interface test, this one asks for DSBCAPS_CTRL3D and so gives a
    // listener.
    DSBUFFERDESC primary_description{36, DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D, 0, 0, nullptr, {}};
    IDirectSoundBuffer* primary = nullptr;
    ASSERT_EQ(device_->CreateSoundBuffer(&primary_description, &primary, nullptr), DS_OK);
    IDirectSound3DListener* listener = nullptr;
    ASSERT_EQ(primary->QueryInterface(IID_IDirectSound3DListener, reinterpret_cast<void**>(&listener)), S_OK);

    float value = 0.0f;
    buffer_3d->SetMinDistance(2.0f, DS3D_DEFERRED);
    buffer_3d->SetMaxDistance(50.0f, DS3D_IMMEDIATE);
    listener->SetRolloffFactor(3.0f, DS3D_DEFERRED);
    buffer_3d->GetMinDistance(&value);
    EXPECT_EQ(value, DS3D_DEFAULTMINDISTANCE);
    buffer_3d->GetMaxDistance(&value);
    EXPECT_EQ(value, 50.0f);
    listener->GetRolloffFactor(&value);
    EXPECT_EQ(value, DS3D_DEFAULTROLLOFFFACTOR);

    EXPECT_EQ(listener->CommitDeferredSettings(), DS_OK);
    buffer_3d->GetMinDistance(&value);
    EXPECT_EQ(value, 2.0f);
    listener->GetRolloffFactor(&value);
    EXPECT_EQ(value, 3.0f);

    EXPECT_EQ(buffer_3d->SetMode(7, DS3D_DEFERRED), DSERR_INVALIDPARAM);
    EXPECT_EQ(listener->SetDopplerFactor(11.0f, DS3D_DEFERRED), DSERR_INVALIDPARAM);
    // These references are not in `buffers_`, so they are released here. The buffer itself is
    // released in `TearDown`.
    listener->Release();
    primary->Release();
    buffer_3d->Release();
}
