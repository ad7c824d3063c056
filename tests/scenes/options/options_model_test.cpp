// The options screen's handling of the pointer, the keys and the joystick:
// focus, pages, values changed by clicks and drags, and the wait for a key or
// joystick button to bind.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/gamepad.h"
#include "platform/win32.h"
#include "scenes/options/OptionsModel.h"
#include "settings/Config.h"

namespace {

using namespace pinwheel;
using Focus = OptionsModel::Focus;

enum Page { mouse_page, sound_page, display_page, game_play_page, controls_page };

const DisplayChoices display{{{640, 480}, {800, 600}, {1280, 720}}, {0, 2, 4}, 0};

int centre_x(const RECT& rect) { return (rect.left + rect.right) / 2; }
int centre_y(const RECT& rect) { return (rect.top + rect.bottom) / 2; }

// The screen at 640 × 480 with its store, driven a frame at a time.
class OptionsScreen : public ::testing::Test {
protected:
    OptionsOutcome frame(const std::function<void(OptionsInput&)>& set = nullptr) {
        OptionsInput input;
        input.pointer_x = pointer_x_;
        input.pointer_y = pointer_y_;
        input.pad_present = pad_present_;
        if (set) set(input);
        pointer_x_ = input.pointer_x;
        pointer_y_ = input.pointer_y;
        return model_.update(input, layout_);
    }
    OptionsOutcome click_at(int x, int y) {
        return frame([&](OptionsInput& in) {
            in.pointer_moved = x != pointer_x_ || y != pointer_y_;
            in.pointer_x = x;
            in.pointer_y = y;
            in.click = in.click_held = true;
        });
    }
    OptionsOutcome press(bool OptionsInput::*what) {
        return frame([&](OptionsInput& in) { in.*what = true; });
    }
    OptionsOutcome key(int virtual_key) {
        return frame([&](OptionsInput& in) { in.new_key = virtual_key; });
    }
    void show(Page page) { click_at(centre_x(layout_.tab(page, 5)), centre_y(layout_.tab(page, 5))); }
    const RECT row_rect(int index) const {
        const OptionRow& row = *model_.page().rows[index];
        return layout_.row(row.column_, row.slot_, model_.page().columns());
    }
    int index_of_kind(OptionRow::Kind kind, int binding) const {
        const auto& rows = model_.page().rows;
        for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
            if (rows[i]->kind_ == kind && rows[i]->binding_ == binding) return i;
        }
        return -1;
    }
    int index_of(const char* english) const {
        const auto& rows = model_.page().rows;
        for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
            if (std::string(rows[i]->label_.english) == english) return i;
        }
        return -1;
    }

    game::Config config_;
    OptionsModel model_{&config_, display};
    OptionsLayout layout_{640, 480};
    int pointer_x_ = 0;
    int pointer_y_ = 0;
    bool pad_present_ = false;
};

TEST_F(OptionsScreen, KeysMoveTheFocusBetweenBackTabsAndRows) {
    EXPECT_EQ(model_.focus(), Focus::tabs);
    press(&OptionsInput::down);
    EXPECT_EQ(model_.focus(), Focus::row);
    EXPECT_EQ(model_.focus_row(), 0);
    frame();
    press(&OptionsInput::up);
    EXPECT_EQ(model_.focus(), Focus::tabs);
    frame();
    press(&OptionsInput::right);  // on the tabs: the next page
    EXPECT_EQ(model_.page_index(), sound_page);
    press(&OptionsInput::next_tab);  // R, from anywhere
    press(&OptionsInput::previous_tab);
    press(&OptionsInput::previous_tab);
    EXPECT_EQ(model_.page_index(), mouse_page);
    press(&OptionsInput::previous_tab);  // round to the last
    EXPECT_EQ(model_.page_index(), controls_page);
    frame();
    press(&OptionsInput::up);
    EXPECT_EQ(model_.focus(), Focus::back);
    EXPECT_TRUE(press(&OptionsInput::confirm).leave);
}

TEST_F(OptionsScreen, HeldDirectionsRepeatAfterAPause) {
    OptionsModel::Repeat repeat;
    std::vector<int> fired;
    for (int frame = 1; frame <= 30; ++frame) {
        if (repeat.fires(true)) fired.push_back(frame);
    }
    EXPECT_EQ(fired, (std::vector<int>{1, 19, 23, 27}));
    EXPECT_FALSE(repeat.fires(false));
    EXPECT_TRUE(repeat.fires(true));
}

