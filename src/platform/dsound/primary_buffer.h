/*
 * Declares the primary buffer as one object that answers both the DirectSound buffer interface and
 * the 3-D listener interface. It shares the DeviceCore with the device and its other buffers
 * through a shared pointer. The creation flags kept in flags_ decide, through has(), which
 * optional controls it accepts. Lifetime follows COM reference counting on an atomic count.
 */
#pragma once

// Internal to the DirectSound stand-in: the primary buffer. Its volume is the
// master volume of every sound, and with 3-D control it offers the listener.
// The game never writes to it; its format stays the output's.

#include <atomic>
#include <memory>

#include "platform/dsound/device_core.h"

namespace platform::dsound {

class PrimaryBuffer final : public IDirectSoundBuffer, public IDirectSound3DListener {
public:
    // The core is moved in, so this buffer becomes one of its shared owners and the core lives at
    // least as long as the buffer.
    PrimaryBuffer(std::shared_ptr<DeviceCore> core, DWORD flags) : core_(std::move(core)), flags_(flags) {}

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

    HRESULT GetDopplerFactor(D3DVALUE* factor) override;
    HRESULT GetRolloffFactor(D3DVALUE* factor) override;
    HRESULT SetDopplerFactor(D3DVALUE factor, DWORD apply) override;
    HRESULT SetOrientation(D3DVALUE front_x, D3DVALUE front_y, D3DVALUE front_z, D3DVALUE top_x, D3DVALUE top_y,
                           D3DVALUE top_z, DWORD apply) override;
    HRESULT SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) override;
    HRESULT SetRolloffFactor(D3DVALUE factor, DWORD apply) override;
    HRESULT SetVelocity(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) override;
    HRESULT CommitDeferredSettings() override;

private:
    // Private, so code outside the class can neither delete the object nor keep one on the stack.
    ~PrimaryBuffer() override = default;
    // True when any bit of control is among the creation flags given to the constructor.
    bool has(DWORD control) const { return (flags_ & control) != 0; }

    std::shared_ptr<DeviceCore> core_;
    DWORD flags_;
    // Starts at 1, so the object comes into being already owned by its creator.
    std::atomic<ULONG> references_{1};
};

}  // namespace platform::dsound
