/*
 * Builds the five pages of the options screen and the kinds of row on them. Each row holds a
 * pointer to the game::Config and reads its setting afresh whenever it is shown or moved, so the
 * rows keep no copy of any value. A step or activation writes through config set and returns the
 * row's Change flag, or change_none when nothing was written, for the caller to pass on. Slider
 * rows move a position that a SliderScale turns into the stored value. Choice rows work out their
 * index from the stored value. Binding rows ask a BindingEditor of their own what is bound.
 * make_options_pages gives every row a column and a slot; the pad rows keep the pad-family pointer
 * it is given, which must outlive the pages.
 */
#include "scenes/options/OptionsRows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "input/Bindings.h"
#include "input/KeyNames.h"
#include "input/PadNames.h"
#include "scenes/options/BindingEditor.h"
#include "settings/Config.h"
#include "settings/SettingDefaults.h"
#include "sound/Loudness.h"

namespace pinwheel {
namespace {

// Both languages on one line, two spaces apart, as every label is shown on this screen.
std::string on_off_text(bool on) {
    const Label& label = on ? text::on : text::off;
    return std::string(label.english) + "  " + label.japanese;
}

// How a slider's position, which is stepped, dragged and shown, stands for
// the setting's value: the same number, or the volume's loudness.
struct SliderScale {
    // Turns a slider position into the value to store; store uses it before writing.
    float (*value_of)(float position);
    // The inverse of value_of; position() uses it on every read, so what is shown, stepped and
    // dragged is always a position.
    float (*position_of)(float value);
};

float same(float number) { return number; }
constexpr SliderScale plain_scale{same, same};
// For the volume slider: its 0 to 1 positions are loudness, and the conversions in Loudness.h map
// them to and from the stored value.
constexpr SliderScale loudness_scale{volume_of_loudness, loudness_of_volume};

// A setting any number of which the file may hold: its slider's ends are
// only where the slider stops.
BoundedSetting<float> unbounded(const Setting<float>& setting) {
    // Keeps the setting's key and fallback but sets both bounds to plus and minus infinity, so the
    // setting's own bounds rule out no finite value and only the row's Range limits the slider.
    return {setting.key, setting.fallback, -std::numeric_limits<float>::infinity(),
            std::numeric_limits<float>::infinity()};
}

// A number setting moved in steps between two ends.
class SliderRow : public OptionRow {
public:
    enum class Format { one_decimal, percent, whole };

    // In positions.
    struct Range {
        float low;
        float high;
        float step;
        bool skips_zero;  // 0 would switch the setting off (a mouse factor): steps pass over it
    };

    SliderRow(const Label& label, game::Config* config, BoundedSetting<float> setting, Range range, Format format,
              Change change, const SliderScale& scale = plain_scale)
        : OptionRow(label, Kind::slider), config_(config), setting_(setting), range_(range), format_(format),
          change_(change), scale_(scale) {}

    // Formats the position, not the stored value. For example, a position of 0.35 as percent gives
    // lround(35.0), so "35%"; a position of 1234.6 as whole gives "1235".
    std::string value_text() const override {
        char text[32];
        const float position = this->position();
        switch (format_) {
        case Format::one_decimal: std::snprintf(text, sizeof text, "%.1f", position); break;
        case Format::percent:
            std::snprintf(text, sizeof text, "%d%%", static_cast<int>(std::lround(position * 100.0f)));
            break;
        case Format::whole: std::snprintf(text, sizeof text, "%ld", std::lround(position)); break;
        }
        return text;
    }

    // Moves to the next multiple of the step, clamps it to the range, then stores it. A
    // sensitivity of -0.1 stepped up gives 0, which skips_zero turns into 1 × 0.1 = 0.1.
    unsigned step(int direction) override {
        const float position = this->position();
        // A hand-written value beyond an end stays until a step leads back.
        if ((direction > 0 && position >= range_.high) || (direction < 0 && position <= range_.low)) {
            // A position at or past the end it is moving toward is left untouched, so no clamp
            // pulls a hand-written value back.
            return change_none;
        }
        float next = within_range(next_mark(position, direction));
        if (range_.skips_zero && next == 0.0f) next = direction * range_.step;
        return store(next);
    }