TEST_F(OptionsScreen, LeftAndRightChangeTheFocusedValueAndEscapeLeaves) {
    show(sound_page);
    press(&OptionsInput::down);
    const OptionsOutcome outcome = press(&OptionsInput::left);
    EXPECT_EQ(outcome.changes, change_volume);
    EXPECT_EQ(outcome.sound, OptionsOutcome::Sound::ok);  // heard at the new volume
    EXPECT_NEAR(config_.get<float>("audio.volume", 1.0f), 0.9926f, 1e-4f);  // 95 % as loud
    EXPECT_TRUE(press(&OptionsInput::escape).leave);
}

TEST_F(OptionsScreen, ThePointerPicksPagesAndSetsValues) {
    show(sound_page);
    EXPECT_EQ(model_.page_index(), sound_page);
    // The volume bar: a click sets the value there, a drag follows the pointer.
    const RECT bar = layout_.slider_bar(0, 0, 1);
    EXPECT_EQ(click_at(bar.left + (bar.right - bar.left) / 2, centre_y(bar)).changes, change_volume);
    EXPECT_FLOAT_EQ(config_.get<float>("audio.volume", 1.0f), 0.9f);  // half as loud: 10 dB down
    frame([&](OptionsInput& in) {
        in.click_held = true;
        in.pointer_moved = true;
        in.pointer_x = bar.right + 40;
    });
    EXPECT_FLOAT_EQ(config_.get<float>("audio.volume", 1.0f), 1.0f);
    frame();  // let go
    frame([&](OptionsInput& in) {
        in.pointer_moved = true;
        in.pointer_x = bar.left;
    });
    EXPECT_FLOAT_EQ(config_.get<float>("audio.volume", 1.0f), 1.0f);

    // The window size's arrows step; a click on the size itself goes round.
    show(display_page);
    const int size = index_of("Window size");
    const RECT next = layout_.next_arrow(0, model_.page().rows[size]->slot_, 1);
    EXPECT_EQ(click_at(centre_x(next), centre_y(next)).changes, change_window_size);
    EXPECT_EQ(config_.get<int>("video.width", 0), 800);
    frame();
    const RECT value = layout_.value_area(0, model_.page().rows[size]->slot_, 1);
    click_at(centre_x(value), centre_y(value));
    EXPECT_EQ(config_.get<int>("video.width", 0), 1280);

    // A click on nothing clicks.
    frame();
    EXPECT_EQ(click_at(5, 470).sound, OptionsOutcome::Sound::click);
    frame();
    const RECT back = layout_.back_button();
    EXPECT_TRUE(click_at(centre_x(back), centre_y(back)).leave);
}

// A switch or a choice changes on its own control, not on its label: a row
// that moved under the pointer (the window changed size) is not changed by a
// click meant for another.
TEST_F(OptionsScreen, SwitchesAndChoicesChangeOnlyOnTheirControls) {
    show(display_page);
    struct Case {
        const char* row;
        bool on_control;
        const char* key;
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"Full screen", false, "video.full_screen", "0", "0"},
        {"Full screen", true, "video.full_screen", "0", "1"},
        {"Window size", false, "video.width", "640", "640"},
        {"Window size", true, "video.width", "640", "800"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + (c.on_control ? " on its control" : " on its label"));
        config_.set<std::string>(c.key, c.before);
        const OptionRow& row = *model_.page().rows[index_of(c.row)];
        const RECT box = row_rect(index_of(c.row));
        const RECT control = row.kind_ == OptionRow::Kind::toggle ? layout_.switch_box(0, row.slot_, 1)
                                                                  : layout_.value_area(0, row.slot_, 1);
        frame();
        const OptionsOutcome outcome =
            c.on_control ? click_at(centre_x(control), centre_y(control)) : click_at(box.left + 20, centre_y(box));
        EXPECT_EQ(config_.get<std::string>(c.key, ""), c.after);
        EXPECT_EQ(outcome.sound, c.on_control ? OptionsOutcome::Sound::ok : OptionsOutcome::Sound::click);
    }
}

// The settings file is written once the player lets go: the model says when
// a drag or a held direction may still bring another value.
TEST_F(OptionsScreen, AdjustingLastsUntilTheDragOrTheDirectionIsLetGo) {
    show(sound_page);
    EXPECT_FALSE(model_.adjusting());
    const RECT bar = layout_.slider_bar(0, 0, 1);
    click_at(bar.left, centre_y(bar));
    EXPECT_TRUE(model_.adjusting());
    frame([&](OptionsInput& in) {
        in.click_held = true;
        in.pointer_moved = true;
        in.pointer_x = bar.right;
    });
    EXPECT_TRUE(model_.adjusting());
    frame();
    EXPECT_FALSE(model_.adjusting());

    press(&OptionsInput::down);
    EXPECT_TRUE(model_.adjusting());
    for (int held = 0; held < 30; ++held) press(&OptionsInput::left);
    EXPECT_TRUE(model_.adjusting());
    frame();
    EXPECT_FALSE(model_.adjusting());
}

