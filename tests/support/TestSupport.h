#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

// A fresh folder under the system's temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // Writes a file below the folder (creating its parent folders).
    void write(const std::string& name, const std::string& content) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;
    // The folders a game run expects: save/ and log/, and media/ linked to the
    // source tree's media.
    void prepare_game_folder() const;

private:
    std::filesystem::path path_;
};

// Makes a folder the working directory for the object's lifetime: the game
// reads media/, save/ and log/ relative to it.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::filesystem::path& folder);
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    std::filesystem::path previous_;
};

// A second process holding the game's single-instance lock for `folder`, as
// a harness run of the game started there does, until the object is gone.
// `runtime_folder` (when not empty) is where it keeps its lock files.
class HeldGameLock {
public:
    explicit HeldGameLock(const std::filesystem::path& folder, const std::string& runtime_folder = "");
    ~HeldGameLock();
    HeldGameLock(const HeldGameLock&) = delete;
    HeldGameLock& operator=(const HeldGameLock&) = delete;

private:
    int child_ = -1;
};

struct RunResult {
    int exit_code = -1;
    std::string output;  // standard output and standard error together
};

// Runs a command in `folder` and waits for it.
RunResult run_in(const std::filesystem::path& folder, const std::string& command);
// Runs pinwheel-autoplay with a script in `folder`.
RunResult run_autoplay(const TempFolder& folder, const std::string& script);

std::string read_file(const std::filesystem::path& path);
// The file's lines, without their line ends.
std::vector<std::string> read_lines(const std::filesystem::path& path);
// What a harness "report" line says of a stage's goal: the part from "goal"
// on ("goal 722 time 671 position 102 12 137"), which a replay must repeat.
std::string report_goal(const std::string& report_line);
// With PINWHEEL_KEEP_SHOTS=FOLDER set, copies the screenshots (PNG files) of
// `from` into FOLDER, each name led by `prefix`, for looking at them later.
void keep_screenshots(const std::filesystem::path& from, const std::string& prefix);
// True when a display is there for drawing tests.
bool has_display();

}  // namespace test_support