    // Where to draw the slider's knob, from 0 at low to 1 at high. A position outside the range is
    // clamped first, so it shows at the nearer end. Needs high greater than low.
    float fraction() const override {
        return (std::clamp(position(), range_.low, range_.high) - range_.low) / (range_.high - range_.low);
    }

    // Turns a drag into a position on a whole step. On the sensitivity range of -5 to 5, a
    // fraction of 0.5 lands on 0; as 0.5 is not below 0.5, skips_zero makes it +0.1.
    unsigned set_fraction(float fraction) override {
        fraction = std::clamp(fraction, 0.0f, 1.0f);
        float next = within_range(snapped(range_.low + fraction * (range_.high - range_.low)));
        // A drag onto zero goes to the side of zero that the pointer is on.
        if (range_.skips_zero && next == 0.0f) next = fraction < 0.5f ? -range_.step : range_.step;
        return store(next);
    }

private:
    float value() const { return read_setting(*config_, setting_); }
    float position() const { return scale_.position_of(value()); }

    // The next whole step from the position in the direction (a position
    // between steps goes to the one beside it).
    float next_mark(float position, int direction) const {
        // Counts steps in double so that a position stored as a float just off a mark is still
        // read as that mark.
        const double steps = static_cast<double>(position) / range_.step;
        const double tolerance = 1e-4;
        // The tolerance keeps a position on a mark from counting as just below it. With step 0.1
        // and position 0.4, steps is about 4.0, so up gives floor(4.0001) + 1 = 5, which is 0.5,
        // and down gives ceil(3.9999) - 1 = 3, which is 0.3. A position of 0.35 goes up to 0.4 and
        // down to 0.3.
        const double mark = direction > 0 ? std::floor(steps + tolerance) + 1.0 : std::ceil(steps - tolerance) - 1.0;
        return static_cast<float>(mark * range_.step);
    }

    float snapped(float position) const {
        return static_cast<float>(std::round(static_cast<double>(position) / range_.step) * range_.step);
    }

    float within_range(float position) const { return std::clamp(position, range_.low, range_.high); }

    // Compares the new value exactly with the stored one, so a step or drag that changes nothing
    // returns change_none and the caller hears nothing.
    unsigned store(float position) {
        const float next = scale_.value_of(position);
        if (next == value()) return change_none;
        config_->set<float>(setting_.key, next);
        return change_;
    }

    game::Config* config_;
    BoundedSetting<float> setting_;
    Range range_;
    Format format_;
    Change change_;
    SliderScale scale_;
};

// An int setting that is on (1) or off (0).
class ToggleRow : public OptionRow {
public:
    ToggleRow(const Label& label, game::Config* config, Setting<int> setting, Change change)
        : OptionRow(label, Kind::toggle), config_(config), setting_(setting), change_(change) {}

    std::string value_text() const override { return on_off_text(is_on()); }
    bool is_on() const override { return read_setting(*config_, setting_) != 0; }
    // A step either way flips the switch, the same as pressing it.
    unsigned step(int) override { return activate(); }
    // Stores 1 or 0, whatever other non-zero number was there, and always reports its change.
    unsigned activate() override {
        config_->set<int>(setting_.key, is_on() ? 0 : 1);
        return change_;
    }

private:
    game::Config* config_;
    Setting<int> setting_;
    Change change_;
};

// Inverting the vertical mouse is a negative vertical factor.
class InvertVerticalRow : public OptionRow {
public:
    InvertVerticalRow(const Label& label, game::Config* config) : OptionRow(label, Kind::toggle), config_(config) {}

