#pragma once

// A kept run of a stage: what every game-play update read from the input,
// with what the update needs besides to play the same run again (the stage,
// the random generator's seed, the player's gravity), and where the player
// stood on the way, so that a replay can tell when it no longer follows its
// run. Stored as plain text; the README describes the format.

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/vector3.h"

namespace pinwheel {

// The logical buttons a replay keeps, one bit each, in the order of the
// button field of a replay file ("<>^vABXYLR").
namespace replay_button {
constexpr int count = 10;
constexpr std::uint16_t left = 1 << 0, right = 1 << 1, up = 1 << 2, down = 1 << 3, a = 1 << 4, b = 1 << 5,
                        x = 1 << 6, y = 1 << 7, l = 1 << 8, r = 1 << 9;
}  // namespace replay_button

// What one update read: the buttons held, the mouse motion as the input
// scaled it, and the wheel notches waiting to be taken.
struct ReplayFrame {
    std::uint16_t buttons = 0;
    float mouse_dx = 0.0f;
    float mouse_dy = 0.0f;
    int mouse_wheel = 0;

    bool operator==(const ReplayFrame& other) const = default;
};

// `count` frames in a row that read the same.
struct ReplayRun {
    int count = 0;
    ReplayFrame frame;
};

// The player's position at the end of an update.
struct ReplayCheckpoint {
    int frame = 0;
    vector3 position;
};

struct Replay {
    std::string stage_name;    // empty for the random city
    std::string stage_folder;  // "stage" or "stage_ext": a main or an extension stage
    std::string stage_digest;  // digest of the stage file's bytes (none for the random city)
    std::uint32_t seed = 0;    // the random generator's state when the stage was built
    float gravity = 0.01f;     // the player's gravity setting
    std::uint16_t held_before = 0;  // buttons held in the frame before the first
    std::vector<ReplayRun> input;
    std::vector<ReplayCheckpoint> checkpoints;  // in frame order
    int goal_frame = 0;                         // the update that touched the goal
    vector3 goal_position;                      // the player's position as it touched
    int time = 0;                               // the run's time in frames

    bool is_random_city() const { return stage_name.empty(); }
    // The stage file ("media/stage_ext/city.stage"); empty for the random city.
    std::string stage_file_path() const;
};

// Longest run a replay file may hold: a day of play.
constexpr int max_replay_frames = 24 * 60 * 60 * 1000 / 15;

std::string replay_to_text(const Replay& replay);
// Reads the text of a replay file. On damage returns false and says what and
// on which line in `error`; `replay` is then unspecified.
bool replay_from_text(const std::string& text, Replay& replay, std::string& error);

// Reads a replay file; false with the reason in `error` (which does not
// repeat the path) when it is missing or damaged.
bool load_replay_file(const std::string& path, Replay& replay, std::string& error);
// Writes a replay file atomically. A failure is said on standard error and
// the previous file, if any, is kept.
bool save_replay_file(const std::string& path, const Replay& replay);

// A position as replay files write it: the shortest text of each float that
// reads back as the same float, whatever the locale, with spaces between.
std::string position_text(const vector3& position);

// A short fingerprint of a stage file's bytes (16 hexadecimal digits): a
// replay recorded on other bytes is not played.
std::string stage_digest(const std::string& bytes);
// The fingerprint of the file at `path`, or "" when it cannot be read.
std::string stage_file_digest(const std::string& path);

}  // namespace pinwheel
