// The sound manager and whole-decoded sounds: paths, the loading rule, the
// streaming threshold, volume, mute and what play, stop and speed do to the
// play cursor (on the virtual clock).

#include <cmath>

#include "SoundTestFixture.h"
#include "base/Exception.h"
#include "sound/DirectSound.h"
#include "sound/DirectSoundBuffer.h"
#include "sound/StreamingSound.h"

namespace {

// Reads the volume of the sound's own DirectSound buffer; the start value 1 lies outside
// DirectSound's range of 0 down to -10000, so a failed read shows as a mismatch.
LONG buffer_volume(game::Sound* sound) {
    LONG volume = 1;
    static_cast<pinwheel::Sound*>(sound)->get_direct_sound_buffer()->get_buffer()->GetVolume(&volume);
    return volume;
}

// Same as buffer_volume, but for the primary buffer that carries the manager's master volume.
LONG master_volume(pinwheel::SoundManager* manager) {
    LONG volume = 1;
    manager->get_direct_sound()->get_primary_buffer()->GetVolume(&volume);
    return volume;
}

}  // namespace

using SoundManagerTest = SoundOnVirtualClock;

// Sound and 3D sound files come from media/sound and music from media/music; music is registered
// under its first argument, so looking it up by file name finds nothing.
TEST_F(SoundManagerTest, NamesBecomePathsUnderMedia) {
    write_sound("sound", "jump", 1, 22050, 2205);
    write_sound("sound", "enemy", 1, 22050, 2205);
    write_sound("music", "title", 2, 22050, 2205);

    game::Sound* jump = manager_->load_sound("jump");
    game::Sound* enemy = manager_->load_3d_sound("enemy");
    game::Sound* bgm = manager_->load_music("bgm", "title");

    EXPECT_STREQ(jump->get_file_name(), "media/sound/jump.ogg");
    EXPECT_STREQ(enemy->get_file_name(), "media/sound/enemy.ogg");
    EXPECT_STREQ(bgm->get_file_name(), "media/music/title.ogg");
    EXPECT_STREQ(bgm->get_name(), "bgm");
    EXPECT_FALSE(jump->is_3d());
    EXPECT_TRUE(enemy->is_3d());
    EXPECT_EQ(manager_->get_sound("bgm"), bgm);
    EXPECT_EQ(manager_->get_sound("title"), nullptr);
}

// Deleting the file after the first load shows the second load of the same name and file reads
// nothing: it returns the same object and does not interrupt its playing.
TEST_F(SoundManagerTest, SameNameAndFileGivesTheLoadedSoundWithoutReadingAgain) {
    auto path = write_sound("sound", "jump", 1, 22050, 2205);
    game::Sound* first = manager_->load_sound("jump");
    first->play(true);
    std::filesystem::remove(path);

    EXPECT_EQ(manager_->load_sound("jump"), first);
    EXPECT_TRUE(first->is_playing());
}

// The same name with another file, or with the other 3D flag, gives a new sound in the name's
// place; the replacement starts out not playing.
TEST_F(SoundManagerTest, AnotherFileOrAnother3dFlagReplacesTheSound) {
    write_sound("music", "one", 2, 22050, 2205);
    write_sound("music", "two", 2, 22050, 2205);
    write_sound("sound", "step", 1, 22050, 2205);

    manager_->load_music("bgm", "one")->play(true);
    game::Sound* second = manager_->load_music("bgm", "two");
    EXPECT_EQ(manager_->get_sound("bgm"), second);
    EXPECT_STREQ(second->get_file_name(), "media/music/two.ogg");
    EXPECT_FALSE(second->is_playing());

    game::Sound* flat = manager_->load_sound("step");
    EXPECT_FALSE(flat->is_3d());
    game::Sound* positioned = manager_->load_3d_sound("step");
    EXPECT_TRUE(positioned->is_3d());
    EXPECT_EQ(manager_->get_sound("step"), positioned);
}

