/*
 * Keeps the device's master volume and listener, holds deferred listener changes until a commit,
 * and pushes settings to the output inside one batch so they take effect together.
 */
#include "platform/dsound/device_core.h"

#include "platform/dsound/secondary_buffer.h"

namespace platform::dsound {

void DeviceCore::set_master_volume(LONG volume) {
    master_volume_ = volume;
    output_->set_master_gain(gain_from_volume(volume));
}

HRESULT DeviceCore::set_listener(DWORD apply, const std::function<void(Listener&)>& change) {
    if (apply != DS3D_IMMEDIATE && apply != DS3D_DEFERRED) return DSERR_INVALIDPARAM;
    // Every change also goes to the pending copy, so a later commit never undoes an immediate
    // setting made in between.
    change(pending_listener_);
    if (apply == DS3D_DEFERRED) {
        listener_deferred_ = true;
        return DS_OK;
    }
    Listener before = listener_;
    change(listener_);
    // Compared before and after, so buffers refresh their rolloff only when the factor actually
    // changed.
    bool rolloff_changed = before.rolloff_factor != listener_.rolloff_factor;
    output_->batch([&] {
        output_->set_listener(listener_);
        if (rolloff_changed) {
            for (SecondaryBuffer* buffer : buffers_) buffer->refresh_rolloff();
        }
    });
    return DS_OK;
}

void DeviceCore::commit_deferred_settings() {
    output_->batch([&] {
        bool rolloff_changed = false;
        if (listener_deferred_) {
            rolloff_changed = pending_listener_.rolloff_factor != listener_.rolloff_factor;
            listener_ = pending_listener_;
            listener_deferred_ = false;
            output_->set_listener(listener_);
        }
        // Buffers commit their own deferred settings even when no listener change was pending.
        for (SecondaryBuffer* buffer : buffers_) buffer->commit_deferred(rolloff_changed);
    });
}

}  // namespace platform::dsound
