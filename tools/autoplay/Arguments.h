#pragma once

// pinwheel-autoplay's command line: one script to run, or --help and
// --version, which answer on standard output and exit as the game's do;
// anything else is refused on standard error as a bad script is.

#include <string>
#include <vector>

namespace autoplay {

struct ArgumentsAnswer {
    std::string script;     // the script to run; "" when the harness answers and exits
    int exit_code = 0;
    std::string text;       // what to print when no script runs
    bool is_error = false;  // print on standard error rather than standard output
};

// `arguments` are those after the program name.
ArgumentsAnswer read_arguments(const std::vector<std::string>& arguments);

}  // namespace autoplay