// The failed load has already dropped the sound loaded under "bgm", so the name ends up with no
// sound at all.
TEST_F(SoundManagerTest, AFailedLoadLeavesTheNameAbsent) {
    write_sound("music", "one", 2, 22050, 2205);
    manager_->load_music("bgm", "one");
    try {
        manager_->load_music("bgm", "missing");
        FAIL() << "no exception";
    } catch (const common::exception<std::string>& e) {
        EXPECT_STREQ(e.file_, "OggVorbisFile");
        EXPECT_EQ(e.line_, 16);
        EXPECT_EQ(e.value_, "load ogg file \"media/music/missing.ogg\", error code : -1");
    }
    EXPECT_EQ(manager_->get_sound("bgm"), nullptr);
}

// Unloading a name that was never loaded must not throw.
TEST_F(SoundManagerTest, UnloadingRemovesByNameAndIgnoresAbsentNames) {
    write_sound("sound", "jump", 1, 22050, 2205);
    write_sound("sound", "land", 1, 22050, 2205);
    manager_->load_sound("jump");
    manager_->load_sound("land");

    manager_->unload_sound("absent");
    manager_->unload_sound("jump");
    EXPECT_EQ(manager_->get_sound("jump"), nullptr);
    EXPECT_NE(manager_->get_sound("land"), nullptr);

    manager_->unload_all_sounds();
    EXPECT_EQ(manager_->get_sound("land"), nullptr);
}

// 0x80000 is 524288 bytes: 262144 mono frames fill it exactly and are decoded whole, one frame
// more (524290 bytes) streams, and the streaming ring has that same size.
TEST_F(SoundManagerTest, SoundsAbove512KiBOfPcmStream) {
    // Mono 16-bit: two bytes a frame.
    write_sound("music", "exact", 1, 44100, 0x80000 / 2);
    write_sound("music", "longer", 1, 44100, 0x80000 / 2 + 1);

    game::Sound* exact = manager_->load_music("exact");
    game::Sound* longer = manager_->load_music("longer");

    EXPECT_EQ(dynamic_cast<pinwheel::StreamingSound*>(exact), nullptr);
    EXPECT_NE(dynamic_cast<pinwheel::StreamingSound*>(longer), nullptr);
    EXPECT_EQ(static_cast<pinwheel::Sound*>(exact)->get_direct_sound_buffer()->get_buffer_bytes(), 0x80000u);
    EXPECT_EQ(static_cast<pinwheel::Sound*>(longer)->get_direct_sound_buffer()->get_buffer_bytes(), 0x80000u);
}

