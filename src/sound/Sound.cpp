/*
 * Loads a whole Ogg Vorbis file into one static DirectSound buffer and controls its playback,
 * volume, speed and 3-D placement through the buffer wrapper. load() must run once, after
 * set_3d(), before the other calls act; until then most calls return defaults or do nothing. The
 * decoder is kept for its byte rate, which get_current_time() divides into the play cursor. The
 * destructor deletes the buffer wrapper and the decoder, both owned.
 */
#include "sound/Sound.h"

#include <climits>

#include "base/Exception.h"
#include "sound/DirectSound.h"
#include "sound/DirectSoundBuffer.h"
#include "sound/OggVorbisFile.h"

namespace pinwheel {

Sound::~Sound() {
    delete direct_sound_buffer_;
    delete sound_file_;
}

bool Sound::load(const char* file) {
    // A second load on the same object throws instead of replacing the buffer or the decoder.
    if (direct_sound_buffer_) throw common::exception<std::string>("Sound", 44, "");
    if (sound_file_) throw common::exception<std::string>("Sound", 49, "");
    auto* ogg_vorbis_file = new OggVorbisFile(file);
    sound_file_ = ogg_vorbis_file;

    WAVEFORMATEX format = *ogg_vorbis_file->get_wave_format();
    DSBUFFERDESC description{};
    description.dwSize = 36;
    description.dwFlags = DSBCAPS_STATIC | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLVOLUME |
                          (is_3d() ? DSBCAPS_CTRL3D : DSBCAPS_CTRLPAN);
    // The buffer holds the entire decoded stream, so one fill_whole_buffer covers the whole file.
    description.dwBufferBytes = sound_file_->get_data_size();
    description.lpwfxFormat = &format;
    description.guid3DAlgorithm = DS3DALG_DEFAULT;
    direct_sound_buffer_ = direct_sound_->create_buffer(description);
    direct_sound_buffer_->enable_3d(is_3d());

    fill_whole_buffer();
    return true;
}

void Sound::fill_whole_buffer() {
    IDirectSoundBuffer8* buffer = direct_sound_buffer_->get_buffer();
    void* data = nullptr;
    DWORD bytes = 0;
    // Locking the entire buffer ignores the offset and size arguments and returns the buffer's
    // full length in bytes.
    if (FAILED(buffer->Lock(0, 0, &data, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER))) return;
    sound_file_->read(static_cast<char*>(data), bytes, false);
    buffer->Unlock(data, bytes, nullptr, 0);
}

long Sound::to_direct_sound_volume(float volume) {
    // Maps the volume linearly onto -10000..0 hundredths of a decibel, so 0.25 gives 2500 - 10000
    // = -7500.
    double level = (static_cast<double>(volume) - 0.0) / (1.0 - 0.0) * 10000.0 - 10000.0;
    // Keeps the conversion defined for wild values; DirectSound refuses them.
    if (!(level > -1.0e9 && level < 1.0e9)) return LONG_MIN;
    return static_cast<long>(level);
}

void Sound::set_position(float x, float y, float z) {
    IDirectSound3DBuffer* buffer_3d = direct_sound_buffer_ ? direct_sound_buffer_->get_buffer_3d() : nullptr;
    // Sounds that are not loaded or not 3-D ignore positions and velocities.
    if (!buffer_3d) return;
    // Deferred, so the position applies only when the listener commits its deferred settings.
    HRESULT result = buffer_3d->SetPosition(x, y, z, DS3D_DEFERRED);
    if (FAILED(result)) throw common::exception<long>("Sound", 91, result);
}

void Sound::set_velocity(float x, float y, float z) {
    IDirectSound3DBuffer* buffer_3d = direct_sound_buffer_ ? direct_sound_buffer_->get_buffer_3d() : nullptr;
    if (!buffer_3d) return;
    HRESULT result = buffer_3d->SetVelocity(x, y, z, DS3D_DEFERRED);
    if (FAILED(result)) throw common::exception<long>("Sound", 101, result);
}

float Sound::get_volume() const {
    if (!direct_sound_buffer_) return 0.0f;
    LONG volume = 0;
    HRESULT result = direct_sound_buffer_->get_buffer()->GetVolume(&volume);
    if (FAILED(result)) throw common::exception<long>("Sound", 107, result);
    // Inverts to_direct_sound_volume, so -5000 gives 5000 / 10000 = 0.5.
    return static_cast<float>((volume + 10000) / 10000.0);
}

void Sound::set_volume(float volume) {
    if (!direct_sound_buffer_) return;
    long level = to_direct_sound_volume(volume);
    LONG clamped = level < INT32_MIN ? INT32_MIN : static_cast<LONG>(level);
    HRESULT result = direct_sound_buffer_->get_buffer()->SetVolume(clamped);
    if (FAILED(result)) throw common::exception<long>("Sound", 115, result);
}

float Sound::get_speed() const { return direct_sound_buffer_ ? direct_sound_buffer_->get_speed() : 1.0f; }

void Sound::set_speed(float speed) {
    if (direct_sound_buffer_) direct_sound_buffer_->set_speed(speed);
}

bool Sound::play(bool loop) {
    if (direct_sound_buffer_) direct_sound_buffer_->play(loop);
    return true;
}

bool Sound::is_playing() const {
    if (!direct_sound_buffer_) return false;
    DWORD status = 0;
    // A failed GetStatus leaves status at 0, which reads as not playing.
    direct_sound_buffer_->get_buffer()->GetStatus(&status);
    return (status & DSBSTATUS_PLAYING) != 0;
}

bool Sound::stop() {
    if (direct_sound_buffer_) direct_sound_buffer_->get_buffer()->Stop();
    return true;
}

float Sound::get_current_time() const {
    if (!direct_sound_buffer_ || !sound_file_) return 0.0f;
    DWORD play_cursor = 0;
    direct_sound_buffer_->get_buffer()->GetCurrentPosition(&play_cursor, nullptr);
    // In a static buffer the cursor is the byte offset into the file, so dividing by the byte rate
    // gives seconds. A looping sound wraps back to 0.
    return static_cast<float>(play_cursor) / static_cast<float>(sound_file_->get_bytes_per_second());
}

}  // namespace pinwheel
