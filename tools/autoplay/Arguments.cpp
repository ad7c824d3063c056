/*
 * Turns the arguments after the program name into an answer: a script to run, or text to print
 * with an exit status. The arguments are scanned in one pass, and the first unknown option, empty
 * argument or second script is refused at once. Help is answered before version, and either one
 * means no script runs.
 */
#include "Arguments.h"

#include "app/CommandLine.h"

namespace autoplay {

namespace {

// The exit status of a bad script, which a bad command line shares.
constexpr int refused = 3;

const char* help_text =
    "Usage: pinwheel-autoplay SCRIPT\n"
    "  or:  pinwheel-autoplay [OPTION]\n"
    "Runs pinwheel, fed by the inputs of SCRIPT, on a virtual clock: every frame\n"
    "is exactly 15 ms and nothing really waits. It plays silently and can save\n"
    "pictures of what the game shows: a tool for the game's authors and testers.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "\n"
    "It keeps its files as pinwheel does. Installed, it plays the installed game\n"
    "wherever it is started, with your own settings, progress (a stage a script\n"
    "clears counts in it) and logs; the program in its build folder plays the\n"
    "media/ of the folder it is started in and keeps its files there. Files a\n"
    "script names are relative to the folder it was started in.\n"
    "\n"
    "Exit status: 0 when the script ran to its end or the game ended normally,\n"
    "1 when an expectation failed, 2 when the game reported a failure, 3 for a\n"
    "bad script or command line.\n"
    "See pinwheel-autoplay(6) for the script's commands.\n";

// Builds an error answer with no script, the shared exit status, and a pointer to --help, printed
// on standard error.
ArgumentsAnswer refuse(const std::string& why) {
    return {"", refused, "pinwheel-autoplay: " + why + "\nTry 'pinwheel-autoplay --help' for more information.\n",
            true};
}

}  // namespace

ArgumentsAnswer read_arguments(const std::vector<std::string>& arguments) {
    bool wants_help = false;
    bool wants_version = false;
    std::string script;
    // A refusal ends the scan even after --help, so "-h a b" is refused at "b".
    for (const std::string& argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            wants_help = true;
        } else if (argument == "--version") {
            wants_version = true;
        } else if (!argument.empty() && argument.front() == '-') {
            return refuse("unknown option '" + argument + "'");
        } else if (!script.empty() || argument.empty()) {
            return refuse("unexpected argument '" + argument + "'");
        } else {
            script = argument;
        }
    }
    // "--version --help" prints the help, and "x --help" prints it without running x.
    if (wants_help) return {"", 0, help_text, false};
    if (wants_version) return {"", 0, "pinwheel-autoplay " + pinwheel::version_number() + "\n", false};
    if (script.empty()) return refuse("no script given");
    return {script, 0, "", false};
}

}  // namespace autoplay
