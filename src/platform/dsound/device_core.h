#pragma once

// Internal to the DirectSound stand-in: what the device object, its primary
// buffer (master volume, listener) and its secondary buffers share. Each of
// them holds the core, so it outlives the last of them.

#include <functional>
#include <memory>
#include <set>

#include "platform/dsound/output.h"

namespace platform::dsound {

// A buffer description's size field must be at least this: the size of the
// description with a 32-bit format pointer, which the game fills in.
constexpr DWORD smallest_description_size = 36;

class SecondaryBuffer;

class DeviceCore {
public:
    explicit DeviceCore(std::unique_ptr<Output> output) : output_(std::move(output)) {}

    Output& output() { return *output_; }

    LONG master_volume() const { return master_volume_; }
    void set_master_volume(LONG volume);

    // The listener as DirectSound keeps it: a setting made with DS3D_DEFERRED
    // waits until CommitDeferredSettings, one made with DS3D_IMMEDIATE applies
    // at once (and only itself).
    const Listener& listener() const { return listener_; }
    HRESULT set_listener(DWORD apply, const std::function<void(Listener&)>& change);

    // Applies every deferred listener and buffer setting together.
    void commit_deferred_settings();

    void add_buffer(SecondaryBuffer* buffer) { buffers_.insert(buffer); }
    void remove_buffer(SecondaryBuffer* buffer) { buffers_.erase(buffer); }

private:
    std::unique_ptr<Output> output_;
    LONG master_volume_ = DSBVOLUME_MAX;
    Listener listener_;
    Listener pending_listener_;
    bool listener_deferred_ = false;
    std::set<SecondaryBuffer*> buffers_;
};

}  // namespace platform::dsound
