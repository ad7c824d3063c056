#pragma once

#include <vector>

#include "scenes/options/BindingEditor.h"
#include "scenes/options/OptionsLayout.h"
#include "scenes/options/OptionsRows.h"

namespace pinwheel {

// One frame of input as the options screen reads it.
struct OptionsInput {
    int pointer_x = 0;
    int pointer_y = 0;
    bool pointer_moved = false;
    bool click = false;       // the left mouse button went down
    bool click_held = false;  // it is down
    bool confirm = false;     // the action button (not by the mouse), Enter or Space went down
    bool up = false;          // held: moves repeat while held
    bool down = false;
    bool left = false;
    bool right = false;
    bool previous_tab = false;  // went down
    bool next_tab = false;
    bool escape = false;        // Escape or the pad's Back went down
    bool back = false;          // the pad's B went down
    int new_key = 0;            // the lowest virtual key that went down, or 0
    int new_joystick_button = 0;  // the lowest joystick button that went down (1-based), or 0
    int new_pad_button = -1;    // the lowest pad button (GAMEPAD_BUTTON_…) that went down, or -1
    bool joystick_present = false;
    bool pad_present = false;
    DWORD pad_family = 0;       // how the pad in use prints its buttons (GAMEPAD_FAMILY_…)
};

// What a frame of the options screen asks of the game.
struct OptionsOutcome {
    enum class Sound { none, ok, click };
    unsigned changes = change_none;
    bool leave = false;
    Sound sound = Sound::none;
};

// The options screen without its drawing: the pages, which part has the
// focus, the mouse, the keys, the joystick and the pad moving it and changing
// values, and the wait for a key, joystick button or pad button to bind.
class OptionsModel {
public:
    OptionsModel(game::Config* config, const DisplayChoices& display);

    OptionsOutcome update(const OptionsInput& input, const OptionsLayout& layout);

    enum class Focus { back, tabs, row };

    const OptionsPage& page() const { return pages_[page_]; }
    const std::vector<OptionsPage>& pages() const { return pages_; }
    int page_index() const { return page_; }
    Focus focus() const { return focus_; }
    // The row with the focus on the current page (when the focus is on a row).
    int focus_row() const { return focus_row_; }
    // The row waiting for a key or button, or -1.
    int capture_row() const { return capture_row_; }
    // The action row that asked to be pressed again, or -1.
    int confirm_row() const { return confirm_row_; }
    const Message& message() const { return message_; }
    // Whether a value may still be on its way: a slider dragged or a direction held.
    bool adjusting() const;

    // Holding a direction steps once, then again and again after a pause.
    class Repeat {
    public:
        bool fires(bool held);
        bool held() const { return held_frames_ > 0; }

    private:
        int held_frames_ = 0;
    };

private:
    // Which directions step this frame, repeats included.
    struct Directions {
        bool up = false;
        bool down = false;
        bool left = false;
        bool right = false;
    };

    static OptionsOutcome leave();
    // Each true when the screen is to be left.
    bool update_pointer(const OptionsInput& input, const OptionsLayout& layout, OptionsOutcome& outcome);
    bool update_keys(const OptionsInput& input, const Directions& directions, OptionsOutcome& outcome);
    OptionRow& row(int index) { return *pages_[page_].rows[index]; }
    void show_page(int index);
    void move_focus_vertically(int direction);
    void move_focus_across(int direction);
    // The row under a point of the current page, or -1.
    int row_at(const OptionsLayout& layout, int x, int y) const;
    // Whether a point of the row is on what changes it: a slider's bar, a
    // switch, a choice's value and arrows (a key row takes the whole row).
    bool on_control(int index, const OptionsLayout& layout, int x, int y) const;
    unsigned click_row(int index, const OptionsInput& input, const OptionsLayout& layout);
    unsigned activate_row(int index);
    unsigned step_row(int index, int direction);
    void start_capture(int index);
    unsigned update_capture(const OptionsInput& input);
    unsigned drag(const OptionsInput& input, const OptionsLayout& layout);
    float bar_fraction(int index, const OptionsLayout& layout, int x) const;
    static const Label& binding_label(OptionRow::Kind kind, int binding);
    void say(unsigned changes, OptionsOutcome& outcome);
    // A row that asked for a second press forgets it once the focus leaves it.
    void forget_confirmation();

    BindingEditor editor_;
    // Read by the pad rows; before the pages, which point at it.
    DWORD pad_family_ = 0;
    bool joystick_present_ = false;
    bool pad_present_ = false;
    std::vector<OptionsPage> pages_;
    int page_ = 0;
    Focus focus_ = Focus::tabs;
    int focus_row_ = 0;
    int capture_row_ = -1;
    int confirm_row_ = -1;
    int confirm_page_ = -1;
    int drag_row_ = -1;
    Message message_;
    Repeat up_;
    Repeat down_;
    Repeat left_;
    Repeat right_;
    // Frames since a change was last heard: a slider held or dragged clicks at a bearable rate.
    int quiet_frames_ = 1000;
};

}  // namespace pinwheel