    std::string value_text() const override { return on_off_text(is_on()); }
    // The switch reads as on while the vertical mouse factor is negative; there is no separate
    // setting behind it.
    bool is_on() const override { return factor() < 0.0f; }
    unsigned step(int) override { return activate(); }
    unsigned activate() override {
        const float factor = this->factor();
        // Flips the factor's sign. A factor of 0 has no sign to flip, so it becomes -1 and the
        // switch still turns on.
        config_->set<float>(settings::mouse_y_sensitivity.key, factor != 0.0f ? -factor : -1.0f);
        return change_input;
    }

private:
    float factor() const { return read_setting(*config_, settings::mouse_y_sensitivity); }

    game::Config* config_;
};

// One of a list of choices; the arrows stop at the ends, a click goes round.
class ChoiceRow : public OptionRow {
public:
    ChoiceRow(const Label& label, int count, Change change)
        : OptionRow(label, Kind::choice), count_(count), change_(change) {}

    // The arrows clamp at the ends and do not wrap. Moving left from index 0 leaves it at 0 and
    // returns change_none. With fewer than two choices nothing moves.
    unsigned step(int direction) override {
        if (count_ < 2) return change_none;
        const int current = chosen();
        const int next = std::clamp(current + direction, 0, count_ - 1);
        if (next == current) return change_none;
        choose(next);
        return change_;
    }

    // A press wraps around: with 3 choices at index 2, the next is (2 + 1) % 3 = 0.
    unsigned activate() override {
        if (count_ < 2) return change_none;
        choose((chosen() + 1) % count_);
        return change_;
    }

protected:
    virtual int chosen() const = 0;
    virtual void choose(int index) = 0;

private:
    int count_;
    Change change_;
};

class WindowSizeRow : public ChoiceRow {
public:
    WindowSizeRow(const Label& label, game::Config* config, std::vector<WindowSize> sizes)
        : ChoiceRow(label, static_cast<int>(sizes.size()), change_window_size), config_(config),
          sizes_(std::move(sizes)) {}

    std::string value_text() const override {
        const WindowSize size = current();
        return std::to_string(size.width) + " " + text::times + " " + std::to_string(size.height);
    }

protected:
    // A stored size that is not in the list counts as index 0 for stepping, though value_text
    // still shows the stored size.
    int chosen() const override {
        auto found = std::find(sizes_.begin(), sizes_.end(), current());
        return found == sizes_.end() ? 0 : static_cast<int>(found - sizes_.begin());
    }
    // Writes the width and the height as two settings, both from the same entry.
    void choose(int index) override {
        config_->set<int>(settings::width.key, sizes_[index].width);
        config_->set<int>(settings::height.key, sizes_[index].height);
    }

private:
    WindowSize current() const {
        const int height = read_setting(*config_, settings::height);
        return WindowSize{read_setting(*config_, settings::width), height};
    }

    game::Config* config_;
    std::vector<WindowSize> sizes_;
};

class MultiSampleRow : public ChoiceRow {
public:
    MultiSampleRow(const Label& label, game::Config* config, std::vector<int> types, int in_effect)
        : ChoiceRow(label, static_cast<int>(types.size()), change_multi_sample), config_(config),
          types_(std::move(types)), in_effect_(in_effect) {}

    std::string value_text() const override {
        // With no types offered, the row shows off; the guard keeps it from indexing an empty
        // list.
        const int type = types_.empty() ? 0 : types_[chosen()];
        return type == 0 ? on_off_text(false) : std::to_string(type) + "x";
    }

protected:
    // A type the device does not offer shows as what the device uses instead.
    int chosen() const override {
        // Falls back first to the type in effect, then to index 0.
        const int stored = read_setting(*config_, settings::multi_sample_type);
        auto found = std::find(types_.begin(), types_.end(), stored);
        if (found == types_.end()) found = std::find(types_.begin(), types_.end(), in_effect_);
        return found == types_.end() ? 0 : static_cast<int>(found - types_.begin());
    }
    void choose(int index) override {
        config_->set<int>(settings::multi_sample_type.key, types_[index]);
        // Remembers the choice as the one in effect, so a later stored value that matches no
        // offered type shows as this choice.
        in_effect_ = types_[index];
    }

private:
    game::Config* config_;
    std::vector<int> types_;
    int in_effect_;
};

// An int setting that takes one of a few values, each shown in its own way.
class ListRow : public ChoiceRow {
public:
    struct Entry {
        int value;
        std::string text;
    };

