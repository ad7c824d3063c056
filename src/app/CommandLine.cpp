/*
 * Turns the raw argument string into a CommandLineAnswer: split_arguments breaks it into words,
 * read_command_line accepts a leading --edit with at most one stage name or any mix of --help, -h
 * and --version, and refuse builds the error answer for everything else. Help and version answers
 * carry their text with run_game false, while an empty line returns the default answer, which
 * starts the game.
 */
#include "app/CommandLine.h"

#include <vector>

#ifndef PINWHEEL_VERSION
// Used when the build passes no version, so version_number() then gives "unknown".
#define PINWHEEL_VERSION "unknown"
#endif

namespace pinwheel {

namespace {

// A double quote toggles quoting and is itself dropped, while spaces and tabs end a word only
// outside quotes; runs of blanks give no empty words, but a lone pair of quotes gives one.
// Example: --edit "my city" becomes the two words --edit and my city.
std::vector<std::string> split_arguments(const std::string& command_line) {
    std::vector<std::string> arguments;
    std::string current;
    bool in_argument = false;
    bool quoted = false;
    for (char c : command_line) {
        if (c == '"') {
            quoted = !quoted;
            in_argument = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (in_argument) arguments.push_back(current);
            current.clear();
            in_argument = false;
        } else {
            current += c;
            in_argument = true;
        }
    }
    if (in_argument) arguments.push_back(current);
    return arguments;
}

const char* help_text =
    "Usage: pinwheel [OPTION]\n"
    "A first-person 3-D action game: run, jump and climb across a city of blocks.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "      --edit [NAME]  open stage NAME (your own, or a copy of an installed\n"
    "                 one) in the stage editor; without NAME, a new stage\n"
    "\n"
    "Installed (its data folder ../share/pinwheel/ beside the program's folder,\n"
    "/usr/share/pinwheel/ for the package), the game reads its media from there\n"
    "wherever it is started, and keeps\n"
    "  settings  in $XDG_CONFIG_HOME/pinwheel/pinwheel.config (~/.config/pinwheel/)\n"
    "  progress  in $XDG_DATA_HOME/pinwheel/save/ (~/.local/share/pinwheel/save/)\n"
    "  logs      in $XDG_STATE_HOME/pinwheel/log/ (~/.local/state/pinwheel/log/)\n"
    "and lists your own extension stages from $XDG_DATA_HOME/pinwheel/stage_ext/.\n"
    "Only the program in its build folder reads media/ from the folder it is\n"
    "started in (the source folder) and keeps its settings (pinwheel.config),\n"
    "progress (save/) and logs (log/) there.\n"
    "\n"
    "Escape goes back a screen and quits from the title; F5 switches full screen.\n"
    "See pinwheel(6) for the controls and the settings.\n";

// Exit code 2, printed on standard error, and the game does not start.
CommandLineAnswer refuse(const std::string& why) {
    return {false, 2, "pinwheel: " + why + "\nTry 'pinwheel --help' for more information.\n", true, false, ""};
}

}  // namespace

std::string version_number() { return PINWHEEL_VERSION; }

std::string version_text() { return "pinwheel " + version_number(); }

CommandLineAnswer read_command_line(const std::string& command_line) {
    const std::vector<std::string> arguments = split_arguments(command_line);
    if (arguments.empty()) return {};
    bool wants_help = false;
    // --edit counts only as the first word; --edit "" leaves edit_stage empty, the new-stage case,
    // and --edit a b falls through and is refused in the loop below.
    if (arguments.front() == "--edit" && arguments.size() <= 2) {
        CommandLineAnswer answer;
        answer.edit = true;
        if (arguments.size() == 2) answer.edit_stage = arguments[1];
        if (!answer.edit_stage.empty() && answer.edit_stage.front() == '-') {
            return refuse("unexpected argument '" + answer.edit_stage + "' after --edit");
        }
        return answer;
    }
    for (const std::string& argument : arguments) {
        // The first offending word decides: --help --edit and --version stray are both refused,
        // even though a valid option came before.
        if (argument == "--edit") return refuse("--edit takes one stage name and no other option");
        if (argument == "--help" || argument == "-h") {
            wants_help = true;
        } else if (argument != "--version") {
            if (!argument.empty() && argument.front() == '-') return refuse("unknown option '" + argument + "'");
            return refuse("unexpected argument '" + argument + "'");
        }
    }
    // Help wins whenever it is asked for, so --version --help prints the help; repeated options
    // are accepted.
    if (wants_help) return {false, 0, help_text, false, false, ""};
    return {false, 0, version_text() + "\n", false, false, ""};
}

}  // namespace pinwheel