TEST_F(OptionsScreen, AKeyRowWaitsForTheNewKey) {
    show(controls_page);
    const int forward = index_of("Forward");
    click_at(centre_x(row_rect(forward)), centre_y(row_rect(forward)));
    ASSERT_EQ(model_.capture_row(), forward);
    EXPECT_EQ(model_.message().english, "Press a key for Forward.  Esc cancels.");

    // While waiting, nothing else moves; F5 stays the full-screen key.
    EXPECT_EQ(press(&OptionsInput::next_tab).changes, change_none);
    EXPECT_EQ(model_.page_index(), controls_page);
    key(VK_F1 + 4);
    EXPECT_EQ(model_.capture_row(), forward);

    EXPECT_EQ(key('I').changes, change_input);
    EXPECT_EQ(model_.capture_row(), -1);
    EXPECT_EQ(config_.get<char>("input.key.up", '?'), 'I');
    EXPECT_TRUE(model_.message().empty());

    // Another row's key swaps, and says so.
    frame();
    click_at(centre_x(row_rect(forward)), centre_y(row_rect(forward)));
    key('S');
    EXPECT_EQ(config_.get<char>("input.key.up", '?'), 'S');
    EXPECT_EQ(config_.get<char>("input.key.down", '?'), 'I');
    EXPECT_EQ(model_.message().english, "Swapped with Walk back.");

    // A key the setting cannot hold is refused, and says so.
    frame();
    click_at(centre_x(row_rect(forward)), centre_y(row_rect(forward)));
    EXPECT_EQ(key(VK_SPACE).changes, change_none);
    EXPECT_EQ(model_.message().english, "Space cannot be used for Forward.");
    EXPECT_EQ(config_.get<char>("input.key.up", '?'), 'S');
}

TEST_F(OptionsScreen, EscapeOrAClickElsewhereStopsTheWaitWithoutLeaving) {
    show(controls_page);
    press(&OptionsInput::down);
    press(&OptionsInput::confirm);
    ASSERT_GE(model_.capture_row(), 0);
    const OptionsOutcome cancelled = press(&OptionsInput::escape);
    EXPECT_FALSE(cancelled.leave);
    EXPECT_EQ(model_.capture_row(), -1);
    EXPECT_EQ(config_.get<char>("input.key.up", 'W'), 'W');

    frame();
    press(&OptionsInput::confirm);
    ASSERT_GE(model_.capture_row(), 0);
    frame([](OptionsInput& in) {
        in.new_key = VK_LBUTTON;
        in.click = true;
    });
    EXPECT_EQ(model_.capture_row(), -1);
    EXPECT_EQ(config_.get<char>("input.key.up", 'W'), 'W');
}

TEST_F(OptionsScreen, JoystickRowsWaitForAJoystickButtonWhenThereIsOne) {
    for (bool present : {false, true}) {
        game::Config config;
        OptionsModel model(&config, display);
        auto step = [&](const std::function<void(OptionsInput&)>& set) {
            OptionsInput in;
            in.joystick_present = present;
            set(in);
            model.update(in, layout_);
        };
        step([](OptionsInput& in) { in.previous_tab = true; });  // round to the controls
        step([](OptionsInput& in) { in.down = true; });
        step([](OptionsInput&) {});
        step([](OptionsInput& in) { in.right = true; });  // across to the joystick's first row
        step([](OptionsInput& in) { in.confirm = true; });
        if (!present) {
            EXPECT_EQ(model.capture_row(), -1);
            EXPECT_EQ(model.message().english, "No joystick is connected.");
            continue;
        }
        ASSERT_GE(model.capture_row(), 0);
        EXPECT_EQ(model.page().rows[model.capture_row()]->kind_, OptionRow::Kind::joystick_button);
        step([](OptionsInput& in) { in.new_key = 'Q'; });  // keys do not answer a joystick row
        EXPECT_GE(model.capture_row(), 0);
        step([](OptionsInput& in) { in.new_joystick_button = 3; });
        EXPECT_EQ(model.capture_row(), -1);
        EXPECT_EQ(config.get<int>("input.joystick.a", 0), 3);
        EXPECT_EQ(config.get<int>("input.joystick.b", 0), 1);
        EXPECT_EQ(model.message().english, "Swapped with Walk (hold).");
    }
}