    ListRow(const Label& label, game::Config* config, Setting<int> setting, std::vector<Entry> entries, Change change)
        : ChoiceRow(label, static_cast<int>(entries.size()), change), config_(config), setting_(setting),
          entries_(std::move(entries)) {}

    std::string value_text() const override { return entries_[chosen()].text; }

protected:
    // A value not in the list shows as the default (which reading it makes it).
    int chosen() const override {
        // Reads through get with the fallback, not read_setting, so the stored number is matched
        // as it is.
        const int stored = config_->get<int>(setting_.key, setting_.fallback);
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].value == stored) return static_cast<int>(i);
        }
        // When nothing matches, the entry holding the fallback is chosen, and index 0 if no entry
        // holds it.
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].value == setting_.fallback) return static_cast<int>(i);
        }
        return 0;
    }
    void choose(int index) override { config_->set<int>(setting_.key, entries_[index].value); }

private:
    game::Config* config_;
    Setting<int> setting_;
    std::vector<ListRow::Entry> entries_;
};

std::string label_text(const Label& label) { return std::string(label.english) + "  " + label.japanese; }

class KeyRow : public OptionRow {
public:
    // binding_ is set in the body, not the initializer list; the row's BindingEditor works on the
    // same Config as every other row's.
    KeyRow(const Label& label, game::Config* config, int binding) : OptionRow(label, Kind::key), editor_(config) {
        binding_ = binding;
    }
    // The name of the key bound now, looked up each time, so a new binding or a restore shows at
    // once.
    std::string value_text() const override { return key_name(editor_.key_code(binding_)); }

private:
    BindingEditor editor_;
};

class JoystickButtonRow : public OptionRow {
public:
    JoystickButtonRow(const Label& label, game::Config* config, int binding)
        : OptionRow(label, Kind::joystick_button), editor_(config) {
        binding_ = binding;
    }
    // The joystick button bound, shown as "Button " and its number.
    std::string value_text() const override { return "Button " + std::to_string(editor_.joystick_button(binding_)); }

private:
    BindingEditor editor_;
};

class PadButtonRow : public OptionRow {
public:
    PadButtonRow(const Label& label, game::Config* config, int binding, const DWORD* family)
        : OptionRow(label, Kind::pad_button), editor_(config), family_(family) {
        binding_ = binding;
    }
    // Reads the family through the pointer each time, so the names follow whichever kind of pad is
    // in use now.
    std::string value_text() const override { return pad_button_label(editor_.pad_button(binding_), *family_); }

private:
    BindingEditor editor_;
    const DWORD* family_;
};

class RestoreControlsRow : public OptionRow {
public:
    // Sets the OptionRow messages for this action: one shown once the defaults are back, one shown
    // when a second press is asked for.
    RestoreControlsRow(const Label& label, game::Config* config) : OptionRow(label, Kind::action), editor_(config) {
        done_ = to_message(text::controls_restored);
        confirm_ = to_message(text::confirm_restore);
    }
    std::string value_text() const override { return ""; }
    // Puts every binding back to its default and reports an input change.
    unsigned activate() override {
        editor_.restore_defaults();
        return change_input;
    }

private:
    BindingEditor editor_;
};

// The row's column and slot set where it is drawn; its place in rows sets its index. The reference
// returned stays valid as more rows are added, since rows holds unique_ptrs.
OptionRow& place(OptionsPage& page, std::unique_ptr<OptionRow> row, int column, int slot) {
    row->column_ = column;
    row->slot_ = slot;
    page.rows.push_back(std::move(row));
    return *page.rows.back();
}