// The mapping is (volume - 1) * 10000 on both the sound's buffer and the primary buffer: 0.5 gives
// -5000, 0.25 gives -7500, and get_volume maps back, (-7500 + 10000) / 10000 = 0.25.
TEST_F(SoundManagerTest, VolumeIsLinearInHundredthsOfADecibel) {
    write_sound("sound", "jump", 1, 22050, 2205);
    game::Sound* sound = manager_->load_sound("jump");
    struct Case {
        float volume;
        LONG direct_sound;
    };
    // 0.00005 gives -9999.5, truncated toward zero.
    const Case cases[] = {{1.0f, 0}, {0.5f, -5000}, {0.0f, -10000}, {0.00005f, -9999}, {0.25f, -7500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        sound->set_volume(c.volume);
        EXPECT_EQ(buffer_volume(sound), c.direct_sound);
        EXPECT_FLOAT_EQ(sound->get_volume(), (c.direct_sound + 10000) / 10000.0f);
        manager_->set_volume(c.volume);
        EXPECT_EQ(master_volume(manager_), c.direct_sound);
    }
}

// Values above 1, below 0 and NaN all throw; a sound's error carries DSERR_INVALIDPARAM, while for
// the manager only the origin is checked.
TEST_F(SoundManagerTest, VolumesOutsideZeroToOneAreRefused) {
    write_sound("sound", "jump", 1, 22050, 2205);
    game::Sound* sound = manager_->load_sound("jump");
    for (float volume : {1.5f, -0.5f, NAN}) {
        SCOPED_TRACE(volume);
        try {
            sound->set_volume(volume);
            FAIL() << "no exception";
        } catch (const common::exception<long>& e) {
            EXPECT_STREQ(e.file_, "Sound");
            EXPECT_EQ(e.line_, 115);
            EXPECT_EQ(e.value_, DSERR_INVALIDPARAM);
        }
        try {
            manager_->set_volume(volume);
            FAIL() << "no exception";
        } catch (const common::exception<long>& e) {
            EXPECT_STREQ(e.file_, "SoundManager");
            EXPECT_EQ(e.line_, 51);
        }
    }
}

// While muted the primary buffer stays at -10000 and set_volume only stores the value, which
// unmuting then applies: 0.5 becomes -5000.
TEST_F(SoundManagerTest, MuteSilencesThePrimaryBufferAndRemembersTheVolume) {
    manager_->set_mute(true);
    EXPECT_TRUE(manager_->is_mute());
    EXPECT_EQ(master_volume(manager_), -10000);

    manager_->set_volume(0.5f);
    EXPECT_EQ(master_volume(manager_), -10000);
    EXPECT_FLOAT_EQ(manager_->get_volume(), 0.5f);

    manager_->set_mute(false);
    EXPECT_FALSE(manager_->is_mute());
    EXPECT_EQ(master_volume(manager_), -5000);
}

using SoundTest = SoundOnVirtualClock;

// A virtual frame is 15 ms, so 20 frames move the cursor 0.3 s; after stop further frames leave it
// there.
TEST_F(SoundTest, PlayingMovesTheCursorWithTheClockAndStopKeepsIt) {
    // 22050 Hz mono: one second is 44100 bytes.
    write_sound("sound", "tone", 1, 22050, 22050);
    game::Sound* sound = manager_->load_sound("tone");
    EXPECT_FALSE(sound->is_playing());

    sound->play(false);
    run_frames(20);
    EXPECT_TRUE(sound->is_playing());
    EXPECT_FLOAT_EQ(sound->get_current_time(), 0.3f);

    sound->stop();
    run_frames(20);
    EXPECT_FALSE(sound->is_playing());
    EXPECT_FLOAT_EQ(sound->get_current_time(), 0.3f);

    // Playing again, or while playing, starts from the beginning.
    sound->play(false);
    EXPECT_FLOAT_EQ(sound->get_current_time(), 0.0f);
    run_frames(10);
    sound->play(false);
    EXPECT_FLOAT_EQ(sound->get_current_time(), 0.0f);
}

// A 0.5 s sound run for 0.6 s: played once it ends and its cursor returns to 0, played looping it
// wraps to 0.6 - 0.5 = 0.1 s.
TEST_F(SoundTest, AOnceOnlySoundStopsAtItsEndAndALoopingOneWraps) {
    write_sound("sound", "short", 1, 22050, 22050 / 2);
    game::Sound* sound = manager_->load_sound("short");

    sound->play(false);
    run_frames(40);  // 0.6 s of a 0.5 s sound
    EXPECT_FALSE(sound->is_playing());
    EXPECT_FLOAT_EQ(sound->get_current_time(), 0.0f);

    sound->play(true);
    run_frames(40);
    EXPECT_TRUE(sound->is_playing());
    EXPECT_NEAR(sound->get_current_time(), 0.1f, 1e-4);
}

// Speed multiplies the buffer frequency, 22050 * 2 = 44100; 20 frames (0.3 s) then advance 0.6 s
// of sound, and back at speed 1 another 20 frames add 0.3 s, to 0.9 s.
TEST_F(SoundTest, SpeedScalesTheRate) {
    write_sound("sound", "tone", 1, 22050, 22050);
    game::Sound* sound = manager_->load_sound("tone");
    sound->set_speed(2.0f);
    EXPECT_FLOAT_EQ(sound->get_speed(), 2.0f);
    DWORD frequency = 0;
    static_cast<pinwheel::Sound*>(sound)->get_direct_sound_buffer()->get_buffer()->GetFrequency(&frequency);
    EXPECT_EQ(frequency, 44100u);

    sound->play(false);
    run_frames(20);
    EXPECT_FLOAT_EQ(sound->get_current_time(), 0.6f);

    sound->set_speed(1.0f);
    run_frames(20);
    EXPECT_FLOAT_EQ(sound->get_current_time(), 0.9f);
}

// A flat sound has no 3D buffer: position and velocity are ignored and the pan stays 0 whatever
// set_pan was given.
TEST_F(SoundTest, PanAndPositionOfAFlatSoundChangeNothing) {
    write_sound("sound", "flat", 1, 22050, 2205);
    game::Sound* flat = manager_->load_sound("flat");
    EXPECT_EQ(static_cast<pinwheel::Sound*>(flat)->get_direct_sound_buffer()->get_buffer_3d(), nullptr);
    flat->set_position(1.0f, 2.0f, 3.0f);
    flat->set_velocity(1.0f, 2.0f, 3.0f);
    flat->set_pan(0.7f);
    EXPECT_EQ(flat->get_pan(), 0.0f);
}

// The manager's distances of 2 and 50 and the normal 3D mode reach the buffer only at
// commit_3d_settings.
TEST_F(SoundTest, A3dSoundGetsTheManagersDistances) {
    write_sound("sound", "enemy", 1, 22050, 2205);
    game::Sound* enemy = manager_->load_3d_sound("enemy");
    IDirectSound3DBuffer* buffer_3d = static_cast<pinwheel::Sound*>(enemy)->get_direct_sound_buffer()->get_buffer_3d();
    ASSERT_NE(buffer_3d, nullptr);
    enemy->set_position(10.0f, 0.0f, 5.0f);
    enemy->set_velocity(0.0f, 0.0f, 1.0f);

    // The distances wait for the commit, like the position.
    float distance = 0.0f;
    buffer_3d->GetMinDistance(&distance);
    EXPECT_EQ(distance, DS3D_DEFAULTMINDISTANCE);
    manager_->commit_3d_settings();
    buffer_3d->GetMinDistance(&distance);
    EXPECT_EQ(distance, 2.0f);
    buffer_3d->GetMaxDistance(&distance);
    EXPECT_EQ(distance, 50.0f);
    DWORD mode = 99;
    buffer_3d->GetMode(&mode);
    EXPECT_EQ(mode, DS3DMODE_NORMAL);
}

// A second load of a sound that is already loaded throws: the whole-decoded sound with an empty
// message, the streaming one with its own message.
TEST_F(SoundTest, ASoundIsLoadedOnce) {
    auto path = write_sound("sound", "jump", 1, 22050, 2205);
    auto* sound = static_cast<pinwheel::Sound*>(manager_->load_sound("jump"));
    try {
        sound->load(path.c_str());
        FAIL() << "no exception";
    } catch (const common::exception<std::string>& e) {
        EXPECT_STREQ(e.file_, "Sound");
        EXPECT_EQ(e.line_, 44);
        EXPECT_EQ(e.value_, "");
    }

    // 0x80000 mono frames make 1 MiB of PCM, over the streaming threshold, so this load gives a
    // streaming sound.
    write_sound("music", "long", 1, 44100, 0x80000);
    auto* stream = static_cast<pinwheel::Sound*>(manager_->load_music("long"));
    try {
        stream->load(path.c_str());
        FAIL() << "no exception";
    } catch (const common::exception<std::string>& e) {
        EXPECT_STREQ(e.file_, "StreamingSound");
        EXPECT_EQ(e.line_, 32);
        EXPECT_EQ(e.value_, "direct_sound_buffer_ is not null.");
    }
}

// Six channels pass decoding but DirectSound refuses the buffer with DSERR_BADFORMAT, and the name
// is left unregistered.
TEST_F(SoundManagerTest, AFileWithMoreThanTwoChannelsIsRefusedAtBufferCreation) {
    write_sound("sound", "surround", 6, 22050, 2205);
    try {
        manager_->load_sound("surround");
        FAIL() << "no exception";
    } catch (const common::exception<long>& e) {
        EXPECT_STREQ(e.file_, "DirectSound");
        EXPECT_EQ(e.line_, 58);
        EXPECT_EQ(e.value_, DSERR_BADFORMAT);
    }
    EXPECT_EQ(manager_->get_sound("surround"), nullptr);
}
