/*
 * Keeps the options screen's state from frame to frame: the page shown, the focus (back button,
 * tabs or a row), a slider being dragged, a row waiting for a key or button, and a row waiting for
 * a second press. update is called once per frame with that frame's input and layout. It turns
 * held directions into repeats, then either feeds the capture wait alone or handles tabs, pointer,
 * drag and keys in that order. Changes are gathered as bits in OptionsOutcome along with one
 * sound. Bindings are written through editor_, and every other value through the rows' own step,
 * set_fraction and activate.
 */
#include "scenes/options/OptionsModel.h"

#include <algorithm>
#include <cstdlib>

#include "input/Bindings.h"
#include "input/KeyNames.h"
#include "input/PadNames.h"
#include "platform/win32.h"
#include "scenes/shared/CardLayout.h"

namespace pinwheel {
namespace {

// These three intervals are counted in calls to update, one per frame.
constexpr int repeat_delay = 18;     // frames before a held direction repeats
constexpr int repeat_interval = 4;   // frames between repeats
constexpr int sound_interval = 6;    // frames between the sounds of a run of changes
// F5 switches full screen wherever the game is; it is never taken as a binding.
constexpr int full_screen_key = VK_F1 + 4;

}  // namespace

// Fires on the first held frame, then on frames 19, 23, 27 and so on: held_frames_ must exceed 18
// and (held_frames_ − 18) % 4 must equal 1. Any frame not held starts the count over.
bool OptionsModel::Repeat::fires(bool held) {
    if (!held) {
        held_frames_ = 0;
        return false;
    }
    ++held_frames_;
    return held_frames_ == 1 || (held_frames_ > repeat_delay && (held_frames_ - repeat_delay) % repeat_interval == 1);
}

OptionsModel::OptionsModel(game::Config* config, const DisplayChoices& display)
    : editor_(config), pages_(make_options_pages(config, display, &pad_family_)) {}

OptionsOutcome OptionsModel::update(const OptionsInput& input, const OptionsLayout& layout) {
    OptionsOutcome outcome;
    // Counts frames since the last sound; say compares it with sound_interval.
    ++quiet_frames_;
    pad_family_ = input.pad_family;
    joystick_present_ = input.joystick_present;
    pad_present_ = input.pad_present;
    // A held direction's repeats count from its own first frame, whatever else happens.
    Directions directions;
    // The repeats are updated before the capture branch returns, so their counts keep running
    // while a binding waits.
    directions.up = up_.fires(input.up);
    directions.down = down_.fires(input.down);
    directions.left = left_.fires(input.left);
    directions.right = right_.fires(input.right);

    if (capture_row_ >= 0) {
        // The pad's B is a button to bind while a pad row waits, a way out otherwise.
        const bool pad_row = row(capture_row_).kind_ == OptionRow::Kind::pad_button;
        // On a pad row, back is not handled here but passed to update_capture as a candidate
        // button; escape always cancels.
        if (input.escape || (input.back && !pad_row)) {
            capture_row_ = -1;
            message_ = Message{};
            outcome.sound = OptionsOutcome::Sound::click;
        } else {
            say(update_capture(input), outcome);
        }
        return outcome;
    }
    if (input.escape || input.back) return leave();

    if (input.previous_tab || input.next_tab) {
        const int count = static_cast<int>(pages_.size());
        // Adding count − 1 instead of subtracting 1 keeps the modulo non-negative: from page 0 of
        // 4, previous gives (0 + 3) % 4 = 3.
        show_page((page_ + (input.next_tab ? 1 : count - 1)) % count);
        outcome.sound = OptionsOutcome::Sound::ok;
    }
    // The pointer is handled before the drag: a click that starts a drag sets the value in
    // click_row, and drag skips that same frame.
    if (update_pointer(input, layout, outcome)) return leave();
    say(drag(input, layout), outcome);
    // A click may have started the wait for a key: the keys are for that now.
    if (capture_row_ >= 0) return outcome;
    if (update_keys(input, directions, outcome)) return leave();
    // Runs last, so a pending confirmation is cleared as soon as the focus is anywhere but the
    // asking row on its page.
    forget_confirmation();
    return outcome;
}

void OptionsModel::forget_confirmation() {
    if (confirm_row_ < 0) return;
    if (page_ == confirm_page_ && focus_ == Focus::row && focus_row_ == confirm_row_) return;
    confirm_row_ = -1;
    message_ = Message{};
}

// True while a slider is dragged or any direction is held.
bool OptionsModel::adjusting() const {
    return drag_row_ >= 0 || up_.held() || down_.held() || left_.held() || right_.held();
}

OptionsOutcome OptionsModel::leave() {
    OptionsOutcome outcome;
    outcome.leave = true;
    outcome.sound = OptionsOutcome::Sound::ok;
    return outcome;
}

bool OptionsModel::update_pointer(const OptionsInput& input, const OptionsLayout& layout, OptionsOutcome& outcome) {
    // The focus follows the pointer as it moves; a click acts on what it is over.
    if (!input.pointer_moved && !input.click) return false;
    const int tab_count = static_cast<int>(pages_.size());
    const int hovered_row = row_at(layout, input.pointer_x, input.pointer_y);
    int hovered_tab = -1;
    for (int i = 0; i < tab_count; ++i) {
        if (CardLayout::contains(layout.tab(i, tab_count), input.pointer_x, input.pointer_y)) hovered_tab = i;
    }
    const bool on_back = CardLayout::contains(layout.back_button(), input.pointer_x, input.pointer_y);
    // Precedence is back button, then tab, then row. A pointer over none of them leaves the focus
    // where it was.
    if (on_back) {
        focus_ = Focus::back;
    } else if (hovered_tab >= 0) {
        focus_ = Focus::tabs;
    } else if (hovered_row >= 0) {
        focus_ = Focus::row;
        focus_row_ = hovered_row;
    }
    if (!input.click) return false;
    if (on_back) return true;
    if (hovered_tab >= 0) {
        if (hovered_tab != page_) show_page(hovered_tab);
        outcome.sound = OptionsOutcome::Sound::ok;
    } else if (hovered_row >= 0 && on_control(hovered_row, layout, input.pointer_x, input.pointer_y)) {
        say(click_row(hovered_row, input, layout), outcome);
        // A click that changed nothing, or whose sound say held back, still gets the ok sound.
        if (outcome.sound == OptionsOutcome::Sound::none) outcome.sound = OptionsOutcome::Sound::ok;
    } else {
        // A click on empty space or on a label only clicks.
        outcome.sound = OptionsOutcome::Sound::click;
    }
    return false;
}

bool OptionsModel::update_keys(const OptionsInput& input, const Directions& directions, OptionsOutcome& outcome) {
    if (directions.up || directions.down) move_focus_vertically(directions.up ? -1 : 1);
    if (directions.left || directions.right) {
        const int direction = directions.right ? 1 : -1;
        if (focus_ == Focus::tabs) {
            const int next = std::clamp(page_ + direction, 0, static_cast<int>(pages_.size()) - 1);
            if (next != page_) {
                show_page(next);
                outcome.sound = OptionsOutcome::Sound::ok;
            }
        } else if (focus_ == Focus::row) {
            const OptionRow::Kind kind = row(focus_row_).kind_;
            // Left and right change the value of a slider, toggle or choice; on any other row they
            // move the focus to the other column.
            if (kind == OptionRow::Kind::slider || kind == OptionRow::Kind::toggle || kind == OptionRow::Kind::choice) {
                say(step_row(focus_row_, direction), outcome);
            } else {
                move_focus_across(direction);
            }
        }
    }
    if (!input.confirm) return false;
    if (focus_ == Focus::back) return true;
    if (focus_ == Focus::tabs) {
        // Confirm on the tabs moves into the page's first row instead of switching pages.
        move_focus_vertically(1);
    } else {
        say(activate_row(focus_row_), outcome);
        if (outcome.sound == OptionsOutcome::Sound::none) outcome.sound = OptionsOutcome::Sound::ok;
    }
    return false;
}

// Changes always accumulate, but the ok sound plays only after 6 quiet frames. A held slider
// changing every 4 frames therefore sounds on its first change and then at most every 6 frames.
void OptionsModel::say(unsigned changes, OptionsOutcome& outcome) {
    if (changes == change_none) return;
    outcome.changes |= changes;
    if (quiet_frames_ >= sound_interval) {
        outcome.sound = OptionsOutcome::Sound::ok;
        quiet_frames_ = 0;
    }
}

// Focus on a row goes back to the tabs because the old row index may not exist on the new page. A
// drag in progress is dropped for the same reason.
void OptionsModel::show_page(int index) {
    page_ = index;
    focus_row_ = 0;
    if (focus_ == Focus::row) focus_ = Focus::tabs;
    drag_row_ = -1;
    message_ = Message{};
}

// Returns the first row of the current page that contains the point, or −1 if none does.
int OptionsModel::row_at(const OptionsLayout& layout, int x, int y) const {
    const OptionsPage& page = pages_[page_];
    for (int i = 0; i < static_cast<int>(page.rows.size()); ++i) {
        const OptionRow& row = *page.rows[i];
        if (CardLayout::contains(layout.row(row.column_, row.slot_, page.columns()), x, y)) return i;
    }
    return -1;
}

// Back goes down to the tabs. The tabs go up to back, and down to row 0 unless the page has no
// rows.
void OptionsModel::move_focus_vertically(int direction) {
    const OptionsPage& page = pages_[page_];
    if (focus_ == Focus::back) {
        if (direction > 0) focus_ = Focus::tabs;
        return;
    }
    if (focus_ == Focus::tabs) {
        if (direction < 0) {
            focus_ = Focus::back;
        } else if (!page.rows.empty()) {
            focus_ = Focus::row;
            focus_row_ = 0;
        }
        return;
    }
    // The nearest row above or below in the same column; above the first, the tabs.
    const OptionRow& current = *page.rows[focus_row_];
    int best = -1;
    for (int i = 0; i < static_cast<int>(page.rows.size()); ++i) {
        const OptionRow& candidate = *page.rows[i];
        // A zero or negative product excludes rows in the same slot and rows on the wrong side.
        if (candidate.column_ != current.column_ || (candidate.slot_ - current.slot_) * direction <= 0) continue;
        if (best < 0 || std::abs(candidate.slot_ - current.slot_) < std::abs(page.rows[best]->slot_ - current.slot_)) {
            best = i;
        }
    }
    // With no row above, the focus goes up to the tabs; with no row below, it stays where it is.
    if (best >= 0) {
        focus_row_ = best;
    } else if (direction < 0) {
        focus_ = Focus::tabs;
    }
}

// Only columns that exist are reached. Slot ties keep the lower index, because the comparison is
// strict.
void OptionsModel::move_focus_across(int direction) {
    const OptionsPage& page = pages_[page_];
    const OptionRow& current = *page.rows[focus_row_];
    const int column = current.column_ + direction;
    if (column < 0 || column >= page.columns()) return;
    // The row of the other column nearest in height.
    int best = -1;
    for (int i = 0; i < static_cast<int>(page.rows.size()); ++i) {
        if (page.rows[i]->column_ != column) continue;
        if (best < 0 ||
            std::abs(page.rows[i]->slot_ - current.slot_) < std::abs(page.rows[best]->slot_ - current.slot_)) {
            best = i;
        }
    }
    if (best >= 0) focus_row_ = best;
}

bool OptionsModel::on_control(int index, const OptionsLayout& layout, int x, int y) const {
    const OptionRow& candidate = *pages_[page_].rows[index];
    const int column = candidate.column_;
    const int slot = candidate.slot_;
    const int columns = pages_[page_].columns();
    switch (candidate.kind_) {
    case OptionRow::Kind::slider: {
        const RECT bar = layout.slider_bar(column, slot, columns);
        // The knob overhangs the bar's ends: grab it there too, and across the row's height.
        const RECT row_box = layout.row(column, slot, columns);
        // The overhang equals the bar's height in pixels: an 8-unit bar at scale 2 gives 16 pixels
        // past each end.
        const LONG overhang = (bar.bottom - bar.top);
        return CardLayout::contains(RECT{bar.left - overhang, row_box.top, bar.right + overhang, row_box.bottom}, x, y);
    }
    // A click beside a switch or a choice, on its label, changes nothing:
    // the row may have moved under a pointer that meant another.
    case OptionRow::Kind::toggle:
        return CardLayout::contains(layout.switch_box(column, slot, columns), x, y);
    case OptionRow::Kind::choice:
        return CardLayout::contains(layout.value_area(column, slot, columns), x, y);
    default:
        return true;
    }
}

unsigned OptionsModel::click_row(int index, const OptionsInput& input, const OptionsLayout& layout) {
    OptionRow& clicked = row(index);
    const int columns = page().columns();
    switch (clicked.kind_) {
    case OptionRow::Kind::slider:
        drag_row_ = index;
        // A click in the overhang gives a fraction below 0 or above 1, which is passed on as it
        // is.
        return clicked.set_fraction(bar_fraction(index, layout, input.pointer_x));
    case OptionRow::Kind::choice:
        if (CardLayout::contains(layout.previous_arrow(clicked.column_, clicked.slot_, columns), input.pointer_x,
                                 input.pointer_y)) {
            return step_row(index, -1);
        }
        if (CardLayout::contains(layout.next_arrow(clicked.column_, clicked.slot_, columns), input.pointer_x,
                                 input.pointer_y)) {
            return step_row(index, 1);
        }
        // A click on a choice's value between its arrows activates the row instead of stepping it.
        return activate_row(index);
    default:
        return activate_row(index);
    }
}

float OptionsModel::bar_fraction(int index, const OptionsLayout& layout, int x) const {
    const OptionRow& slider = *pages_[page_].rows[index];
    const RECT bar = layout.slider_bar(slider.column_, slider.slot_, pages_[page_].columns());
    // A bar rounded to zero or negative width would divide by zero.
    if (bar.right <= bar.left) return 0.0f;
    return static_cast<float>(x - bar.left) / static_cast<float>(bar.right - bar.left);
}

unsigned OptionsModel::drag(const OptionsInput& input, const OptionsLayout& layout) {
    if (drag_row_ < 0) return change_none;
    if (!input.click_held) {
        drag_row_ = -1;
        return change_none;
    }
    // Nothing changes on the click frame, since click_row already set the value, or while the
    // pointer stands still.
    if (input.click || !input.pointer_moved) return change_none;
    return row(drag_row_).set_fraction(bar_fraction(drag_row_, layout, input.pointer_x));
}

unsigned OptionsModel::step_row(int index, int direction) {
    message_ = Message{};
    return row(index).step(direction);
}

unsigned OptionsModel::activate_row(int index) {
    OptionRow& activated = row(index);
    message_ = Message{};
    if (activated.kind_ == OptionRow::Kind::key || activated.kind_ == OptionRow::Kind::joystick_button ||
        activated.kind_ == OptionRow::Kind::pad_button) {
        start_capture(index);
        return change_none;
    }
    // A row that asks first does its work on the second press.
    if (!activated.confirm_.empty() && !(confirm_row_ == index && confirm_page_ == page_)) {
        confirm_row_ = index;
        confirm_page_ = page_;
        message_ = activated.confirm_;
        return change_none;
    }
    confirm_row_ = -1;
    const unsigned changes = activated.activate();
    if (!activated.done_.empty()) message_ = activated.done_;
    return changes;
}

void OptionsModel::start_capture(int index) {
    const OptionRow& waiting = row(index);
    // Without the device, only a notice is shown and no capture starts.
    if (waiting.kind_ == OptionRow::Kind::joystick_button && !joystick_present_) {
        message_ = to_message(text::no_joystick);
        return;
    }
    if (waiting.kind_ == OptionRow::Kind::pad_button && !pad_present_) {
        message_ = to_message(text::no_pad);
        return;
    }
    capture_row_ = index;
    // Any drag ends so that the capture wait alone takes the input.
    drag_row_ = -1;
    switch (waiting.kind_) {
    case OptionRow::Kind::key: message_ = press_key_message(waiting.label_); break;
    case OptionRow::Kind::joystick_button: message_ = press_joystick_button_message(waiting.label_); break;
    default: message_ = press_pad_button_message(waiting.label_); break;
    }
}

unsigned OptionsModel::update_capture(const OptionsInput& input) {
    const OptionRow& waiting = row(capture_row_);
    BindingEditor::Result result;
    std::string name;
    std::string old_name;
    if (waiting.kind_ == OptionRow::Kind::pad_button) {
        // Pad and joystick captures end on a click. Key captures instead take the click as a key
        // unless it cannot be stored.
        if (input.click) {
            capture_row_ = -1;
            message_ = Message{};
            return change_none;
        }
        // The d-pad, Start and the like keep moving about the screen: the wait goes on.
        if (!can_bind_pad_button(input.new_pad_button)) return change_none;
        name = pad_button_label(input.new_pad_button, pad_family_);
        result = editor_.bind_pad_button(waiting.binding_, input.new_pad_button);
    } else if (waiting.kind_ == OptionRow::Kind::key) {
        const int key = input.new_key;
        // 0 means no new key this frame. F5 is ignored and the wait goes on.
        if (key == 0 || key == full_screen_key) return change_none;
        name = key_name(key);
        // A click that no letter key can take means looking elsewhere: the wait ends.
        if (key == VK_LBUTTON && !can_store_key(key_bindings[waiting.binding_], key)) {
            capture_row_ = -1;
            message_ = Message{};
            return change_none;
        }
        // Read before binding, so that a refused swap can name the key this binding keeps.
        old_name = key_name(editor_.key_code(waiting.binding_));
        result = editor_.bind_key(waiting.binding_, key);
    } else {
        if (input.click) {
            capture_row_ = -1;
            message_ = Message{};
            return change_none;
        }
        if (input.new_joystick_button == 0) return change_none;
        name = "Button " + std::to_string(input.new_joystick_button);
        result = editor_.bind_joystick_button(waiting.binding_, input.new_joystick_button);
    }
    // The capture ends whatever the outcome; only the cases above keep waiting.
    capture_row_ = -1;
    message_ = Message{};
    switch (result.outcome) {
    case BindingEditor::Result::bound:
        return change_input;
    case BindingEditor::Result::swapped:
        message_ = swapped_message(binding_label(waiting.kind_, result.other));
        return change_input;
    case BindingEditor::Result::cannot_store:
        message_ = cannot_use_message(name, waiting.label_);
        return change_none;
    case BindingEditor::Result::taken:
        message_ = refused_swap_message(name, binding_label(waiting.kind_, result.other), old_name);
        return change_none;
    case BindingEditor::Result::unchanged:
        return change_none;
    }
    // Reached only for an outcome not listed above.
    return change_none;
}

const Label& OptionsModel::binding_label(OptionRow::Kind kind, int binding) {
    // Also the bindings no row offers (X and Y).
    return kind == OptionRow::Kind::key ? key_binding_label(binding) : button_binding_label(binding);
}

}  // namespace pinwheel