// The next row of a one-column page.
void add_row(OptionsPage& page, std::unique_ptr<OptionRow> row) {
    // The slot is the number of rows already on the page, so add_row only gives whole rows in
    // order while nothing was placed at a slot of its own first.
    place(page, std::move(row), 0, static_cast<int>(page.rows.size()));
}

// The labels of the bindings, in the order of key_bindings; the joystick's
// and the pad's are those of a, b, x, y, l, r among them.
constexpr const Label* key_labels[key_binding_count] = {
    &text::side_step_left, &text::side_step_right, &text::forward,  &text::walk_back, &text::jump_or_use,
    &text::walk,           &text::button_x,        &text::button_y, &text::button_l,  &text::button_r,
};
// The index in key_labels of the first binding a button can take. Button binding b has the label
// key_labels[4 + b], so the buttons offered, 0, 1, 4 and 5, read as jump_or_use, walk, button_l
// and button_r.
constexpr int first_button_binding = 4;
// The keys as a player reads them: the way to walk first. X and Y are read
// but no screen uses them yet, so they are not offered.
constexpr int key_order[] = {2, 3, 0, 1, 4, 5, 8, 9};
// The joystick's and the pad's buttons offered: a, b, l, r.
constexpr int button_order[] = {0, 1, 4, 5};

}  // namespace

// binding must be from 0 to key_binding_count - 1; it is not checked.
const Label& key_binding_label(int binding) { return *key_labels[binding]; }

const Label& button_binding_label(int binding) { return *key_labels[first_button_binding + binding]; }

