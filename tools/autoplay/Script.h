#pragma once

#include <string>
#include <vector>

namespace autoplay {

// One line of an autoplay script.
struct Command {
    enum class Kind {
        frames, measure, key, click, move, cursor, wheel, focus, shot, expect_scene, expect_file, until_scene,
        until_goal, play, replay, seed, report, city_drawing, ghost, pad, editor, edit, display, vsync, frame_rate_cap,
        render_scale, work_time, report_pointer, quit
    };
    // pad: what is done to which virtual pad.
    enum class PadAction { attach, detach, button, press, axis };
    Kind kind = Kind::frames;
    int line = 0;
    int virtual_key = 0;   // key, button (buttons as virtual keys 1, 2, 4), click
    bool down = false;     // key, button, pad button; focus: gained; city-drawing: true for piece by piece; ghost,
                           // vsync: on; work-time: real
    int a = 0;             // frames, measure: N; move: DX; cursor: X; wheel: N; until: MAXFRAMES; seed: N;
                           // pad axis: the value; display: Hz (0 none); frame-rate-cap, render-scale: the setting's value
    int b = 0;             // move: DY; cursor: Y
    int c = 0;             // cursor: the frames its glide takes (0: there at once)
    std::string text;      // shot, replay, report, report-pointer: file; expect/until: scene name; expect file: the text to
                           // find; play: stage name ("" = random city)
    std::string file;      // expect file: the file; measure: where each frame's figures go ("" = nowhere)
    PadAction pad_action = PadAction::attach;
    std::string pad_kind;  // pad attach: standard, playstation or joystick
    bool rumble = false;   // pad attach: the pad has motors
    int pad = 0;           // pad: its number, 0 for the last one plugged in
    std::string name;      // pad button, press, axis: the button or axis
    std::vector<std::string> words;  // edit: what to do (text) and its values
};

// The editor's harness lines: `edit WHAT VALUES...`, each WHAT with how many
// values it takes (at least, at most) and from which value on they are numbers.
struct EditLine {
    const char* what;
    int fewest, most, numbers_from;
};
const std::vector<EditLine>& edit_lines();

// Reads a script; on a bad line throws std::runtime_error naming the line.
// The display (a "display" line) is set before the game starts, so it must
// come before the first line that lets frames pass.
std::vector<Command> parse_script(const std::string& text);
std::vector<Command> load_script(const std::string& path);

// The virtual-key code for a key name of the script (A–Z, 0–9, ESCAPE, F1–F24,
// SPACE, ENTER, UP, DOWN, LEFT, RIGHT), or 0 when the name is unknown.
int virtual_key_from_name(const std::string& name);

}  // namespace autoplay
