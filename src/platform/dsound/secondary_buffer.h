#pragma once

// Internal to the DirectSound stand-in: a secondary buffer, a block of PCM
// bytes with a play cursor, offering the buffer interfaces and, when created
// with 3-D control, the 3-D buffer interface on the same object.

#include <atomic>
#include <functional>
#include <memory>

#include "platform/dsound/device_core.h"

namespace platform::dsound {

class SecondaryBuffer final : public IDirectSoundBuffer8, public IDirectSound3DBuffer {
public:
    // Checks a description the way CreateSoundBuffer must; DS_OK when usable.
    static HRESULT check_description(const DSBUFFERDESC& description);
    // Null when the output has no room for another voice.
    static SecondaryBuffer* create(std::shared_ptr<DeviceCore> core, const DSBUFFERDESC& description);

    HRESULT QueryInterface(REFIID interface_id, void** out) override;
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override;

    HRESULT GetCaps(DSBCAPS* caps) override;
    HRESULT GetCurrentPosition(DWORD* play_cursor, DWORD* write_cursor) override;
    HRESULT GetFormat(WAVEFORMATEX* format, DWORD size, DWORD* size_written) override;
    HRESULT GetVolume(LONG* volume) override;
    HRESULT GetPan(LONG* pan) override;
    HRESULT GetFrequency(DWORD* frequency) override;
    HRESULT GetStatus(DWORD* status) override;
    HRESULT Lock(DWORD offset, DWORD bytes, void** part1, DWORD* bytes1, void** part2, DWORD* bytes2,
                 DWORD flags) override;
    HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) override;
    HRESULT SetCurrentPosition(DWORD position) override;
    HRESULT SetVolume(LONG volume) override;
    HRESULT SetPan(LONG pan) override;
    HRESULT SetFrequency(DWORD frequency) override;
    HRESULT Stop() override;
    HRESULT Unlock(void* part1, DWORD bytes1, void* part2, DWORD bytes2) override;

    HRESULT GetMaxDistance(D3DVALUE* distance) override;
    HRESULT GetMinDistance(D3DVALUE* distance) override;
    HRESULT GetMode(DWORD* mode) override;
    HRESULT SetMaxDistance(D3DVALUE distance, DWORD apply) override;
    HRESULT SetMinDistance(D3DVALUE distance, DWORD apply) override;
    HRESULT SetMode(DWORD mode, DWORD apply) override;
    HRESULT SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) override;
    HRESULT SetVelocity(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) override;

    // Takes over the deferred 3-D settings (CommitDeferredSettings); the
    // listener's roll-off factor applies to every positioned buffer.
    void commit_deferred(bool rolloff_changed);
    // Applies a new roll-off factor of the listener to the current settings.
    void refresh_rolloff();

private:
    SecondaryBuffer(std::shared_ptr<DeviceCore> core, const DSBUFFERDESC& description);
    ~SecondaryBuffer() override;

    bool has(DWORD control) const { return (flags_ & control) != 0; }
    HRESULT set_3d(DWORD apply, const std::function<void(Spatial&)>& change);

    std::shared_ptr<DeviceCore> core_;
    std::atomic<ULONG> references_{1};
    DWORD flags_;
    PcmBlock block_;
    std::unique_ptr<Voice> voice_;
    LONG volume_ = DSBVOLUME_MAX;
    LONG pan_ = DSBPAN_CENTER;
    DWORD frequency_;
    Spatial spatial_;
    Spatial pending_spatial_;
    bool spatial_deferred_ = false;
};

}  // namespace platform::dsound
