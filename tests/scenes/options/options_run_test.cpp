// The options screen in the real game, driven through the autoplay harness as
// a player would: from the title and the stage select and back, the volume,
// a key rebound and walked with, and the window size.

#include <gtest/gtest.h>

#include <string>

#include "scenes/options/OptionsLayout.h"
#include "support/FrontEndFolder.h"
#include "support/FrontEndRun.h"
#include "support/Screenshot.h"
#include "support/TestSupport.h"

namespace {

using front_end_test::FrontEndFolder;
using front_end_test::area_has_color;

// At 640 × 480: the centres of the tabs (mouse, sound, display, game play,
// controls), of the corner button, and of the controls' first key row.
constexpr int tab_y = 76;
constexpr int sound_tab_x = 197;
constexpr int display_tab_x = 320;
constexpr int controls_tab_x = 566;
constexpr const char* corner_button = "590 26";
constexpr const char* forward_row = "172 149";
// The window size's ▶, the second row of the display tab.
constexpr int window_size_next_x = 596;
constexpr int window_size_next_y = 176;

std::string press(const char* key, int times = 1) {
    std::string script;
    for (int i = 0; i < times; ++i) script += std::string("key ") + key + " down\nframes 1\nkey " + key + " up\nframes 1\n";
    return script;
}

std::string click_at(int x, int y) {
    return "cursor " + std::to_string(x) + " " + std::to_string(y) + "\nclick left\nframes 1\n";
}

// The title's intro skipped, then O.
const std::string options_from_title = "frames 2\nclick left\nframes 1\n" + press("O") + "until scene options 5\nframes 1\n";
const std::string leave_title = "click left\nframes 1\nclick left\nuntil scene stage_select 5\nframes 1\n";

class OptionsRun : public front_end_test::FrontEndRun {
protected:
    OptionsRun() : FrontEndRun("options-") {}
    std::string settings() const { return game_.folder().read("pinwheel.config"); }
};

// The width and height of a screenshot.
std::pair<int, int> size_of(const std::string& png) {
    const test_support::Screenshot shot = test_support::read_screenshot(png);
    return {shot.width, shot.height};
}

// The pixels of the area (right and bottom outside) that are not `color`.
int pixels_not(const std::string& png, const RECT& area, std::uint32_t color) {
    const test_support::Screenshot shot = test_support::read_screenshot(png);
    if (shot.pixels.empty()) return -1;
    int others = 0;
    for (int y = area.top; y < area.bottom && y < shot.height; ++y) {
        for (int x = area.left; x < area.right && x < shot.width; ++x) others += shot.at(x, y) != color;
    }
    return others;
}

TEST_F(OptionsRun, EscapeOrBackReturnsToTheScreenItCameFrom) {
    struct Case {
        const char* name;
        std::string reach;
        std::string leave;
        const char* back_to;
    };
    const std::string escape = press("ESCAPE");
    const std::string back_button = std::string("cursor ") + corner_button + "\nclick left\nframes 1\n";
    const Case cases[] = {
        {"the title's key O, Escape", options_from_title, escape, "title"},
        // During the intro O does nothing; once it is skipped, O opens the screen.
        {"the title's key O after a skip, Back",
         "frames 2\n" + press("O") + "expect scene title\nclick left\nframes 2\n" + press("O"), back_button, "title"},
        {"the title's button after the intro, Back", "click left\nframes 2\n" + back_button, back_button, "title"},
        {"the stage select's button, Escape", leave_title + back_button, escape, "stage_select"},
        {"the stage select's key O, Back", leave_title + press("O"), back_button, "stage_select"},
    };
    for (const Case& c : cases) {
        auto result = run(c.reach + "until scene options 5\nframes 1\nshot options.png\n" + c.leave +
                          "until scene " + c.back_to + " 5\ncursor 5 400\nframes 2\nshot back.png\n");
        ASSERT_EQ(result.exit_code, 0) << c.name << "\n" << result.output;
        // Back on the title, its intro is over: the options button shows at once.
        if (std::string(c.back_to) == "title") {
            EXPECT_TRUE(area_has_color(shot("back.png"), 550, 10, 630, 44, FrontEndFolder::white_square)) << c.name;
        }
    }
}

// A volume the settings file cannot read starts at its default, and the
// first step down is in the file at once, before the game ends.
TEST_F(OptionsRun, TheVolumeIsWrittenAtOnce) {
    game_.write("pinwheel.config", "audio.volume loud\n");
    auto result = run(options_from_title + click_at(sound_tab_x, tab_y) + press("DOWN") + press("LEFT") +
                      "expect file pinwheel.config audio.volume 0.992599964\n"
                      "shot sound.png\n" +
                      press("ESCAPE") + "until scene title 5\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
    EXPECT_NE(settings().find("audio.volume 0.992599964\n"), std::string::npos) << settings();
}

TEST_F(OptionsRun, ForwardReboundToAnotherKeyWalksWithIt) {
    game_.add_stage("media/stage/", "0-1");
    auto result = run(options_from_title + click_at(controls_tab_x, tab_y) + "cursor " + forward_row +
                      "\nclick left\nframes 1\nshot waiting.png\n" + press("I") +
                      "expect file pinwheel.config input.key.up I\n"
                      "shot controls.png\n" +
                      press("ESCAPE") +
                      "until scene title 5\n"
                      "play 0-1\n"
                      "until scene game_play 5\n"
                      "key I down\n"
                      "until scene stage_outro 3000\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
}

TEST_F(OptionsRun, TheBackBufferFollowsTheWindowSizeThereAndBack) {
    // On the 1280 × 1024 virtual display the sizes run 640 × 480, 800 × 600,
    // 1024 × 768, 1152 × 864, 1280 × 720, …
    auto result = run(options_from_title + click_at(display_tab_x, tab_y) + press("DOWN", 2) + press("RIGHT", 4) +
                      "shot wide.png\n"
                      "expect file pinwheel.config video.width 1280\n" +
                      press("LEFT", 4) +
                      "shot small.png\n"
                      "expect file pinwheel.config video.height 480\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
    EXPECT_EQ(size_of(shot("wide.png")), std::make_pair(1280, 720));
    EXPECT_EQ(size_of(shot("small.png")), std::make_pair(640, 480));
}

// The screen is drawn larger in the larger window, and the pointer goes
// with the arrow it clicked: a second click steps again rather than landing
// on the full-screen switch above.
TEST_F(OptionsRun, TheWindowSizeArrowStaysUnderThePointer) {
    auto result = run(options_from_title + click_at(display_tab_x, tab_y) +
                      click_at(window_size_next_x, window_size_next_y) +
                      "expect file pinwheel.config video.width 800\n"
                      "click left\n"
                      "frames 1\n"
                      "expect file pinwheel.config video.width 1024\n"
                      "expect file pinwheel.config video.full_screen 0\n"
                      "shot larger.png\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
    EXPECT_EQ(size_of(shot("larger.png")), std::make_pair(1024, 768));
}

// The pad alone: Start opens the screen, L turns to the controls, the d-pad
// walks to the pad's action button, A waits, Y is the new binding. The
// bindings read as printed on the pad in use, at 640 × 480 and 1280 × 720.
// The mouse's pointer hides while the pad moves the focus, and shows again
// when the mouse moves.
TEST_F(OptionsRun, APadButtonReboundWithThePad) {
    struct Case {
        const char* kind;
        const char* size;
        int width, height;
    };
    const Case cases[] = {{"standard", "video.width 640\nvideo.height 480\n", 640, 480},
                          {"playstation", "video.width 1280\nvideo.height 720\n", 1280, 720}};
    const std::string tap = "frames 1\n";
    auto pad = [](const std::string& button) { return "pad press " + button + "\nframes 1\n"; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        game_.write("pinwheel.config", c.size);
        auto result = run(std::string("pad attach ") + c.kind + "\nframes 2\n" + pad("a") + pad("start") +
                          "until scene options 5\n" + tap + pad("leftshoulder") + pad("dpdown") + pad("dpright") +
                          pad("dpdown") + pad("dpdown") + pad("dpdown") + pad("dpdown") + "shot before.png\n" +
                          pad("a") + pad("y") +
                          "expect file pinwheel.config input.pad.a y\n"
                          "expect file pinwheel.config input.pad.y a\n"
                          "shot " + c.kind + "_bindings.png\n" + "cursor 320 240\nframes 2\nshot pointing.png\n" +
                          pad("b") + "until scene title 5\n");
        ASSERT_EQ(result.exit_code, 0) << result.output;
        EXPECT_FALSE(area_has_color(shot("before.png"), 0, 0, c.width, c.height, FrontEndFolder::pointer));
        EXPECT_TRUE(area_has_color(shot("pointing.png"), 300, 220, 360, 280, FrontEndFolder::pointer));
    }
}

// At 640 × 480 the controls' two column titles keep apart, and every label
// ends well before its value's box: a strip of plain card lies between.
TEST_F(OptionsRun, TheControlsTitlesAndLabelsKeepClearOfEachOther) {
    auto result = run(options_from_title + click_at(controls_tab_x, tab_y) + "cursor 5 400\nframes 2\nshot controls.png\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
    const pinwheel::OptionsLayout layout(640, 480);
    const RECT second_title = layout.column_title(1, 2);
    const RECT between_titles{second_title.left - 16, second_title.top + 2, second_title.left + 8, second_title.bottom - 2};
    EXPECT_EQ(pixels_not(shot("controls.png"), between_titles, FrontEndFolder::white_square), 0);
    for (int column = 0; column < 2; ++column) {
        for (int slot = 0; slot < 9; ++slot) {
            const RECT value = layout.value_area(column, slot, 2);
            const RECT before_value{value.left - 12, value.top + 3, value.left, value.bottom - 3};
            EXPECT_EQ(pixels_not(shot("controls.png"), before_value, FrontEndFolder::white_square), 0)
                << "column " << column << ", row " << slot;
        }
    }
}

}  // namespace