TEST_F(OptionsScreen, PadRowsWaitForAPadButtonWhenThereIsOne) {
    show(controls_page);
    const int pad_jump = index_of_kind(OptionRow::Kind::pad_button, 0);
    ASSERT_GE(pad_jump, 0);
    const RECT row = row_rect(pad_jump);
    click_at(centre_x(row), centre_y(row));
    EXPECT_EQ(model_.capture_row(), -1);
    EXPECT_EQ(model_.message().english, "No game pad is connected.");

    pad_present_ = true;
    frame();
    click_at(centre_x(row), centre_y(row));
    ASSERT_EQ(model_.capture_row(), pad_jump);
    EXPECT_EQ(model_.message().english, "Press a button on the pad for Jump / use.  Esc or Back cancels.");
    // The d-pad and Start are no bindings: the wait goes on. B is a binding
    // here, not the way back, and swaps with the button that had it.
    frame([](OptionsInput& in) { in.new_pad_button = GAMEPAD_BUTTON_DPAD_UP; });
    frame([](OptionsInput& in) { in.new_pad_button = GAMEPAD_BUTTON_START; });
    EXPECT_EQ(model_.capture_row(), pad_jump);
    const OptionsOutcome bound = frame([](OptionsInput& in) {
        in.new_pad_button = GAMEPAD_BUTTON_B;
        in.back = true;
    });
    EXPECT_FALSE(bound.leave);
    EXPECT_EQ(bound.changes, change_input);
    EXPECT_EQ(config_.get<std::string>("input.pad.a", ""), "b");
    EXPECT_EQ(config_.get<std::string>("input.pad.x", ""), "a");
    EXPECT_EQ(model_.message().english, "Swapped with Button X.");

    // A PlayStation pad names its buttons as they are printed on it.
    frame([](OptionsInput& in) { in.pad_family = GAMEPAD_FAMILY_PS4; });
    EXPECT_EQ(model_.page().rows[pad_jump]->value_text(), "Circle");

    // Back (as Escape) ends the wait and changes nothing.
    frame();
    click_at(centre_x(row), centre_y(row));
    ASSERT_EQ(model_.capture_row(), pad_jump);
    EXPECT_FALSE(press(&OptionsInput::escape).leave);
    EXPECT_EQ(model_.capture_row(), -1);
    EXPECT_EQ(config_.get<std::string>("input.pad.a", ""), "b");
}

// The pad's B leaves the screen as Escape does, when nothing waits for a button.
TEST_F(OptionsScreen, ThePadsBLeaves) { EXPECT_TRUE(press(&OptionsInput::back).leave); }

TEST_F(OptionsScreen, RestoringTheDefaultsAsksFirst) {
    config_.set<char>("input.key.up", 'I');
    show(controls_page);
    const int restore = index_of("Restore defaults");
    const RECT button = row_rect(restore);
    click_at(centre_x(button), centre_y(button));
    EXPECT_EQ(model_.confirm_row(), restore);
    EXPECT_EQ(model_.message().english, "Press again to put every control back to its default.");
    EXPECT_EQ(config_.get<char>("input.key.up", '?'), 'I');

    // Looking elsewhere forgets the question.
    frame([](OptionsInput& in) { in.pointer_moved = true; in.pointer_x = 100; in.pointer_y = 150; });
    EXPECT_EQ(model_.confirm_row(), -1);
    EXPECT_TRUE(model_.message().empty());
    click_at(centre_x(button), centre_y(button));
    frame();
    EXPECT_EQ(config_.get<char>("input.key.up", '?'), 'I');
    EXPECT_EQ(click_at(centre_x(button), centre_y(button)).changes, change_input);
    EXPECT_EQ(config_.get<char>("input.key.up", '?'), 'W');
    EXPECT_EQ(model_.message().english, "The controls are back to their defaults.");
}

// A key refused because its binding cannot take the old key in exchange says so.
TEST_F(OptionsScreen, ARefusedSwapSaysWhy) {
    show(controls_page);
    const int jump = index_of("Jump / use");
    click_at(centre_x(row_rect(jump)), centre_y(row_rect(jump)));
    EXPECT_EQ(key('W').changes, change_none);
    EXPECT_EQ(model_.message().english, "W is Forward's key, and Forward cannot take Mouse L in exchange.");
    EXPECT_EQ(config_.get<int>("input.key.a", 0), VK_LBUTTON);
}

// X and Y are read but nothing uses them yet: the screen does not offer them,
// and the walking button says it is held.
TEST_F(OptionsScreen, TheControlsOfferOnlyButtonsThatDoSomething) {
    show(controls_page);
    for (const auto& row : model_.page().rows) {
        const bool key_x_or_y = row->kind_ == OptionRow::Kind::key && (row->binding_ == 6 || row->binding_ == 7);
        const bool button_x_or_y = row->kind_ != OptionRow::Kind::key && (row->binding_ == 2 || row->binding_ == 3);
        EXPECT_FALSE(key_x_or_y || button_x_or_y) << row->label_.english;
    }
    EXPECT_GE(index_of("Walk (hold)"), 0);
    EXPECT_EQ(index_of("Walk"), -1);
}

}  // namespace
