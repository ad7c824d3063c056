// The process entry point: hands over to the game's WinMain.

#include "platform/close_signals.h"
#include "platform/win32.h"

namespace {
// Any non-null value identifies the program's own module.
HINSTANCE__* const program_instance = reinterpret_cast<HINSTANCE__*>(static_cast<std::uintptr_t>(0x400000));
}

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;  // the command line is ignored
    platform::close_window_on_signals();
    return WinMain(program_instance, nullptr, const_cast<char*>(""), SW_SHOWDEFAULT);
}
