// The options screen's settings without drawing: each row's value as the
// settings store holds it, the changes a row makes, the key and joystick
// bindings with their swaps, and the window sizes offered.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/Bindings.h"
#include "input/Input.h"
#include "platform/win32.h"
#include "scenes/options/BindingEditor.h"
#include "scenes/options/DisplayChoices.h"
#include "scenes/options/OptionsRows.h"
#include "settings/Config.h"
#include "support/TestSupport.h"

namespace {

using namespace pinwheel;

enum Page { mouse_page, sound_page, display_page, game_play_page, controls_page };

const DisplayChoices display{{{640, 480}, {800, 600}, {1280, 720}}, {0, 2, 4}, 0};
// The pad rows name the buttons of a pad of the standard layout.
const DWORD standard_pad = 0;

// A settings store read from the text of a settings file, as the game reads it.
game::Config config_from(const std::string& text) {
    test_support::TempFolder folder;
    folder.write("pinwheel.config", text);
    game::Config config;
    config.load((folder / "pinwheel.config").c_str());
    return config;
}

OptionRow& row_of(std::vector<OptionsPage>& pages, Page page, const char* english) {
    for (auto& row : pages[page].rows) {
        if (std::string(row->label_.english) == english) return *row;
    }
    throw std::runtime_error(std::string("no row ") + english);
}

std::string stored(const game::Config& config, const std::string& key) {
    auto found = config.entries().find(key);
    return found == config.entries().end() ? "(none)" : found->second;
}

TEST(OptionsSettings, SlidersStepWithinTheirEndsAndOverZero) {
    struct Case {
        Page page;
        const char* row;
        const char* key;
        const char* file_value;  // nullptr: not in the file
        int direction;
        float expected;
        unsigned change;
    };
    const Case cases[] = {
        // The volume steps in loudness: 95 % as loud is 0.74 dB down.
        {sound_page, "Volume", "audio.volume", "1", -1, 0.9926f, change_volume},
        {sound_page, "Volume", "audio.volume", "1", +1, 1.0f, change_none},
        {sound_page, "Volume", "audio.volume", "0.02", -1, 0.0f, change_volume},
        {sound_page, "Volume", "audio.volume", "0", -1, 0.0f, change_none},
        // A mouse factor of 0 would stop the view: a step passes over it.
        {mouse_page, "Horizontal sensitivity", "input.mouse.x_sensitivity", "0.1", -1, -0.1f, change_input},
        {mouse_page, "Vertical sensitivity", "input.mouse.y_sensitivity", "-0.1", +1, 0.1f, change_input},
        {mouse_page, "Horizontal sensitivity", "input.mouse.x_sensitivity", "5", +1, 5.0f, change_none},
        // A hand-written value beyond an end stays until a step leads back.
        {mouse_page, "Vertical sensitivity", "input.mouse.y_sensitivity", "7", +1, 7.0f, change_none},
        {mouse_page, "Vertical sensitivity", "input.mouse.y_sensitivity", "7", -1, 5.0f, change_input},
        // The field of view goes as far as the camera draws either way; a
        // hand-written one beyond is the nearer end.
        {game_play_page, "Field of view", "camera.fov", "100", +1, 100.0f, change_none},
        {game_play_page, "Field of view", "camera.fov", "150", -1, 95.0f, change_stored},
        {game_play_page, "Field of view", "camera.fov", "5", -1, 2.0f, change_stored},
        {game_play_page, "Field of view", "camera.fov", "2", -1, 2.0f, change_none},
        {display_page, "Draw distance", "video.grid-object-visible-length", nullptr, +1, 550.0f, change_stored},
        {display_page, "Detail distance", "video.grid-object-lod-0-length", "103", -1, 100.0f, change_stored},
    };
    for (const Case& c : cases) {
        game::Config config = config_from(c.file_value ? std::string(c.key) + " " + c.file_value + "\n" : "");
        auto pages = make_options_pages(&config, display, &standard_pad);
        const unsigned change = row_of(pages, c.page, c.row).step(c.direction);
        EXPECT_EQ(change, c.change) << c.row << " from " << (c.file_value ? c.file_value : "default");
        EXPECT_NEAR(config.get<float>(c.key, -99.0f), c.expected, 1e-4f) << c.row;
    }
}

TEST(OptionsSettings, ASliderTakesTheValueWhereTheBarIsClicked) {
    game::Config config;
    auto pages = make_options_pages(&config, display, &standard_pad);
    OptionRow& volume = row_of(pages, sound_page, "Volume");
    // A quarter as loud: two halvings of loudness, 20 dB down.
    EXPECT_EQ(volume.set_fraction(0.26f), change_volume);
    EXPECT_EQ(stored(config, "audio.volume"), "0.800000012");
    EXPECT_EQ(volume.value_text(), "25%");
    EXPECT_FLOAT_EQ(volume.fraction(), 0.25f);
    EXPECT_EQ(volume.set_fraction(-3.0f), change_volume);  // beyond the bar: its end
    EXPECT_EQ(volume.value_text(), "0%");

    OptionRow& sensitivity = row_of(pages, mouse_page, "Horizontal sensitivity");
    sensitivity.set_fraction(0.5f);  // the middle of -5 … 5, which is no factor at all
    EXPECT_FLOAT_EQ(config.get<float>("input.mouse.x_sensitivity", 1.0f), 0.1f);
}

// A value the store cannot read gets its default, which the screen shows and
// the next save writes.
TEST(OptionsSettings, BadValuesShowTheirDefaults) {
    game::Config config = config_from(
        "audio.volume loud\ninput.key.up AB\ncamera.fov 1,5\ninput.mouse.x_sensitivity\nvideo.display_fps yes\n"
        "input.joystick.a one\nvideo.width 800x\ninput.key.a left\nvideo.multi_sample_type 4.0\n"
        "video.frame_rate_cap 45\nvideo.render_scale 60\n");
    auto pages = make_options_pages(&config, display, &standard_pad);
    struct Case {
        Page page;
        const char* row;
        std::string shown;
        const char* key;
        const char* stored;
    };
    const Case cases[] = {
        {sound_page, "Volume", "100%", "audio.volume", "1"},
        {controls_page, "Forward", "W", "input.key.up", "W"},
        {game_play_page, "Field of view", "60", "camera.fov", "60"},
        {mouse_page, "Horizontal sensitivity", "1.0", "input.mouse.x_sensitivity", "1"},
        {display_page, "Show frame rate", "Off  \x83\x49\x83\x74", "video.display_fps", "0"},
        {controls_page, "Jump / use", "Mouse L", "input.key.a", "1"},
        {display_page, "Window size", "640 \x81\x7E 480", "video.width", "640"},
        {display_page, "Multisampling", "Off  \x83\x49\x83\x74", "video.multi_sample_type", "0"},
        {display_page, "Frame-rate cap", "Off  \x83\x49\x83\x74", "video.frame_rate_cap", "45"},
        {display_page, "Render scale", "Auto  \x8E\xA9\x93\xAE", "video.render_scale", "60"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(row_of(pages, c.page, c.row).value_text(), c.shown) << c.row;
        EXPECT_EQ(stored(config, c.key), c.stored) << c.row;
    }
    // The joystick's jump is the first joystick row (the keyboard's comes first on its page).
    const OptionRow* joystick_jump = nullptr;
    for (auto& row : pages[controls_page].rows) {
        if (row->kind_ == OptionRow::Kind::joystick_button && row->binding_ == 0) joystick_jump = row.get();
    }
    ASSERT_NE(joystick_jump, nullptr);
    EXPECT_EQ(joystick_jump->value_text(), "Button 1");
    EXPECT_EQ(stored(config, "input.joystick.a"), "1");
}

TEST(OptionsSettings, SwitchesAndChoices) {
    game::Config config = config_from("input.mouse.y_sensitivity 1.5\nvideo.width 800\nvideo.height 600\n");
    auto pages = make_options_pages(&config, display, &standard_pad);

    EXPECT_EQ(row_of(pages, sound_page, "Mute").activate(), change_mute);
    EXPECT_EQ(stored(config, "audio.mute"), "1");
    EXPECT_EQ(row_of(pages, display_page, "Full screen").step(-1), change_full_screen);
    EXPECT_EQ(stored(config, "video.full_screen"), "1");

    OptionRow& invert = row_of(pages, mouse_page, "Invert vertical");
    EXPECT_FALSE(invert.is_on());
    EXPECT_EQ(invert.activate(), change_input);
    EXPECT_EQ(stored(config, "input.mouse.y_sensitivity"), "-1.5");
    EXPECT_TRUE(invert.is_on());
    config.set<float>("input.mouse.y_sensitivity", 0.0f);
    invert.activate();
    EXPECT_EQ(stored(config, "input.mouse.y_sensitivity"), "-1");

    // The ghost of the best run is on until switched off.
    OptionRow& ghost = row_of(pages, game_play_page, "Ghost");
    EXPECT_TRUE(ghost.is_on());
    EXPECT_EQ(ghost.activate(), change_stored);
    EXPECT_EQ(stored(config, "play.ghost"), "0");

    // The arrows stop at the ends; a click goes round.
    OptionRow& size = row_of(pages, display_page, "Window size");
    EXPECT_EQ(size.step(+1), change_window_size);
    EXPECT_EQ(stored(config, "video.width") + "x" + stored(config, "video.height"), "1280x720");
    EXPECT_EQ(size.step(+1), change_none);
    EXPECT_EQ(size.activate(), change_window_size);
    EXPECT_EQ(stored(config, "video.width") + "x" + stored(config, "video.height"), "640x480");

    // A sample count the device does not offer shows as what the device uses.
    config.set<int>("video.multi_sample_type", 8);
    OptionRow& samples = row_of(pages, display_page, "Multisampling");
    EXPECT_EQ(samples.value_text(), "Off  \x83\x49\x83\x74");
    EXPECT_EQ(samples.step(+1), change_multi_sample);
    EXPECT_EQ(samples.value_text(), "2x");
    EXPECT_EQ(stored(config, "video.multi_sample_type"), "2");

    // Vertical sync is on until switched off; the cap and the scale go
    // through their choices and round.
    OptionRow& sync = row_of(pages, display_page, "Vertical sync");
    EXPECT_TRUE(sync.is_on());
    EXPECT_EQ(sync.activate(), change_frame_pacing);
    EXPECT_EQ(stored(config, "video.vertical_sync"), "0");
    struct Choice {
        const char* row;
        const char* key;
        Change change;
        std::vector<std::string> stored_in_turn;
    };
    const Choice choices[] = {
        {"Frame-rate cap", "video.frame_rate_cap", change_frame_pacing, {"30", "60", "1", "0"}},
        {"Render scale", "video.render_scale", change_render_scale, {"100", "75", "50", "0"}},
    };
    for (const Choice& choice : choices) {
        OptionRow& row = row_of(pages, display_page, choice.row);
        for (const std::string& value : choice.stored_in_turn) {
            EXPECT_EQ(row.activate(), choice.change) << choice.row;
            EXPECT_EQ(stored(config, choice.key), value) << choice.row;
        }
        EXPECT_EQ(row.step(-1), change_none) << choice.row << ": the arrows stop at the first choice";
    }
    EXPECT_EQ(row_of(pages, display_page, "Render scale").step(+1), change_render_scale);
    EXPECT_EQ(row_of(pages, display_page, "Render scale").value_text(), "100%");
}

// A device that offers one choice or none: the rows have nothing to step to.
TEST(OptionsSettings, ChoicesWithNoOtherChoiceStayAsTheyAre) {
    const DisplayChoices cases[] = {{{}, {}, 0}, {{{640, 480}}, {0}, 0}};
    for (const DisplayChoices& choices : cases) {
        game::Config config;
        auto pages = make_options_pages(&config, choices, &standard_pad);
        for (const char* english : {"Window size", "Multisampling"}) {
            OptionRow& row = row_of(pages, display_page, english);
            const std::string shown = row.value_text();
            for (int direction : {-1, +1}) EXPECT_EQ(row.step(direction), change_none) << english;
            EXPECT_EQ(row.activate(), change_none) << english;
            EXPECT_EQ(row.value_text(), shown) << english;
        }
    }
}

// Indices into key_bindings (left, right, up, down, a, b, x, y, l, r) and joystick_bindings (a, b, x, y, l, r).
constexpr int left = 0, up = 2, a = 4, b = 5;

TEST(BindingEditor, KeysAreBoundSwappedOrRefusedAsTheFileCanHoldThem) {
    using Outcome = BindingEditor::Result::Outcome;
    struct Case {
        const char* name;
        int binding;
        int key;
        Outcome outcome;
        int other;
        const char* changed_key;    // a setting to look at afterwards
        const char* changed_value;  // "(none)": left unwritten
    };
    const Case cases[] = {
        {"a free key", up, 'I', Outcome::bound, -1, "input.key.up", "I"},
        {"an arrow key", up, VK_UP, Outcome::bound, -1, "input.key.up", "&"},
        {"left's key", up, 'A', Outcome::swapped, left, "input.key.left", "W"},
        {"the same key", up, 'W', Outcome::unchanged, -1, "input.key.up", "W"},
        {"space for a letter key", up, VK_SPACE, Outcome::cannot_store, -1, "input.key.up", "(none)"},
        {"a mouse button for a letter key", up, VK_LBUTTON, Outcome::cannot_store, -1, "input.key.up", "(none)"},
        {"a code from 128 on", up, VK_LSHIFT, Outcome::cannot_store, -1, "input.key.up", "(none)"},
        {"space for the action button", a, VK_SPACE, Outcome::bound, -1, "input.key.a", "32"},
        {"the right button for the action button", a, VK_RBUTTON, Outcome::swapped, b, "input.key.b", "1"},
        // Forward cannot take the action button's old key, the left mouse button.
        {"forward's key for the action button", a, 'W', Outcome::taken, up, "input.key.a", "1"},
    };
    for (const Case& c : cases) {
        game::Config config;
        BindingEditor editor(&config);
        const BindingEditor::Result result = editor.bind_key(c.binding, c.key);
        EXPECT_EQ(result.outcome, c.outcome) << c.name;
        EXPECT_EQ(result.other, c.other) << c.name;
        EXPECT_EQ(stored(config, c.changed_key), c.changed_value) << c.name;
    }
}

TEST(BindingEditor, JoystickButtonsSwapAndStayInRange) {
    game::Config config;
    BindingEditor editor(&config);
    EXPECT_EQ(editor.bind_joystick_button(0, 3).outcome, BindingEditor::Result::swapped);
    EXPECT_EQ(stored(config, "input.joystick.a"), "3");
    EXPECT_EQ(stored(config, "input.joystick.b"), "1");
    EXPECT_EQ(editor.bind_joystick_button(0, 12).outcome, BindingEditor::Result::bound);
    for (int button : {0, max_joystick_button + 1}) {
        EXPECT_EQ(editor.bind_joystick_button(0, button).outcome, BindingEditor::Result::cannot_store) << button;
    }
    EXPECT_EQ(stored(config, "input.joystick.a"), "12");
}

// "Restore defaults" and the input reader agree on every default.
TEST(BindingEditor, RestoredDefaultsAreTheOnesTheInputReads) {
    game::Config defaults;
    Input().load_config(&defaults);
    game::Config config =
        config_from("input.key.up I\ninput.key.a 32\ninput.joystick.r 9\ninput.key.l ;\ninput.pad.a y\ninput.pad.y a\n");
    BindingEditor(&config).restore_defaults();
    auto is_binding = [](const std::string& key) {
        for (const PadBinding& binding : pad_bindings) {
            if (key == binding.setting.key) return true;
        }
        return key.rfind("input.key.", 0) == 0 || key.rfind("input.joystick.", 0) == 0;
    };
    int compared = 0;
    for (const auto& [key, value] : defaults.entries()) {
        if (!is_binding(key)) continue;
        EXPECT_EQ(stored(config, key), value) << key;
        ++compared;
    }
    EXPECT_EQ(compared, key_binding_count + joystick_binding_count + pad_binding_count);
}

// The screen shows and compares the code the game really reads, even for a
// character the file should not hold.
TEST(BindingEditor, KeyCodesAreTheOnesTheInputReads) {
    game::Config config = config_from("input.key.up \xC9\ninput.key.left D\ninput.key.a 32\n");
    Input input;
    input.load_config(&config);
    const BindingEditor editor(&config);
    EXPECT_EQ(editor.key_code(up), input.key_up_);
    EXPECT_EQ(editor.key_code(left), input.key_left_);
    EXPECT_EQ(editor.key_code(a), input.key_a_);
}

TEST(DisplayChoices, WindowSizesAreTheModesTheUsualSizesThatFitAndTheOneInUse) {
    const std::vector<WindowSize> offered =
        window_size_choices({{1280, 1024}, {1024, 768}}, WindowSize{1280, 1024}, WindowSize{700, 500});
    const std::vector<WindowSize> expected = {{640, 480},  {700, 500},  {800, 600},   {1024, 768},
                                              {1152, 864}, {1280, 720}, {1280, 800},  {1280, 960},
                                              {1280, 1024}};
    EXPECT_EQ(offered, expected);

    // A small desktop keeps its own mode and the size in use, even one larger than it.
    const std::vector<WindowSize> small =
        window_size_choices({{800, 600}}, WindowSize{800, 600}, WindowSize{1280, 720});
    EXPECT_EQ(small, (std::vector<WindowSize>{{640, 480}, {800, 600}, {1280, 720}}));
}

}  // namespace
