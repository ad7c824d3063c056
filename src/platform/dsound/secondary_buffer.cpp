/*
 * Implements the secondary buffer: check_description vets a DSBUFFERDESC, and create builds the
 * object and obtains a Voice from the shared core's output. The playback calls then forward to
 * that voice, while the PCM bytes stay in block_. Lock hands out pointers straight into block_,
 * and Unlock reports the touched ranges to the voice through data_changed, so writes belong
 * between the two. 3-D settings are held twice, live and pending, so deferred changes wait for
 * commit_deferred.
 */
#include "platform/dsound/secondary_buffer.h"

#include <cstring>

namespace platform::dsound {

namespace {

// The block size must match the channels and bits: stereo 16-bit needs nBlockAlign 2 × 16 / 8 = 4.
bool valid_format(const WAVEFORMATEX& format) {
    if (format.wFormatTag != WAVE_FORMAT_PCM) return false;
    if (format.nChannels != 1 && format.nChannels != 2) return false;
    if (format.wBitsPerSample != 8 && format.wBitsPerSample != 16) return false;
    if (format.nBlockAlign != format.nChannels * format.wBitsPerSample / 8) return false;
    return format.nSamplesPerSec >= DSBFREQUENCY_MIN && format.nSamplesPerSec <= DSBFREQUENCY_MAX;
}

}  // namespace

HRESULT SecondaryBuffer::check_description(const DSBUFFERDESC& description) {
    // The format pointer is required because the checks below and the constructor dereference it.
    if (description.dwSize < smallest_description_size || !description.lpwfxFormat) return DSERR_INVALIDPARAM;
    if (description.dwBufferBytes < DSBSIZE_MIN || description.dwBufferBytes > DSBSIZE_MAX) return DSERR_INVALIDPARAM;
    if (!valid_format(*description.lpwfxFormat)) return DSERR_BADFORMAT;
    // A buffer shorter than one frame would round down to zero bytes in the constructor.
    if (description.dwBufferBytes < description.lpwfxFormat->nBlockAlign) return DSERR_INVALIDPARAM;
    return DS_OK;
}

SecondaryBuffer* SecondaryBuffer::create(std::shared_ptr<DeviceCore> core, const DSBUFFERDESC& description) {
    // A constructor cannot report failure, so a missing voice is detected afterwards and the sole
    // reference is released, which deletes the object.
    auto* buffer = new SecondaryBuffer(std::move(core), description);
    if (!buffer->voice_) {
        buffer->Release();
        return nullptr;
    }
    return buffer;
}

SecondaryBuffer::SecondaryBuffer(std::shared_ptr<DeviceCore> core, const DSBUFFERDESC& description)
    : core_(std::move(core)), flags_(description.dwFlags), frequency_(description.lpwfxFormat->nSamplesPerSec) {
    block_.format = *description.lpwfxFormat;
    block_.format.cbSize = 0;
    // A buffer holds whole sample frames; a new one is silent.
    DWORD align = block_.format.nBlockAlign;
    // 8-bit PCM is unsigned with its midpoint at 0x80; 16-bit PCM is signed with silence at 0.
    std::uint8_t silence = block_.format.wBitsPerSample == 8 ? 0x80 : 0x00;
    // Rounds down to whole frames, e.g. 1001 bytes with nBlockAlign 4 become 1000.
    block_.bytes.assign(description.dwBufferBytes / align * align, silence);
    spatial_.enabled = pending_spatial_.enabled = has(DSBCAPS_CTRL3D);
    voice_ = core_->output().create_voice(block_);
    // Only a buffer that got a voice receives its first 3-D settings and is registered with the
    // core.
    if (voice_) {
        voice_->set_spatial(spatial_, core_->listener().rolloff_factor);
        core_->add_buffer(this);
    }
}

SecondaryBuffer::~SecondaryBuffer() {
    core_->remove_buffer(this);
    voice_.reset();
}

HRESULT SecondaryBuffer::QueryInterface(REFIID interface_id, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    // Both buffer IIDs map to the same base, and the 3-D interface exists only for buffers created
    // with 3-D control.
    if (interface_id == IID_IDirectSoundBuffer || interface_id == IID_IDirectSoundBuffer8) {
        *out = static_cast<IDirectSoundBuffer8*>(this);
    } else if (interface_id == IID_IDirectSound3DBuffer && has(DSBCAPS_CTRL3D)) {
        *out = static_cast<IDirectSound3DBuffer*>(this);
    } else {
        return E_NOINTERFACE;
    }
    // Each successful query adds a reference that the caller must Release.
    AddRef();
    return S_OK;
}

ULONG SecondaryBuffer::Release() {
    ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

HRESULT SecondaryBuffer::GetCaps(DSBCAPS* caps) {
    // The caller must set dwSize first; any other size is refused.
    if (!caps || caps->dwSize != sizeof(DSBCAPS)) return DSERR_INVALIDPARAM;
    caps->dwFlags = flags_ | DSBCAPS_LOCSOFTWARE;
    caps->dwBufferBytes = block_.size();
    caps->dwUnlockTransferRate = 0;
    caps->dwPlayCpuOverhead = 0;
    return DS_OK;
}

HRESULT SecondaryBuffer::GetCurrentPosition(DWORD* play_cursor, DWORD* write_cursor) {
    if (!play_cursor && !write_cursor) return DSERR_INVALIDPARAM;
    if (play_cursor) *play_cursor = voice_->play_cursor();
    if (write_cursor) *write_cursor = voice_->write_cursor();
    return DS_OK;
}

HRESULT SecondaryBuffer::GetFormat(WAVEFORMATEX* format, DWORD size, DWORD* size_written) {
    // Passing only size_written asks for the size needed: it is filled in and DS_OK is returned
    // without copying.
    if (!format && !size_written) return DSERR_INVALIDPARAM;
    if (size_written) *size_written = sizeof(WAVEFORMATEX);
    if (!format) return DS_OK;
    if (size < sizeof(WAVEFORMATEX)) return DSERR_INVALIDPARAM;
    *format = block_.format;
    return DS_OK;
}

HRESULT SecondaryBuffer::GetVolume(LONG* volume) {
    if (!volume) return DSERR_INVALIDPARAM;
    if (!has(DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    *volume = volume_;
    return DS_OK;
}

HRESULT SecondaryBuffer::SetVolume(LONG volume) {
    if (!has(DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
    volume_ = volume;
    // volume_ keeps the hundredths-of-a-decibel value for GetVolume; only the voice gets the
    // converted gain.
    voice_->set_gain(gain_from_volume(volume));
    return DS_OK;
}

// The game never pans: the value is kept and reported, not heard.
HRESULT SecondaryBuffer::GetPan(LONG* pan) {
    if (!pan) return DSERR_INVALIDPARAM;
    if (!has(DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
    *pan = pan_;
    return DS_OK;
}

HRESULT SecondaryBuffer::SetPan(LONG pan) {
    if (!has(DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
    if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
    pan_ = pan;
    return DS_OK;
}

HRESULT SecondaryBuffer::GetFrequency(DWORD* frequency) {
    if (!frequency) return DSERR_INVALIDPARAM;
    if (!has(DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
    *frequency = frequency_;
    return DS_OK;
}

HRESULT SecondaryBuffer::SetFrequency(DWORD frequency) {
    if (!has(DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
    // Resolved before the range check, which the format's rate already passed in
    // check_description.
    if (frequency == DSBFREQUENCY_ORIGINAL) frequency = block_.format.nSamplesPerSec;
    if (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX) return DSERR_INVALIDPARAM;
    frequency_ = frequency;
    voice_->set_frequency(frequency);
    return DS_OK;
}

HRESULT SecondaryBuffer::GetStatus(DWORD* status) {
    if (!status) return DSERR_INVALIDPARAM;
    *status = 0;
    if (voice_->is_playing()) {
        *status |= DSBSTATUS_PLAYING;
        if (voice_->is_looping()) *status |= DSBSTATUS_LOOPING;
    }
    return DS_OK;
}

HRESULT SecondaryBuffer::Lock(DWORD offset, DWORD bytes, void** part1, DWORD* bytes1, void** part2, DWORD* bytes2,
                              DWORD flags) {
    if (!part1 || !bytes1) return DSERR_INVALIDPARAM;
    DWORD size = block_.size();
    if (flags & DSBLOCK_FROMWRITECURSOR) offset = voice_->write_cursor();
    // Checked after the write-cursor flag, so it wins: offset 0 and the whole size.
    if (flags & DSBLOCK_ENTIREBUFFER) {
        offset = 0;
        bytes = size;
    }
    if (offset >= size || bytes == 0 || bytes > size) return DSERR_INVALIDPARAM;
    // A lock may wrap: with size 1000, offset 800 and 400 bytes, first is 200 at offset 800 and
    // second is 200 from the block's start.
    DWORD first = std::min(bytes, size - offset);
    DWORD second = bytes - first;
    // Only a wrapping lock needs the second-part outputs; when they are given without wrapping,
    // they get null and 0.
    if (second > 0 && (!part2 || !bytes2)) return DSERR_INVALIDPARAM;
    *part1 = block_.bytes.data() + offset;
    *bytes1 = first;
    if (part2) *part2 = second > 0 ? block_.bytes.data() : nullptr;
    if (bytes2) *bytes2 = second;
    return DS_OK;
}

HRESULT SecondaryBuffer::Unlock(void* part1, DWORD bytes1, void* part2, DWORD bytes2) {
    BYTE* begin = block_.bytes.data();
    BYTE* end = begin + block_.size();
    auto inside = [&](void* part, DWORD bytes) {
        auto* at = static_cast<BYTE*>(part);
        // A part may start exactly at the end only with zero length, since bytes must fit within
        // end - at.
        return at >= begin && at <= end && bytes <= static_cast<DWORD>(end - at);
    };
    if (!part1 || !inside(part1, bytes1) || (part2 && !inside(part2, bytes2))) return DSERR_INVALIDPARAM;
    // Offsets are recovered from the pointers Lock returned; empty parts are not reported to the
    // voice.
    DWORD offset = static_cast<DWORD>(static_cast<BYTE*>(part1) - begin);
    if (bytes1 > 0) voice_->data_changed(offset, bytes1);
    if (part2 && bytes2 > 0) voice_->data_changed(static_cast<DWORD>(static_cast<BYTE*>(part2) - begin), bytes2);
    return DS_OK;
}

HRESULT SecondaryBuffer::Play(DWORD, DWORD, DWORD flags) {
    voice_->play((flags & DSBPLAY_LOOPING) != 0);
    return DS_OK;
}

HRESULT SecondaryBuffer::SetCurrentPosition(DWORD position) {
    if (position >= block_.size()) return DSERR_INVALIDPARAM;
    DWORD align = block_.format.nBlockAlign;
    // Rounds down to a frame: position 1003 with nBlockAlign 4 starts at 1000.
    voice_->set_cursor(position / align * align);
    return DS_OK;
}

HRESULT SecondaryBuffer::Stop() {
    voice_->stop();
    return DS_OK;
}

HRESULT SecondaryBuffer::GetMaxDistance(D3DVALUE* distance) {
    if (!distance) return DSERR_INVALIDPARAM;
    *distance = spatial_.max_distance;
    return DS_OK;
}

HRESULT SecondaryBuffer::GetMinDistance(D3DVALUE* distance) {
    if (!distance) return DSERR_INVALIDPARAM;
    *distance = spatial_.min_distance;
    return DS_OK;
}

HRESULT SecondaryBuffer::GetMode(DWORD* mode) {
    if (!mode) return DSERR_INVALIDPARAM;
    *mode = spatial_.mode;
    return DS_OK;
}

HRESULT SecondaryBuffer::SetMaxDistance(D3DVALUE distance, DWORD apply) {
    // Written as not-greater-than-zero so that NaN is refused along with zero and negatives.
    if (!(distance > 0.0f)) return DSERR_INVALIDPARAM;
    return set_3d(apply, [distance](Spatial& s) { s.max_distance = distance; });
}

HRESULT SecondaryBuffer::SetMinDistance(D3DVALUE distance, DWORD apply) {
    if (!(distance > 0.0f)) return DSERR_INVALIDPARAM;
    return set_3d(apply, [distance](Spatial& s) { s.min_distance = distance; });
}

HRESULT SecondaryBuffer::SetMode(DWORD mode, DWORD apply) {
    if (mode != DS3DMODE_NORMAL && mode != DS3DMODE_HEADRELATIVE && mode != DS3DMODE_DISABLE) {
        return DSERR_INVALIDPARAM;
    }
    return set_3d(apply, [mode](Spatial& s) { s.mode = mode; });
}

HRESULT SecondaryBuffer::SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) {
    return set_3d(apply, [=](Spatial& s) { s.position = Vector{x, y, z}; });
}

HRESULT SecondaryBuffer::SetVelocity(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) {
    return set_3d(apply, [=](Spatial& s) { s.velocity = Vector{x, y, z}; });
}

// A deferred setting waits for the commit; an immediate one applies at once,
// and only itself: other deferred values still wait.
HRESULT SecondaryBuffer::set_3d(DWORD apply, const std::function<void(Spatial&)>& change) {
    if (apply != DS3D_IMMEDIATE && apply != DS3D_DEFERRED) return DSERR_INVALIDPARAM;
    // The pending copy always takes the change, so a later commit, which copies all of it over the
    // live settings, keeps an immediate value instead of undoing it.
    change(pending_spatial_);
    if (apply == DS3D_DEFERRED) {
        spatial_deferred_ = true;
        return DS_OK;
    }
    change(spatial_);
    voice_->set_spatial(spatial_, core_->listener().rolloff_factor);
    return DS_OK;
}

void SecondaryBuffer::commit_deferred(bool rolloff_changed) {
    // Without 3-D control a commit does nothing; otherwise a roll-off change alone re-sends the
    // unchanged live settings with the new factor.
    if (!spatial_.enabled || (!spatial_deferred_ && !rolloff_changed)) return;
    if (spatial_deferred_) spatial_ = pending_spatial_;
    spatial_deferred_ = false;
    voice_->set_spatial(spatial_, core_->listener().rolloff_factor);
}

void SecondaryBuffer::refresh_rolloff() {
    if (spatial_.enabled) voice_->set_spatial(spatial_, core_->listener().rolloff_factor);
}

}  // namespace platform::dsound
