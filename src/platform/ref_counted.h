#pragma once

// Reference counting for our COM-style interfaces: an object starts with one
// reference and deletes itself when the last one is released.

#include "platform/win32.h"

namespace platform {

template <typename Interface>
class RefCounted : public Interface {
public:
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

private:
    ULONG references_ = 1;
};

}  // namespace platform
