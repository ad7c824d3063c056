/*
 * Turns a Replay into line-based text and back, and loads and saves it as a file. replay_to_text
 * writes the format line and then one keyed line per field, using float_text and button_field so
 * that values read back exactly and whatever the locale. replay_from_text splits each line into
 * words, requires the format line first, and passes every later line to read_line, which parses
 * values through a Values cursor that throws Damage on a missing, malformed or extra word. The
 * reader catches Damage in one place, prefixing the line number for faults of a single line but
 * not for the whole-file checks made after the last line. load_replay_file bounds and reads the
 * bytes before parsing, and stage_digest fingerprints a stage file's bytes for the "stage-file"
 * line.
 */
#include "replay/Replay.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/FileWriteReport.h"
#include "platform/file.h"
#include "stages/StageListing.h"

namespace pinwheel {

namespace {

// Shortest text that reads back as the same float, whatever the locale.
std::string float_text(float value) {
    char text[32];
    // to_chars does not null-terminate, so the string is built from the range up to result.ptr.
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

constexpr const char* format_line = "pinwheel-replay 1";
constexpr const char* button_letters = "<>^vABXYLR";
// A replay file bigger than this is not a replay of this game.
constexpr std::streamoff max_file_size = 64 * 1024 * 1024;

std::string button_field(std::uint16_t buttons) {
    // The field starts as all dots and each set bit i puts letter i in its place: left plus A
    // (bits 0 and 4) gives "<...A.....".
    std::string field(replay_button::count, '.');
    for (int i = 0; i < replay_button::count; ++i) {
        if (buttons & (1u << i)) field[i] = button_letters[i];
    }
    return field;
}

// Why a line is unusable; caught by the reader, which adds the line number.
struct Damage {
    std::string what;
};

// The values of one line after its key.
class Values {
public:
    // Only references are held, so a Values must not outlive the tokens and key it reads; next_
    // starts at 1 to step past the key.
    Values(const std::vector<std::string>& tokens, const std::string& key) : tokens_(tokens), key_(key) {}

    const std::string& word(const char* what) {
        // Running out of words names the value that was expected, such as "\"goal\" lacks its z".
        if (next_ >= tokens_.size()) throw Damage{"\"" + key_ + "\" lacks its " + what};
        return tokens_[next_++];
    }
    template <typename T>
    T integer(const char* what, T low, T high) {
        const std::string& text = word(what);
        T value{};
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // Trailing characters ("12x"), values too big for T and values outside [low, high] are all
        // refused; an input count of "0" fails because its low is 1.
        if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
            throw Damage{"\"" + key_ + "\" has a bad " + what + " \"" + text + "\""};
        }
        return value;
    }
    float real(const char* what) {
        const std::string& text = word(what);
        float value = 0.0f;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // from_chars accepts "inf" and "nan", so isfinite is what keeps them out.
        if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
            throw Damage{"\"" + key_ + "\" has a bad " + what + " \"" + text + "\""};
        }
        return value;
    }
    vector3 position() {
        const float x = real("x");
        const float y = real("y");
        const float z = real("z");
        return vector3(x, y, z);
    }
    std::uint16_t buttons() {
        const std::string& text = word("buttons");
        // The field must be exactly count characters, each either its own letter or '.': "A" in
        // the first place, which belongs to '<', is damage.
        if (text.size() != static_cast<size_t>(replay_button::count)) {
            throw Damage{"\"" + key_ + "\" has a bad button field \"" + text + "\""};
        }
        std::uint16_t buttons = 0;
        for (int i = 0; i < replay_button::count; ++i) {
            if (text[i] == button_letters[i]) buttons |= static_cast<std::uint16_t>(1u << i);
            else if (text[i] != '.') throw Damage{"\"" + key_ + "\" has a bad button field \"" + text + "\""};
        }
        return buttons;
    }
    // Words past the values are a sign of a line that means something else.
    void end() {
        if (next_ < tokens_.size()) throw Damage{"\"" + key_ + "\" has more values than it should"};
    }

private:
    const std::vector<std::string>& tokens_;
    const std::string& key_;
    size_t next_ = 1;
};

bool is_stage_name(const std::string& name) {
    // A name holding '/', '\\' or ':', or one that is "." or "..", is refused; an empty name
    // passes, which is how the random city gets through.
    return name.find_first_of("/\\:") == std::string::npos && name != "." && name != "..";
}

void read_line(Replay& replay, const std::vector<std::string>& tokens, bool& has_goal, bool& has_time,
               long long& frames) {
    const std::string& key = tokens[0];
    Values values(tokens, key);
    if (key == "stage") {
        // No name: the random city.
        replay.stage_name = tokens.size() > 1 ? values.word("name") : std::string();
        if (!is_stage_name(replay.stage_name)) throw Damage{"the stage name \"" + replay.stage_name + "\" is not a file name"};
    } else if (key == "folder") {
        replay.stage_folder = values.word("folder");
        if (replay.stage_folder != "stage" && replay.stage_folder != "stage_ext") {
            throw Damage{"the folder \"" + replay.stage_folder + "\" is neither stage nor stage_ext"};
        }
    } else if (key == "stage-file") {
        replay.stage_digest = values.word("digest");
    } else if (key == "seed") {
        replay.seed = values.integer<std::uint32_t>("seed", 0, UINT32_MAX);
    } else if (key == "gravity") {
        replay.gravity = values.real("gravity");
    } else if (key == "held") {
        replay.held_before = values.buttons();
    } else if (key == "input") {
        ReplayRun run;
        // frames is a long long summed over every run, so many long runs cannot overflow before
        // the total is compared against max_replay_frames.
        run.count = values.integer<int>("count", 1, max_replay_frames);
        run.frame.buttons = values.buttons();
        run.frame.mouse_dx = values.real("mouse x");
        run.frame.mouse_dy = values.real("mouse y");
        run.frame.mouse_wheel = values.integer<int>("wheel", -1000000, 1000000);
        frames += run.count;
        if (frames > max_replay_frames) throw Damage{"the run is longer than a replay may be"};
        replay.input.push_back(run);
    } else if (key == "check") {
        ReplayCheckpoint checkpoint;
        checkpoint.frame = values.integer<int>("frame", 1, max_replay_frames);
        checkpoint.position = values.position();
        // Check frames must rise strictly: a second check on the same frame is damage.
        if (!replay.checkpoints.empty() && checkpoint.frame <= replay.checkpoints.back().frame) {
            throw Damage{"the checks are out of order"};
        }
        replay.checkpoints.push_back(checkpoint);
    } else if (key == "goal") {
        replay.goal_frame = values.integer<int>("frame", 1, max_replay_frames);
        replay.goal_position = values.position();
        has_goal = true;
    } else if (key == "time") {
        replay.time = values.integer<int>("time", 0, max_replay_frames);
        has_time = true;
    } else {
        // Returning here skips end(), so an unknown line may carry any number of words.
        return;  // a line of a later version of the format, or a note: passed over
    }
    values.end();
}

}  // namespace

