/*
 * Plays a long file through a ring buffer no larger than ring_buffer_bytes, refilling one half
 * while the other plays. load() fills the whole ring with the file's start, and play() rewinds the
 * decoder if needed and starts the buffer looping. update(), called each frame, refills the half
 * the cursor has left and stops a non-looping sound once its duration has passed.
 * refill_first_half_ records which half is due next, and time_offset_ adds each completed pass
 * over the ring to the cursor's time.
 */
#include "sound/StreamingSound.h"

#include <algorithm>
#include <string>

#include "base/Exception.h"
#include "sound/DirectSound.h"
#include "sound/DirectSoundBuffer.h"
#include "sound/OggVorbisFile.h"

namespace pinwheel {

bool StreamingSound::load(const char* file) {
    if (direct_sound_buffer_) {
        throw common::exception<std::string>("StreamingSound", 32, "direct_sound_buffer_ is not null.");
    }
    if (sound_file_) throw common::exception<std::string>("StreamingSound", 37, "sound_file_ is not null.");
    auto* ogg_vorbis_file = new OggVorbisFile(file);
    sound_file_ = ogg_vorbis_file;

    WAVEFORMATEX format = *ogg_vorbis_file->get_wave_format();
    DSBUFFERDESC description{};
    description.dwSize = 36;
    description.dwFlags = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLVOLUME | (is_3d() ? DSBCAPS_CTRL3D : DSBCAPS_CTRLPAN);
    // A file shorter than the ring gets a buffer of just its own size.
    description.dwBufferBytes = std::min(sound_file_->get_data_size(), ring_buffer_bytes);
    description.lpwfxFormat = &format;
    description.guid3DAlgorithm = DS3DALG_DEFAULT;
    direct_sound_buffer_ = direct_sound_->create_buffer(description);
    direct_sound_buffer_->enable_3d(is_3d());

    fill_whole_buffer();
    return true;
}

bool StreamingSound::play(bool loop) {
    // The buffer already holds the start of the file until the sound has played.
    if (get_current_time() > 0.0f) {
        static_cast<OggVorbisFile*>(sound_file_)->seek(0);
        fill_whole_buffer();
    }
    time_offset_ = 0.0f;
    loop_ = loop;
    refill_first_half_ = true;
    // The ring buffer wraps whether or not the file is to repeat.
    direct_sound_buffer_->play(true);
    return true;
}

float StreamingSound::get_current_time() const {
    if (!direct_sound_buffer_ || !sound_file_) return 0.0f;
    DWORD play_cursor = 0;
    direct_sound_buffer_->get_buffer()->GetCurrentPosition(&play_cursor, nullptr);
    return static_cast<float>(play_cursor) / static_cast<float>(sound_file_->get_bytes_per_second()) + time_offset_;
}

void StreamingSound::update() {
    if (!direct_sound_buffer_) return;
    DWORD play_cursor = 0;
    HRESULT result = direct_sound_buffer_->get_buffer()->GetCurrentPosition(&play_cursor, nullptr);
    if (FAILED(result)) throw common::exception<long>("StreamingSound", 85, result);

    double duration =
        static_cast<double>(sound_file_->get_data_size()) / static_cast<double>(sound_file_->get_bytes_per_second());
    // With a 10 s file, a non-looping sound stops once the current time reaches 10.0.
    if (!loop_ && !(duration > get_current_time())) stop();

    unsigned size = direct_sound_buffer_->get_buffer_bytes();
    unsigned half = size / 2;
    if (refill_first_half_) {
        // The cursor has entered the second half, so the first half has played and takes the next
        // data.
        if (play_cursor >= half) {
            refill(0, half);
            refill_first_half_ = false;
        }
    } else if (play_cursor < half) {
        refill(half, size - half);
        refill_first_half_ = true;
        time_offset_ += static_cast<float>(size) / static_cast<float>(sound_file_->get_bytes_per_second());
    }
}

void StreamingSound::refill(unsigned offset, unsigned bytes) {
    IDirectSoundBuffer8* buffer = direct_sound_buffer_->get_buffer();
    void* data = nullptr;
    DWORD locked = 0;
    // Flags 0 lock exactly the given range, and a half never crosses the buffer's end, so one
    // region is enough.
    HRESULT result = buffer->Lock(offset, bytes, &data, &locked, nullptr, nullptr, 0);
    if (FAILED(result)) throw common::exception<long>("StreamingSound", 140, result);
    // Reads with the loop flag, so a looping sound goes on from the file's start and a non-looping
    // one is padded with silence.
    sound_file_->read(static_cast<char*>(data), locked, loop_);
    result = buffer->Unlock(data, locked, nullptr, 0);
    if (FAILED(result)) throw common::exception<long>("StreamingSound", 144, result);
}

}  // namespace pinwheel
