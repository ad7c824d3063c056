/*
 * Gives tests scratch folders, a changed working directory, a child process holding the game's
 * lock, and ways to run shell commands and read files. TempFolder, WorkingFolder and HeldGameLock
 * undo their effect in their destructors, and the two folder destructors pass an error_code so
 * they do not throw. run_autoplay writes its script through TempFolder::write and runs the harness
 * through run_in, and report_goal cuts a harness report line down to its goal part.
 */
#include "support/TestSupport.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "platform/autoplay.h"
#include "platform/win32.h"

namespace test_support {

TempFolder::TempFolder() {
    std::random_device random;
    auto base = std::filesystem::temp_directory_path();
    // The name joins the process id and a random number; create_directory returns false when the
    // name is taken, so up to 100 names are tried before giving up.
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("pinwheel-test-" + std::to_string(getpid()) + "-" + std::to_string(random()));
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TempFolder::~TempFolder() {
    std::error_code error;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, error);
}

void TempFolder::write(const std::string& name, const std::string& content) const {
    auto file_path = path_ / name;
    std::filesystem::create_directories(file_path.parent_path());
    std::ofstream file(file_path, std::ios::binary);
    file << content;
}

std::string TempFolder::read(const std::string& name) const { return read_file(path_ / name); }

bool TempFolder::exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

void TempFolder::prepare_game_folder() const {
    std::filesystem::create_directories(path_ / "save");
    std::filesystem::create_directories(path_ / "log");
    // media/ is a directory symlink into the source tree, not a copy; create_directory_symlink
    // throws if media already exists, so this runs once per folder.
    std::filesystem::create_directory_symlink(std::filesystem::path(PINWHEEL_SOURCE_DIR) / "media", path_ / "media");
}

WorkingFolder::WorkingFolder(const std::filesystem::path& folder) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
}

WorkingFolder::~WorkingFolder() {
    std::error_code error;
    std::filesystem::current_path(previous_, error);
}

HeldGameLock::HeldGameLock(const std::filesystem::path& folder, const std::string& runtime_folder) {
    int ready[2];
    if (pipe(ready) != 0) throw std::runtime_error("cannot make a pipe");
    child_ = fork();
    // The child enables the harness with a driver that does nothing, moves into folder, takes the
    // named mutex, tells the parent through the pipe, then sleeps in pause() until the destructor
    // kills it.
    if (child_ == 0) {
        struct Idle : platform::autoplay::Driver {
            void before_frame() override {}
        } idle;
        if (!runtime_folder.empty()) setenv("XDG_RUNTIME_DIR", runtime_folder.c_str(), 1);
        platform::autoplay::enable(&idle);
        if (chdir(folder.c_str()) != 0) _exit(1);
        CreateMutexA(nullptr, FALSE, "pinwheel");
        if (write(ready[1], "x", 1) != 1) _exit(1);
        pause();
        _exit(0);
    }
    char byte = 0;
    // The parent blocks here until the child's byte arrives; a failed fork leaves child_ at -1,
    // which counts as not locked.
    const bool locked = child_ > 0 && read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    close(ready[1]);
    if (!locked) {
        // Reaps a child that did start, so a failed start leaves no zombie process.
        if (child_ > 0) waitpid(child_, nullptr, 0);
        throw std::runtime_error("the process holding the game's lock did not start");
    }
}

HeldGameLock::~HeldGameLock() {
    // SIGKILL cannot be caught, so it ends the child's pause(); waitpid then reaps it.
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
}

RunResult run_in(const std::filesystem::path& folder, const std::string& command) {
    // The folder goes in single quotes, and 2>&1 folds standard error into the captured output.
    std::string full = "cd '" + folder.string() + "' && " + command + " 2>&1";
    RunResult result;
    FILE* pipe = popen(full.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer{};
    size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.output.append(buffer.data(), got);
    int status = pclose(pipe);
    // exit_code stays -1 when popen fails or the command did not exit normally, such as when a
    // signal ended it.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

RunResult run_autoplay(const TempFolder& folder, const std::string& script) {
    folder.write("autoplay.script", script);
    // The script is saved in the folder as autoplay.script, and the quoted harness binary is run
    // there with that relative name.
    return run_in(folder.path(), std::string("'") + PINWHEEL_AUTOPLAY + "' autoplay.script");
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> read_lines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    std::istringstream text(read_file(path));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

std::string report_goal(const std::string& report_line) {
    const size_t at = report_line.find(" goal ");
    if (at == std::string::npos) return "no goal in: " + report_line;
    // Where a ghost stood, and the eyes of the rules and of the picture, are
    // no part of the play's own run.
    const size_t ghost = std::min(report_line.find(" ghost ", at), report_line.find(" eye ", at));
    // For "report 3 goal 722 time 671 eye 1 ghost 2", at is the space before goal and the cut
    // falls at the first " ghost " or " eye " after it, giving "goal 722 time 671"; with neither
    // present, min of two npos is npos and the rest of the line is kept.
    return report_line.substr(at + 1, ghost == std::string::npos ? std::string::npos : ghost - at - 1);
}

void keep_screenshots(const std::filesystem::path& from, const std::string& prefix) {
    const char* keep = std::getenv("PINWHEEL_KEEP_SHOTS");
    if (!keep || !*keep) return;
    std::filesystem::create_directories(keep);
    for (const auto& entry : std::filesystem::directory_iterator(from)) {
        // Only PNG files directly inside from are copied, and same-named files already kept are
        // overwritten.
        if (entry.path().extension() != ".png") continue;
        std::filesystem::copy_file(entry.path(), std::filesystem::path(keep) / (prefix + entry.path().filename().string()),
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

bool has_display() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

}  // namespace test_support