std::string position_text(const vector3& p) {
    return float_text(p.x) + " " + float_text(p.y) + " " + float_text(p.z);
}

std::string Replay::stage_file_path() const {
    if (is_random_city()) return std::string();
    return stage_file_in(stage_folder, stage_name);
}

std::string replay_to_text(const Replay& replay) {
    std::ostringstream text;
    text << format_line << "\n";
    // The random city gets a bare "stage" line and no folder or stage-file line, which the reader
    // allows only when the name is empty.
    if (replay.is_random_city()) {
        text << "stage\n";
    } else {
        text << "stage " << replay.stage_name << "\n";
        text << "folder " << replay.stage_folder << "\n";
        text << "stage-file " << replay.stage_digest << "\n";
    }
    text << "seed " << replay.seed << "\n";
    text << "gravity " << float_text(replay.gravity) << "\n";
    text << "held " << button_field(replay.held_before) << "\n";
    for (const ReplayRun& run : replay.input) {
        text << "input " << run.count << " " << button_field(run.frame.buttons) << " " << float_text(run.frame.mouse_dx)
             << " " << float_text(run.frame.mouse_dy) << " " << run.frame.mouse_wheel << "\n";
    }
    for (const ReplayCheckpoint& checkpoint : replay.checkpoints) {
        text << "check " << checkpoint.frame << " " << position_text(checkpoint.position) << "\n";
    }
    text << "goal " << replay.goal_frame << " " << position_text(replay.goal_position) << "\n";
    text << "time " << replay.time << "\n";
    return text.str();
}

