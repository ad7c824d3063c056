/*
 * Implements the primary buffer and its 3-D listener on top of DeviceCore. Volume goes to the
 * master gain, and listener settings go through the core's immediate or deferred path. Format and
 * caps describe the output's 16-bit stereo mix at its rate. The mix cannot be locked or
 * repositioned, and Play and Stop have no effect.
 */
#include "platform/dsound/primary_buffer.h"

namespace platform::dsound {

HRESULT PrimaryBuffer::QueryInterface(REFIID interface_id, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    // The listener interface is handed out only to a buffer created with DSBCAPS_CTRL3D; each
    // interface returned carries a new reference.
    if (interface_id == IID_IDirectSoundBuffer) {
        *out = static_cast<IDirectSoundBuffer*>(this);
    } else if (interface_id == IID_IDirectSound3DListener && has(DSBCAPS_CTRL3D)) {
        *out = static_cast<IDirectSound3DListener*>(this);
    } else {
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG PrimaryBuffer::Release() {
    ULONG left = --references_;
    // The object deletes itself when its last reference is released.
    if (left == 0) delete this;
    return left;
}

HRESULT PrimaryBuffer::GetCaps(DSBCAPS* caps) {
    if (!caps || caps->dwSize != sizeof(DSBCAPS)) return DSERR_INVALIDPARAM;
    caps->dwFlags = flags_ | DSBCAPS_LOCSOFTWARE;
    // A tenth of a second of the output's 16-bit stereo mix.
    caps->dwBufferBytes = core_->output().mix_rate() / 10 * 4;
    caps->dwUnlockTransferRate = 0;
    caps->dwPlayCpuOverhead = 0;
    return DS_OK;
}

HRESULT PrimaryBuffer::GetCurrentPosition(DWORD* play_cursor, DWORD* write_cursor) {
    // Positions always read 0; only a call with neither pointer fails.
    if (!play_cursor && !write_cursor) return DSERR_INVALIDPARAM;
    if (play_cursor) *play_cursor = 0;
    if (write_cursor) *write_cursor = 0;
    return DS_OK;
}

HRESULT PrimaryBuffer::GetFormat(WAVEFORMATEX* format, DWORD size, DWORD* size_written) {
    // Passing only size_written asks for the size needed.
    if (!format && !size_written) return DSERR_INVALIDPARAM;
    if (size_written) *size_written = sizeof(WAVEFORMATEX);
    if (!format) return DS_OK;
    if (size < sizeof(WAVEFORMATEX)) return DSERR_INVALIDPARAM;
    DWORD rate = core_->output().mix_rate();
    *format = WAVEFORMATEX{WAVE_FORMAT_PCM, 2, rate, rate * 4, 4, 16, 0};
    return DS_OK;
}

HRESULT PrimaryBuffer::GetVolume(LONG* volume) {
    if (!volume) return DSERR_INVALIDPARAM;
    // Volume and pan answer only when the buffer was created with the matching control flag.
    if (!has(DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    *volume = core_->master_volume();
    return DS_OK;
}

HRESULT PrimaryBuffer::SetVolume(LONG volume) {
    if (!has(DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    // The range is checked here, so the core only ever receives values from DSBVOLUME_MIN to
    // DSBVOLUME_MAX.
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
    core_->set_master_volume(volume);
    return DS_OK;
}

HRESULT PrimaryBuffer::GetPan(LONG* pan) {
    if (!pan) return DSERR_INVALIDPARAM;
    if (!has(DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
    *pan = DSBPAN_CENTER;
    return DS_OK;
}

// Pan may be offered as a control, but changing it is refused, so the mix stays centered.
HRESULT PrimaryBuffer::SetPan(LONG) { return has(DSBCAPS_CTRLPAN) ? DSERR_UNSUPPORTED : DSERR_CONTROLUNAVAIL; }
HRESULT PrimaryBuffer::GetFrequency(DWORD*) { return DSERR_CONTROLUNAVAIL; }
HRESULT PrimaryBuffer::SetFrequency(DWORD) { return DSERR_CONTROLUNAVAIL; }

// The output mixes all the time.
HRESULT PrimaryBuffer::GetStatus(DWORD* status) {
    if (!status) return DSERR_INVALIDPARAM;
    *status = DSBSTATUS_PLAYING | DSBSTATUS_LOOPING;
    return DS_OK;
}

// Writing the mix directly is not offered.
HRESULT PrimaryBuffer::Lock(DWORD, DWORD, void**, DWORD*, void**, DWORD*, DWORD) { return DSERR_PRIOLEVELNEEDED; }
HRESULT PrimaryBuffer::Unlock(void*, DWORD, void*, DWORD) { return DSERR_INVALIDCALL; }
HRESULT PrimaryBuffer::SetCurrentPosition(DWORD) { return DSERR_INVALIDCALL; }
HRESULT PrimaryBuffer::Play(DWORD, DWORD, DWORD) { return DS_OK; }
HRESULT PrimaryBuffer::Stop() { return DS_OK; }

HRESULT PrimaryBuffer::GetDopplerFactor(D3DVALUE* factor) {
    if (!factor) return DSERR_INVALIDPARAM;
    *factor = core_->listener().doppler_factor;
    return DS_OK;
}

HRESULT PrimaryBuffer::GetRolloffFactor(D3DVALUE* factor) {
    if (!factor) return DSERR_INVALIDPARAM;
    *factor = core_->listener().rolloff_factor;
    return DS_OK;
}

HRESULT PrimaryBuffer::SetDopplerFactor(D3DVALUE factor, DWORD apply) {
    // Written as a negated range test, so a NaN factor is rejected as well.
    if (!(factor >= DS3D_MINDOPPLERFACTOR && factor <= DS3D_MAXDOPPLERFACTOR)) return DSERR_INVALIDPARAM;
    return core_->set_listener(apply, [factor](Listener& l) { l.doppler_factor = factor; });
}

HRESULT PrimaryBuffer::SetRolloffFactor(D3DVALUE factor, DWORD apply) {
    if (!(factor >= DS3D_MINROLLOFFFACTOR && factor <= DS3D_MAXROLLOFFFACTOR)) return DSERR_INVALIDPARAM;
    return core_->set_listener(apply, [factor](Listener& l) { l.rolloff_factor = factor; });
}

HRESULT PrimaryBuffer::SetOrientation(D3DVALUE front_x, D3DVALUE front_y, D3DVALUE front_z, D3DVALUE top_x,
                                      D3DVALUE top_y, D3DVALUE top_z, DWORD apply) {
    // Orientation vectors are stored as given, without normalizing.
    return core_->set_listener(apply, [=](Listener& l) {
        l.front = Vector{front_x, front_y, front_z};
        l.top = Vector{top_x, top_y, top_z};
    });
}

HRESULT PrimaryBuffer::SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) {
    return core_->set_listener(apply, [=](Listener& l) { l.position = Vector{x, y, z}; });
}

HRESULT PrimaryBuffer::SetVelocity(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) {
    return core_->set_listener(apply, [=](Listener& l) { l.velocity = Vector{x, y, z}; });
}

HRESULT PrimaryBuffer::CommitDeferredSettings() {
    core_->commit_deferred_settings();
    return DS_OK;
}

}  // namespace platform::dsound
