#pragma once

// The game's command-line options: --help and --version answer and exit;
// --edit [NAME] starts in the stage editor; anything else is refused. Without arguments the game starts.

#include <string>

namespace pinwheel {

struct CommandLineAnswer {
    bool run_game = true;
    int exit_code = 0;
    std::string text;      // what to print when the game does not run
    bool is_error = false;  // print on standard error rather than standard output
    // --edit [NAME]: the game starts in the stage editor, on stage NAME (a
    // new stage without one).
    bool edit = false;
    std::string edit_stage;
};

// `command_line` is the arguments after the program name, separated by
// blanks; double quotes keep blanks inside one argument.
CommandLineAnswer read_command_line(const std::string& command_line);

// "1.0.0".
std::string version_number();

// "pinwheel 1.0.0".
std::string version_text();

}  // namespace pinwheel
