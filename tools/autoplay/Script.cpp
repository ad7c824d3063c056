/*
 * Turns the text of an autoplay script into a list of Command values, one for each line that holds
 * a command. parse_script cuts the text into lines, drops everything from '#' on, takes the first
 * word as the verb and hands the rest of the line to parse_line. parse_line picks the Command's
 * kind from the verb and fills the shared fields (a, b, c, down, text, file and the pad fields),
 * whose meaning depends on that kind. Every problem goes through bad_line as a std::runtime_error
 * naming the line, so parsing stops at the first bad line. load_script reads a whole file and
 * parses its bytes the same way.
 */
#include "Script.h"

#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/gamepad.h"
#include "platform/win32.h"

namespace autoplay {
namespace {

// Being [[noreturn]] lets it end functions that must return a value, as read_direction and
// button_key do, without a return after it.
[[noreturn]] void bad_line(int line, const std::string& why) {
    throw std::runtime_error("script line " + std::to_string(line) + ": " + why);
}

// std::stoi alone would take "12x" as 12, so the count of characters it used is compared with the
// word's length: "12x" uses 2 of 3 and is rejected.
int read_int(std::istringstream& words, int line, const char* what) {
    std::string word;
    if (!(words >> word)) bad_line(line, std::string("missing ") + what);
    try {
        size_t used = 0;
        int value = std::stoi(word, &used);
        if (used != word.size()) throw std::invalid_argument(word);
        return value;
    } catch (const std::exception&) {
        // Catches the invalid_argument thrown above as well as stoi's own invalid_argument and
        // out_of_range (say "99999999999"), and reports all of them as the same bad value.
        bad_line(line, std::string("bad ") + what + " \"" + word + "\"");
    }
}

std::string read_word(std::istringstream& words, int line, const char* what) {
    std::string word;
    if (!(words >> word)) bad_line(line, std::string("missing ") + what);
    return word;
}

// True means down; anything but the two words is an error.
bool read_direction(std::istringstream& words, int line) {
    std::string word = read_word(words, line, "down or up");
    if (word == "down") return true;
    if (word == "up") return false;
    bad_line(line, "expected down or up, not \"" + word + "\"");
}

// Mouse buttons map to the Windows virtual-key codes for them, so they can share the key command's
// handling.
int button_key(const std::string& name, int line) {
    if (name == "left") return VK_LBUTTON;
    if (name == "right") return VK_RBUTTON;
    if (name == "middle") return VK_MBUTTON;
    bad_line(line, "unknown button \"" + name + "\"");
}

// Three digits at most keeps the later std::stoi calls on such a word from overflowing; "0" and
// "007" still count as numbers.
bool is_number(const std::string& word) {
    return !word.empty() && word.size() <= 3 && word.find_first_not_of("0123456789") == std::string::npos;
}

// Going through unsigned char keeps std::tolower defined for bytes above 127.
std::string lower_case(std::string word) {
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word;
}

// A pad's button by the mapping data's name, or a joystick's by its number.
bool is_pad_button(const std::string& name) {
    // A number must lie from 1 to 32. Otherwise the name must equal one returned by
    // GamepadGetButtonName for 0 up to GAMEPAD_BUTTON_COUNT - 1. The match is exact, and parse_pad
    // lower-cases the name first.
    if (is_number(name)) return std::stoi(name) >= 1 && std::stoi(name) <= 32;
    for (DWORD button = 0; button < GAMEPAD_BUTTON_COUNT; ++button) {
        if (name == GamepadGetButtonName(button)) return true;
    }
    return false;
}

// The comparison is exact; parse_pad lower-cases the name before calling this.
bool is_pad_axis(const std::string& name) {
    for (const char* axis : {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger", "x", "y", "z"}) {
        if (name == axis) return true;
    }
    return false;
}

// pad [N] attach [standard|playstation|joystick] [rumble] | detach | button NAME down|up | press NAME | axis NAME VALUE
void parse_pad(Command& command, std::istringstream& words, int line) {
    command.kind = Command::Kind::pad;
    std::string action = read_word(words, line, "pad action");
    // A leading number picks the pad. Without one, pad stays 0, meaning the last one plugged in. A
    // "0" is caught just below.
    if (is_number(action)) {
        command.pad = std::stoi(action);
        if (command.pad < 1) bad_line(line, "pads are numbered from 1");
        action = read_word(words, line, "pad action");
    }
    if (action == "attach") {
        // An attached pad is given its number, so attach takes none.
        if (command.pad) bad_line(line, "a pad plugged in gets the next number");
        command.pad_action = Command::PadAction::attach;
        command.pad_kind = "standard";
        std::string word;
        // The words after attach may come in any order and may repeat: the last kind given wins,
        // and rumble only sets its flag.
        while (words >> word) {
            if (word == "standard" || word == "playstation" || word == "joystick") {
                command.pad_kind = word;
            } else if (word == "rumble") {
                command.rumble = true;
            } else {
                bad_line(line, "expected standard, playstation, joystick or rumble, not \"" + word + "\"");
            }
        }
    } else if (action == "detach") {
        command.pad_action = Command::PadAction::detach;
    } else if (action == "button" || action == "press") {
        command.pad_action = action == "button" ? Command::PadAction::button : Command::PadAction::press;
        command.name = lower_case(read_word(words, line, "pad button"));
        if (!is_pad_button(command.name)) bad_line(line, "unknown pad button \"" + command.name + "\"");
        // press needs only the name; button also takes down or up.
        if (action == "button") command.down = read_direction(words, line);
    } else if (action == "axis") {
        command.pad_action = Command::PadAction::axis;
        command.name = lower_case(read_word(words, line, "pad axis"));
        if (!is_pad_axis(command.name)) bad_line(line, "unknown pad axis \"" + command.name + "\"");
        command.a = read_int(words, line, "axis value");
        // The range of a signed 16-bit value.
        if (command.a < -32768 || command.a > 32767) bad_line(line, "axis values run from -32768 to 32767");
    } else {
        bad_line(line, "expected attach, detach, button, press or axis, not \"" + action + "\"");
    }
}

// As in read_int, the whole word must be used: "1.5" passes, while "1.5m" fails, as does a value
// out of float's range.
bool is_real_number(const std::string& word) {
    try {
        size_t used = 0;
        std::stof(word, &used);
        return used == word.size();
    } catch (const std::exception&) {
        return false;
    }
}

// Takes every word left on the line and looks WHAT up in edit_lines. The number of values must lie
// from fewest to most, and each value from index numbers_from on must be a real number. Example:
// "edit item crate 1 2 3" has 4 values, inside item's 4 to 5. Values 1 to 3 are checked as
// numbers, while "crate" at index 0 is not.
void parse_edit(Command& command, std::istringstream& words, int line) {
    command.kind = Command::Kind::edit;
    command.text = read_word(words, line, "what to edit");
    for (std::string word; words >> word;) command.words.push_back(word);
    for (const EditLine& known : edit_lines()) {
        if (command.text != known.what) continue;
        const int count = static_cast<int>(command.words.size());
        if (count < known.fewest || count > known.most) {
            // Reads as "takes 4 to 5 values", or "takes 3 values" when fewest equals most.
            bad_line(line, "edit " + command.text + " takes " + std::to_string(known.fewest) +
                               (known.most > known.fewest ? " to " + std::to_string(known.most) : "") + " values");
        }
        for (int i = known.numbers_from; i < count; ++i) {
            if (!is_real_number(command.words[i])) bad_line(line, "bad number \"" + command.words[i] + "\"");
        }
        // Every word has been taken, so the check for extra words in parse_line never fires for
        // edit.
        return;
    }
    bad_line(line, "unknown edit \"" + command.text + "\"");
}

// Only the fields the kind uses are set; the rest keep their defaults. Each branch takes its own
// words, and the check at the end rejects any that are left.
Command parse_line(const std::string& verb, std::istringstream& words, int line) {
    Command command;
    command.line = line;
    if (verb == "frames") {
        command.kind = Command::Kind::frames;
        command.a = read_int(words, line, "frame count");
        if (command.a < 0) bad_line(line, "negative frame count");
    } else if (verb == "measure") {
        command.kind = Command::Kind::measure;
        command.a = read_int(words, line, "frame count");
        if (command.a < 1) bad_line(line, "measure needs at least one frame");
        // When no word follows, file stays empty, so no per-frame file is written.
        words >> command.file;  // optional: where each frame's figures go
    } else if (verb == "key") {
        command.kind = Command::Kind::key;
        std::string name = read_word(words, line, "key name");
        command.virtual_key = virtual_key_from_name(name);
        // virtual_key_from_name returns 0 for a name it does not know.
        if (!command.virtual_key) bad_line(line, "unknown key \"" + name + "\"");
        command.down = read_direction(words, line);
    } else if (verb == "button") {
        command.kind = Command::Kind::key;
        command.virtual_key = button_key(read_word(words, line, "button"), line);
        command.down = read_direction(words, line);
    } else if (verb == "click") {
        command.kind = Command::Kind::click;
        std::string name = read_word(words, line, "button");
        // middle is turned away here, since button_key would accept it.
        if (name == "middle") bad_line(line, "click takes left or right");
        command.virtual_key = button_key(name, line);
    } else if (verb == "move" || verb == "cursor") {
        command.kind = verb == "move" ? Command::Kind::move : Command::Kind::cursor;
        command.a = read_int(words, line, "x");
        command.b = read_int(words, line, "y");
        // cursor X Y FRAMES: the pointer glides there as a hand moves a mouse.
        if (verb == "cursor" && !(words >> std::ws).eof()) {
            command.c = read_int(words, line, "frame count");
            if (command.c < 0) bad_line(line, "negative frame count");
        }
    } else if (verb == "wheel") {
        command.kind = Command::Kind::wheel;
        command.a = read_int(words, line, "notches");
    } else if (verb == "focus") {
        command.kind = Command::Kind::focus;
        std::string word = read_word(words, line, "lost or gained");
        if (word != "lost" && word != "gained") bad_line(line, "expected lost or gained, not \"" + word + "\"");
        command.down = word == "gained";
    } else if (verb == "shot") {
        command.kind = Command::Kind::shot;
        command.text = read_word(words, line, "file name");
    } else if (verb == "expect" || verb == "until") {
        const std::string expected = verb == "until" ? "\"scene\" or \"goal\"" : "\"scene\" or \"file\"";
        std::string what = read_word(words, line, expected.c_str());
        if (verb == "expect" && what == "file") {
            // The rest of the line, spaces and all, is the text to find.
            command.kind = Command::Kind::expect_file;
            command.file = read_word(words, line, "file name");
            // Leading whitespace is skipped by std::ws, and trailing whitespace is trimmed, a
            // carriage return from a CRLF line included. Nothing is left after getline, so
            // returning early skips no extra words.
            std::getline(words >> std::ws, command.text);
            while (!command.text.empty() && std::isspace(static_cast<unsigned char>(command.text.back()))) {
                command.text.pop_back();
            }
            if (command.text.empty()) bad_line(line, "missing the text to find in " + command.file);
            return command;
        }
        // Only until takes goal, with no name after it; "expect goal" falls through to the error
        // below.
        if (verb == "until" && what == "goal") {
            command.kind = Command::Kind::until_goal;
        } else if (what == "scene") {
            command.kind = verb == "expect" ? Command::Kind::expect_scene : Command::Kind::until_scene;
            command.text = read_word(words, line, "scene name");
        } else {
            bad_line(line, verb + " takes " + expected + ", not \"" + what + "\"");
        }
        // Both until forms then need a frame limit; expect takes none.
        if (verb == "until") {
            command.a = read_int(words, line, "frame limit");
            if (command.a < 0) bad_line(line, "negative frame limit");
        }
    } else if (verb == "play") {
        command.kind = Command::Kind::play;
        words >> command.text;  // no name: the random city
    } else if (verb == "city-drawing") {
        command.kind = Command::Kind::city_drawing;
        std::string how = read_word(words, line, "pieces or batches");
        if (how != "pieces" && how != "batches") bad_line(line, "expected pieces or batches, not \"" + how + "\"");
        command.down = how == "pieces";
    } else if (verb == "ghost") {
        command.kind = Command::Kind::ghost;
        std::string how = read_word(words, line, "on or off");
        if (how != "on" && how != "off") bad_line(line, "expected on or off, not \"" + how + "\"");
        command.down = how == "on";
    } else if (verb == "display") {
        command.kind = Command::Kind::display;
        std::string rate = read_word(words, line, "refresh rate or none");
        if (rate == "none") {
            command.a = 0;
        } else {
            // The word is already read, so it is read again from its own stream to reuse
            // read_int's whole-word check.
            std::istringstream number(rate);
            command.a = read_int(number, line, "refresh rate");
            if (command.a < 1 || command.a > 1000) bad_line(line, "refresh rate out of 1 … 1000");
        }
    } else if (verb == "vsync") {
        command.kind = Command::Kind::vsync;
        std::string how = read_word(words, line, "on or off");
        if (how != "on" && how != "off") bad_line(line, "expected on or off, not \"" + how + "\"");
        command.down = how == "on";
    } else if (verb == "frame-rate-cap") {
        command.kind = Command::Kind::frame_rate_cap;
        std::string cap = read_word(words, line, "off, 30, 60 or display");
        // 1 stands for following the display's rate and 0 for no cap.
        if (cap == "off") command.a = 0;
        else if (cap == "30") command.a = 30;
        else if (cap == "60") command.a = 60;
        else if (cap == "display") command.a = 1;
        else bad_line(line, "expected off, 30, 60 or display, not \"" + cap + "\"");
    } else if (verb == "render-scale") {
        command.kind = Command::Kind::render_scale;
        std::string scale = read_word(words, line, "auto, 100, 75 or 50");
        // 0 stands for auto; the other values are percentages.
        if (scale == "auto") command.a = 0;
        else if (scale == "100") command.a = 100;
        else if (scale == "75") command.a = 75;
        else if (scale == "50") command.a = 50;
        else bad_line(line, "expected auto, 100, 75 or 50, not \"" + scale + "\"");
    } else if (verb == "work-time") {
        command.kind = Command::Kind::work_time;
        std::string how = read_word(words, line, "real or virtual");
        if (how != "real" && how != "virtual") bad_line(line, "expected real or virtual, not \"" + how + "\"");
        command.down = how == "real";
    } else if (verb == "replay" || verb == "report" || verb == "report-pointer") {
        command.kind = verb == "replay"   ? Command::Kind::replay
                       : verb == "report" ? Command::Kind::report
                                          : Command::Kind::report_pointer;
        command.text = read_word(words, line, "file name");
    } else if (verb == "seed") {
        command.kind = Command::Kind::seed;
        command.a = read_int(words, line, "seed");
        if (command.a < 0) bad_line(line, "negative seed");
    } else if (verb == "pad") {
        parse_pad(command, words, line);
    } else if (verb == "editor") {
        command.kind = Command::Kind::editor;
        words >> command.text;  // no name: a new stage
    } else if (verb == "edit") {
        parse_edit(command, words, line);
    } else if (verb == "quit") {
        command.kind = Command::Kind::quit;
    } else {
        bad_line(line, "unknown command \"" + verb + "\"");
    }
    std::string extra;
    // Rejects any word a branch left behind, such as "quit now" or "frames 10 20".
    if (words >> extra) bad_line(line, "unexpected \"" + extra + "\"");
    return command;
}

}  // namespace

// Built once on the first call and kept for the life of the process. For "sky" (1, 2, 2),
// numbers_from equals most, so no value is ever checked as a number. For "place" (4, 4, 1), the
// piece comes first and the other three values must be numbers.
const std::vector<EditLine>& edit_lines() {
    static const std::vector<EditLine> lines = {
        {"place", 4, 4, 1},   // PIECE X Z TURN
        {"item", 4, 5, 1},    // KIND X Y Z [HEADING]
        {"start", 3, 4, 0},   // X Y Z [PITCH]
        {"goal", 3, 3, 0},    // X Y Z
        {"pick", 2, 2, 0},    // X Z
        {"move", 4, 4, 0},    // X Z TO-X TO-Z
        {"turn", 3, 3, 0},    // X Z TURN
        {"colour", 5, 5, 0},  // X Z R G B
        {"sky", 1, 2, 2},     // NAME [EXTENSION] ("none")
        {"music", 1, 1, 1},   // NAME
        {"ambient", 3, 3, 0}, // R G B
        {"select", 4, 4, 0},  // X1 Z1 X2 Z2
        {"copy", 0, 0, 0},
        {"paste", 2, 2, 0},   // X Z
        {"lens", 1, 1, 1},    // NAME ("none")
        {"undo", 0, 1, 0},    // [TIMES]
        {"redo", 0, 1, 0},    // [TIMES]
        {"test", 0, 1, 1},    // ["cursor"]
        {"save", 0, 1, 1},    // [NAME]
        {"camera", 5, 5, 0},  // X Y Z YAW PITCH
        {"tool", 1, 2, 1},    // NAME [TURN]
        {"help", 1, 1, 1},    // on|off
    };
    return lines;
}

int virtual_key_from_name(const std::string& name) {
    // A single upper-case letter or digit is its own code, as Windows virtual keys use those
    // character codes. Names are matched by case, so "a" is unknown.
    if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9'))) {
        return name[0];
    }
    if (name == "ESCAPE") return VK_ESCAPE;
    if (name == "SPACE") return VK_SPACE;
    if (name == "ENTER") return VK_RETURN;
    if (name == "UP") return VK_UP;
    if (name == "DOWN") return VK_DOWN;
    if (name == "LEFT") return VK_LEFT;
    if (name == "RIGHT") return VK_RIGHT;
    // F followed by 1 to 24 written without a leading zero: "F01" fails the name[1] test and "F1x"
    // the used count. Example: "F12" gives n 12 and so VK_F1 + 11, since the F-key codes run on
    // one after another.
    if (name.size() >= 2 && name[0] == 'F') {
        try {
            size_t used = 0;
            int n = std::stoi(name.substr(1), &used);
            if (used == name.size() - 1 && n >= 1 && n <= 24 && name[1] != '0') return VK_F1 + n - 1;
        } catch (const std::exception&) {
        }
    }
    // 0 is the value callers test for an unknown name.
    return 0;
}

std::vector<Command> parse_script(const std::string& text) {
    std::vector<Command> commands;
    std::istringstream lines(text);
    std::string raw;
    int line = 0;
    bool frames_passed = false;
    while (std::getline(lines, raw)) {
        // Every line is counted, blank lines and comment lines too, so errors name the line as it
        // stands in the file.
        ++line;
        size_t hash = raw.find('#');
        // A '#' anywhere starts a comment, even inside the text of an expect file line.
        if (hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::string verb;
        if (!(words >> verb)) continue;
        commands.push_back(parse_line(verb, words, line));
        // Only these five kinds set frames_passed; any display line after the first of them is
        // rejected, while lines such as key or move leave the flag alone.
        switch (commands.back().kind) {
        case Command::Kind::display:
            if (frames_passed) bad_line(line, "display comes before the first line that lets frames pass");
            break;
        case Command::Kind::frames:
        case Command::Kind::measure:
        case Command::Kind::click:
        case Command::Kind::until_scene:
        case Command::Kind::until_goal:
            frames_passed = true;
            break;
        default:
            break;
        }
    }
    return commands;
}

std::vector<Command> load_script(const std::string& path) {
    // Opened in binary mode, so the bytes go to parse_script unchanged; carriage returns are then
    // skipped as whitespace or trimmed by the expect file branch.
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read script \"" + path + "\"");
    std::ostringstream text;
    text << file.rdbuf();
    return parse_script(text.str());
}

}  // namespace autoplay