bool replay_from_text(const std::string& text, Replay& replay, std::string& error) {
    // Resetting first means fields the file omits keep their defaults (gravity 0.01) rather than
    // what the caller's Replay held before.
    replay = Replay();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    bool has_format = false, has_stage = false, has_goal = false, has_time = false;
    long long frames = 0;
    try {
        while (std::getline(lines, line)) {
            ++number;
            std::istringstream words(line);
            std::vector<std::string> tokens;
            // Splitting on whitespace makes blank lines, and extra spaces between values,
            // harmless.
            for (std::string word; words >> word;) tokens.push_back(word);
            if (tokens.empty()) continue;
            // The first non-empty line must be the format line; "pinwheel-replay 2" is reported as
            // an unknown format rather than as not a replay.
            if (!has_format) {
                if (tokens[0] != "pinwheel-replay") throw Damage{"this is not a replay file"};
                if (tokens.size() != 2 || tokens[1] != "1") throw Damage{"the replay is of a format this game does not know"};
                has_format = true;
                continue;
            }
            // A "stage" line is recorded here because its name may be empty, leaving no other
            // trace in the Replay.
            has_stage = has_stage || tokens[0] == "stage";
            read_line(replay, tokens, has_goal, has_time, frames);
        }
        // With number at zero, the catch below gives the message with no line prefix.
        number = 0;  // what follows is about the whole file
        if (!has_format) throw Damage{"the file is empty"};
        if (!has_stage) throw Damage{"no \"stage\" line"};
        if (!replay.is_random_city() && (replay.stage_folder.empty() || replay.stage_digest.empty())) {
            throw Damage{"no \"folder\" or \"stage-file\" line"};
        }
        if (!has_goal || !has_time) throw Damage{"no \"goal\" or \"time\" line: the file is cut short"};
        // The runs must add up exactly to the goal's frame: runs of 100 and 50 frames pass with
        // goal 150 and fail with goal 149.
        if (frames != replay.goal_frame) throw Damage{"the input does not reach the goal's frame"};
        if (!replay.checkpoints.empty() && replay.checkpoints.back().frame > replay.goal_frame) {
            throw Damage{"a check lies past the goal"};
        }
    } catch (const Damage& damage) {
        error = number ? "line " + std::to_string(number) + ": " + damage.what : damage.what;
        return false;
    }
    return true;
}

bool load_replay_file(const std::string& path, Replay& replay, std::string& error) {
    std::error_code ignored;
    // A missing path passes this check and is reported below when opening fails.
    if (std::filesystem::exists(path, ignored) && !std::filesystem::is_regular_file(path, ignored)) {
        error = "it is not a file";  // a folder opens, and then tells a size of its own
        return false;
    }
    // Opening at the end makes tellg give the file's size.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        error = "the file is missing";
        return false;
    }
    const std::streamoff size = file.tellg();
    if (size < 0) {
        error = "the file cannot be read";
        return false;
    }
    if (size > max_file_size) {
        error = "the file is too large for a replay";
        return false;
    }
    // The read must start from the beginning, not from the end where the file was opened.
    file.seekg(0);
    std::string text(static_cast<size_t>(size), '\0');
    if (!file.read(text.data(), size)) {
        error = "the file cannot be read";
        return false;
    }
    return replay_from_text(text, replay, error);
}

bool save_replay_file(const std::string& path, const Replay& replay) {
    std::string failure;
    // The reason for a failure, filled in by the write, is passed on to report_file_write along
    // with the outcome.
    const bool written = platform::write_file_atomically(path, replay_to_text(replay), &failure);
    report_file_write(path, written, failure);
    return written;
}

std::string stage_digest(const std::string& bytes) {
    // FNV-1a, 64 bits: enough to tell an edited stage file from the one a run was made on.
    std::uint64_t hash = 14695981039346656037ull;
    // Each byte is mixed in before the multiply, so the same bytes in another order give another
    // digest.
    for (unsigned char byte : bytes) {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    char text[17];
    // %016llx pads with leading zeros to exactly 16 digits, and the 17th char holds the
    // terminator.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::string stage_file_digest(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::string();
    std::ostringstream bytes;
    // Streaming rdbuf() takes the whole file, binary as opened, into memory before hashing.
    bytes << file.rdbuf();
    return stage_digest(bytes.str());
}

}  // namespace pinwheel
