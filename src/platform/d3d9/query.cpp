// The event query: a fence in the GL command stream, signalled once the
// driver has carried out everything sent before it (a software renderer's
// rasterising included).

#include "platform/d3d9/internal.h"

namespace platform::d3d9 {
namespace {

// Holds at most one GL fence; Issue replaces it and GetData only polls it, never blocking.
class EventQuery final : public RefCounted<IDirect3DQuery9> {
public:
    explicit EventQuery(Device* device) : device_(device) {}
    ~EventQuery() override { forget(); }

    D3DQUERYTYPE GetType() override { return D3DQUERYTYPE_EVENT; }
    DWORD GetDataSize() override { return sizeof(BOOL); }

    HRESULT Issue(DWORD flags) override {
        // Only the end of an event can be issued; a call without D3DISSUE_END is refused.
        if (!(flags & D3DISSUE_END)) return D3DERR_INVALIDCALL;
        // Reissuing drops the earlier fence, so only the newest point in the stream is tracked.
        forget();
        device_->make_current();
        fence_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        return fence_ ? D3D_OK : D3DERR_DRIVERINTERNALERROR;
    }

    HRESULT GetData(void* data, DWORD size, DWORD flags) override {
        // Never issued: nothing is outstanding.
        bool done = true;
        if (fence_) {
            device_->make_current();
            const GLenum state =
                glClientWaitSync(fence_, (flags & D3DGETDATA_FLUSH) ? GL_SYNC_FLUSH_COMMANDS_BIT : 0, 0);
            if (state == GL_WAIT_FAILED) return D3DERR_DEVICELOST;
            done = state == GL_ALREADY_SIGNALED || state == GL_CONDITION_SATISFIED;
        }
        // S_FALSE means the fence is still pending.
        if (!done) return S_FALSE;
        // The result is written only if the caller's buffer can hold a BOOL.
        if (data && size >= sizeof(BOOL)) *static_cast<BOOL*>(data) = TRUE;
        return S_OK;
    }

private:
    void forget() {
        if (!fence_) return;
        device_->make_current();
        glDeleteSync(fence_);
        fence_ = nullptr;
    }

    Device* device_;
    GLsync fence_ = nullptr;
};

}  // namespace

HRESULT Device::CreateQuery(D3DQUERYTYPE type, IDirect3DQuery9** query) {
    if (type != D3DQUERYTYPE_EVENT) return D3DERR_NOTAVAILABLE;
    // A null out pointer still gets D3D_OK and creates nothing.
    if (query) *query = new EventQuery(this);
    return D3D_OK;
}

}  // namespace platform::d3d9
