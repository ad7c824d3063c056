#pragma once

// The settings the options screen offers, a page per tab, each row reading
// its value from the settings store and writing changes back into it.

#include <memory>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "scenes/options/DisplayChoices.h"
#include "scenes/options/OptionsTexts.h"

namespace game {
class Config;
}

namespace pinwheel {

// What a change asks of the running game, besides the new value in the store.
enum Change : unsigned {
    change_none = 0,
    change_input = 1u << 0,          // bindings or mouse factors: Input reads them again
    change_volume = 1u << 1,
    change_mute = 1u << 2,
    change_full_screen = 1u << 3,
    change_window_size = 1u << 4,
    change_multi_sample = 1u << 5,
    change_frame_rate = 1u << 6,
    change_stored = 1u << 7,         // read by game play when a stage starts
    change_frame_pacing = 1u << 8,   // vertical sync and the frame-rate cap
    change_render_scale = 1u << 9,
};

class OptionRow {
public:
    enum class Kind { slider, toggle, choice, key, joystick_button, pad_button, action };

    OptionRow(const Label& label, Kind kind) : label_(label), kind_(kind) {}
    virtual ~OptionRow() = default;

    // The value as shown (Shift-JIS).
    virtual std::string value_text() const = 0;
    // Left (-1) or right (+1). Returns the changes made.
    virtual unsigned step(int direction) { return change_none; }
    // The action button on the row, or a click on its value.
    virtual unsigned activate() { return change_none; }
    // Sliders: where the value sits on the bar (0 to 1), and a value from a bar position.
    virtual float fraction() const { return 0.0f; }
    virtual unsigned set_fraction(float fraction) { return change_none; }
    // Switches: whether it is on.
    virtual bool is_on() const { return false; }

    Label label_;
    Kind kind_;
    int column_ = 0;   // placement on its page
    int slot_ = 0;
    int binding_ = -1;  // key, joystick and pad rows: the binding's index
    Message done_;      // action rows: what to say when done
    Message confirm_;   // action rows that ask first: what to ask (empty: none asked)
};

// A title over the rows below it within a column, at a row's place.
struct SectionTitle {
    int column = 0;
    int slot = 0;
    Label label;
};

struct OptionsPage {
    Label tab;
    // One column, or two with a title each.
    std::vector<Label> column_titles;
    std::vector<SectionTitle> section_titles;
    std::vector<std::unique_ptr<OptionRow>> rows;

    int columns() const { return column_titles.empty() ? 1 : static_cast<int>(column_titles.size()); }
};

// What a binding does, by its index into key_bindings, or into the
// joystick's and the pad's bindings (a, b, x, y, l, r).
const Label& key_binding_label(int binding);
const Label& button_binding_label(int binding);

// The pages in tab order: mouse and pad, sound, display, game play, controls.
// The pad rows name their buttons as the family `pad_family` points to prints them.
std::vector<OptionsPage> make_options_pages(game::Config* config, const DisplayChoices& display,
                                            const DWORD* pad_family);

}  // namespace pinwheel