std::vector<OptionsPage> make_options_pages(game::Config* config, const DisplayChoices& display,
                                            const DWORD* pad_family) {
    using Format = SliderRow::Format;
    // -5 to 5 in tenths. The steps pass over 0, so the mouse factors are never set to 0 from this
    // screen.
    const SliderRow::Range sensitivity{-5.0f, 5.0f, 0.1f, true};
    // The pages go in tab order by index: mouse, sound, display, game play, controls.
    std::vector<OptionsPage> pages(5);

    pages[0].tab = text::mouse_tab;
    add_row(pages[0], std::make_unique<SliderRow>(text::horizontal_sensitivity, config,
                                                  unbounded(settings::mouse_x_sensitivity), sensitivity,
                                                  Format::one_decimal, change_input));
    add_row(pages[0], std::make_unique<SliderRow>(text::vertical_sensitivity, config,
                                                  unbounded(settings::mouse_y_sensitivity), sensitivity,
                                                  Format::one_decimal, change_input));
    add_row(pages[0], std::make_unique<InvertVerticalRow>(text::invert_vertical, config));
    // The pad's right stick under its own title, a row's space below the mouse.
    pages[0].section_titles.push_back(SectionTitle{0, 3, text::game_pad});
    const BoundedSetting<float>& look_speed = settings::pad_look_sensitivity;
    // The slider's ends are the setting's own bounds, so a drag can never store a value the
    // setting would refuse.
    place(pages[0],
          std::make_unique<SliderRow>(text::look_speed, config, look_speed,
                                      SliderRow::Range{look_speed.low, look_speed.high, 0.1f, false}, Format::one_decimal,
                                      change_input),
          0, 4);
    place(pages[0], std::make_unique<ToggleRow>(text::invert_vertical, config, settings::pad_invert_y, change_input),
          0, 5);
    place(pages[0], std::make_unique<ToggleRow>(text::rumble, config, settings::pad_rumble, change_input), 0, 6);

    pages[1].tab = text::sound_tab;
    // The percent shown is how loud, not the decibels the file holds.
    add_row(pages[1], std::make_unique<SliderRow>(text::volume, config, settings::volume,
                                                  SliderRow::Range{0.0f, 1.0f, 0.05f, false}, Format::percent,
                                                  change_volume, loudness_scale));
    add_row(pages[1], std::make_unique<ToggleRow>(text::mute, config, settings::mute, change_mute));

    pages[2].tab = text::display_tab;
    add_row(pages[2],
            std::make_unique<ToggleRow>(text::full_screen, config, settings::full_screen, change_full_screen));
    add_row(pages[2], std::make_unique<WindowSizeRow>(text::window_size, config, display.window_sizes));
    add_row(pages[2], std::make_unique<MultiSampleRow>(text::multisampling, config, display.multi_sample_types,
                                                       display.multi_sample_type_in_effect));
    add_row(pages[2],
            std::make_unique<ToggleRow>(text::show_frame_rate, config, settings::display_fps, change_frame_rate));
    // With unbounded, any stored distance stays as it is; the slider only moves from 100 to 1500
    // in steps of 50.
    add_row(pages[2], std::make_unique<SliderRow>(text::draw_distance, config, unbounded(settings::draw_distance),
                                                  SliderRow::Range{100.0f, 1500.0f, 50.0f, false}, Format::whole,
                                                  change_stored));
    add_row(pages[2], std::make_unique<SliderRow>(text::detail_distance, config, unbounded(settings::detail_distance),
                                                  SliderRow::Range{0.0f, 500.0f, 10.0f, false}, Format::whole,
                                                  change_stored));
    add_row(pages[2],
            std::make_unique<ToggleRow>(text::vertical_sync, config, settings::vertical_sync, change_frame_pacing));
    // Entry 0 is shown as off and entry 1 as the display rate label; a stored cap that is in no
    // entry shows as the fallback's entry.
    add_row(pages[2], std::make_unique<ListRow>(text::frame_rate_cap, config, settings::frame_rate_cap,
                                                std::vector<ListRow::Entry>{{0, on_off_text(false)},
                                                                            {30, "30"},
                                                                            {60, "60"},
                                                                            {1, label_text(text::display_rate)}},
                                                change_frame_pacing));
    add_row(pages[2], std::make_unique<ListRow>(text::render_scale, config, settings::render_scale,
                                                std::vector<ListRow::Entry>{{0, label_text(text::automatic)},
                                                                            {100, "100%"},
                                                                            {75, "75%"},
                                                                            {50, "50%"}},
                                                change_render_scale));

    pages[3].tab = text::game_play_tab;
    // As far as the camera goes either way.
    const BoundedSetting<float>& field_of_view = settings::field_of_view;
    add_row(pages[3], std::make_unique<SliderRow>(text::field_of_view, config, field_of_view,
                                                  SliderRow::Range{field_of_view.low, field_of_view.high, 5.0f, false},
                                                  Format::whole, change_stored));
    add_row(pages[3], std::make_unique<ToggleRow>(text::ghost, config, settings::ghost, change_stored));

    OptionsPage& controls = pages[4];
    controls.tab = text::controls_tab;
    controls.column_titles = {text::keyboard_and_mouse, text::joystick};
    int slot = 0;
    // Column 0 holds the eight keys in key_order, slots 0 to 7.
    for (int binding : key_order) place(controls, std::make_unique<KeyRow>(*key_labels[binding], config, binding), 0, slot++);
    // The joystick's buttons, then the pad's under their own title, then the way back to the defaults.
    slot = 0;
    for (int binding : button_order) {
        place(controls, std::make_unique<JoystickButtonRow>(button_binding_label(binding), config, binding), 1, slot++);
    }
    controls.section_titles.push_back(SectionTitle{1, slot++, text::game_pad});
    for (int binding : button_order) {
        place(controls, std::make_unique<PadButtonRow>(button_binding_label(binding), config, binding, pad_family), 1,
              slot++);
    }
    // The restore row goes last in column 1, at the slot after the last pad button.
    place(controls, std::make_unique<RestoreControlsRow>(text::restore_defaults, config), 1, slot);
    return pages;
}

}  // namespace pinwheel
