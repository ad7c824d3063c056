// The process entry point: hands the command line over to the game's WinMain.

#include <string>

#include "platform/close_signals.h"
#include "platform/win32.h"

namespace {
// Any non-null value identifies the program's own module.
HINSTANCE__* const program_instance = reinterpret_cast<HINSTANCE__*>(static_cast<std::uintptr_t>(0x400000));

// The arguments after the program name as one line, as WinMain receives it:
// an argument holding blanks (or nothing) is put in double quotes.
std::string command_line_of(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (!line.empty()) line += ' ';
        if (argument.empty() || argument.find_first_of(" \t") != std::string::npos) argument = '"' + argument + '"';
        line += argument;
    }
    return line;
}
}  // namespace

int main(int argc, char** argv) {
    std::string command_line = command_line_of(argc, argv);
    platform::close_window_on_signals();
    return WinMain(program_instance, nullptr, command_line.data(), SW_SHOWDEFAULT);
}
