// pinwheel-autoplay: runs the real game on a virtual clock (every frame
// exactly 15 ms, nothing really waits), fed by a script.
// Exit codes: 0 the script ran out or the game ended normally, 1 an
// expectation failed, 2 the game reported a failure, 3 the script or the
// command line is bad. --help and --version answer as the game's do.

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "Arguments.h"
#include "Driver.h"
#include "Script.h"
#include "platform/autoplay.h"
#include "platform/close_signals.h"
#include "platform/win32.h"

int main(int argc, char** argv) {
    const autoplay::ArgumentsAnswer answer = autoplay::read_arguments(std::vector<std::string>(argv + 1, argv + argc));
    if (answer.script.empty()) {
        std::fputs(answer.text.c_str(), answer.is_error ? stderr : stdout);
        return answer.exit_code;
    }
    std::vector<autoplay::Command> commands;
    try {
        commands = autoplay::load_script(answer.script);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "autoplay: %s\n", error.what());
        return 3;
    }

    // The display the game finds when it starts.
    for (const autoplay::Command& command : commands) {
        if (command.kind == autoplay::Command::Kind::display) platform::autoplay::set_display_refresh_rate(command.a);
    }
    static autoplay::Driver driver(std::move(commands));
    platform::autoplay::enable(&driver);
    platform::close_window_on_signals();

    static HINSTANCE__* const instance = reinterpret_cast<HINSTANCE__*>(static_cast<std::uintptr_t>(0x400000));
    int result = WinMain(instance, nullptr, const_cast<char*>(""), SW_SHOWDEFAULT);
    if (!driver.failure().empty()) {
        std::fprintf(stderr, "autoplay: %s\n", driver.failure().c_str());
        return 1;
    }
    if (result != 0) {
        std::fprintf(stderr, "autoplay: the game reported a failure (exit code %d)\n", result);
        return 2;
    }
    return 0;
}
