/*
 * Tests reading story files and the story's scrolling. parse_story reads commands line by line
 * until a "text" line, after which every line is kept as the story's text; load_story does the
 * same from a path and reports whether the file was there. StoryScroll moves the text up from the
 * bottom at a speed set by two held buttons, eases the background zoom towards its target and
 * reports when the story is over, and scroll_between gives the state drawn between two frames.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "scenes/story/StoryScroll.h"
#include "stages/StoryFile.h"
#include "support/TestSupport.h"

using pinwheel::StoryFile;
using pinwheel::StoryScroll;

namespace {

// Parses from an in-memory stream, so the tests need no files.
StoryFile parse(const std::string& text) {
    std::istringstream in(text);
    return pinwheel::parse_story(in);
}

// Frames until the story is over, or -1 after `limit` frames.
int frames_until_over(StoryScroll& scroll, bool a_held, bool b_held, int limit) {
    // Frames count from 1, so the result is the number of update calls including the one that
    // first reported the end.
    for (int frame = 1; frame <= limit; ++frame) {
        if (scroll.update(a_held, b_held)) return frame;
    }
    return -1;
}

}  // namespace

// Unknown and empty lines are skipped, and a command given twice keeps its last value.
TEST(StoryFile, CommandsSetTheSceneUpAndTheLastOfEachWins) {
    const StoryFile story = parse(
        "bg first.png 10 20\n"
        "bgm old\n"
        "unknown line\n"
        "\n"
        "bg-scale 1.2 1.0 0.001\n"
        "text-color ffffffff\n"
        "bg second.jpg\n"
        "bgm story\n"
        "text\n"
        "line one\n");
    EXPECT_TRUE(story.found_);
    EXPECT_EQ(story.bg_, "second.jpg");
    // A "bg" without numbers keeps those given before.
    EXPECT_EQ(story.background_width_, 10);
    EXPECT_EQ(story.background_height_, 20);
    EXPECT_EQ(story.bgm_, "story");
    // bg-scale gives the starting zoom, the target zoom and the change per frame, in that order.
    EXPECT_FLOAT_EQ(story.background_scale_, 1.2f);
    EXPECT_FLOAT_EQ(story.background_scale_target_, 1.0f);
    EXPECT_FLOAT_EQ(story.background_scale_step_, 0.001f);
    EXPECT_EQ(story.text_color_, 0xFFFFFFFFu);
    EXPECT_FALSE(story.refused_bg_);
    EXPECT_FALSE(story.refused_bgm_);
}

// Lines after "text" are stored as they are, each followed by a line feed, with a CRLF ending read
// as one feed; a file ending in a feed gets one extra empty line, and a file with no "text" line,
// or nothing after it, has empty text.
TEST(StoryFile, TextLinesAreKeptVerbatimAfterTheTextLine) {
    const struct {
        const char* file;
        const char* text;
    } cases[] = {
        // The line feed that ends a file gives one more, empty, line.
        {"text\n  indented\n\nbg not-a-command.png\n", "  indented\n\nbg not-a-command.png\n\n"},
        {"text\nlast line without a feed", "last line without a feed\n"},
        {"text\r\nfrom a DOS file\r\n", "from a DOS file\n\n"},
        {"text", ""},
        {"bg a.png\nbgm b\n", ""},
        // Shift-JIS bytes (here "\x82\xa0", a hiragana) pass through untouched.
        {"text\n\x82\xa0\x5c\n", "\x82\xa0\x5c\n\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse(c.file).text_, c.text) << c.file;
    }
}

// Without a valid value the color stays 0x7FFFFFFF and the picture size 0 by 0. The color must be
// hexadecimal, unsigned and fit in 32 bits, and bg's width and height are read one by one, so a
// bad width still lets a good height through.
TEST(StoryFile, BadValuesLeaveWhatWasThere) {
    const struct {
        const char* line;
        std::uint32_t color;
        int width;
        int height;
    } cases[] = {
        {"text-color zz", 0x7FFFFFFF, 0, 0},
        {"text-color ff00ff00ff", 0x7FFFFFFF, 0, 0},  // more than 32 bits
        {"text-color -1", 0x7FFFFFFF, 0, 0},
        {"text-color", 0x7FFFFFFF, 0, 0},
        {"text-color 80ff0000", 0x80FF0000, 0, 0},
        {"bg pic.png wide 30", 0x7FFFFFFF, 0, 30},
        {"bg pic.png 40", 0x7FFFFFFF, 40, 0},
    };
    for (const auto& c : cases) {
        const StoryFile story = parse(std::string(c.line) + "\ntext\n");
        EXPECT_EQ(story.text_color_, c.color) << c.line;
        EXPECT_EQ(story.background_width_, c.width) << c.line;
        EXPECT_EQ(story.background_height_, c.height) << c.line;
    }
    // The starting zoom 2.0 is taken, but after the bad target both the target and the step keep
    // their defaults of 1.0 and 0.001, so the valid 0.5 that follows is not used.
    const StoryFile scale = parse("bg-scale 2.0 x 0.5\n");
    EXPECT_FLOAT_EQ(scale.background_scale_, 2.0f);
    EXPECT_FLOAT_EQ(scale.background_scale_target_, 1.0f);
    EXPECT_FLOAT_EQ(scale.background_scale_step_, 0.001f);
}

// A background or music name that is absolute or climbs with "..", with either slash, is kept only
// in refused_bg_ or refused_bgm_, and bg_ and bgm_ stay empty; a relative name inside the tree,
// even with a subfolder, is accepted.
TEST(StoryFile, NamesLeavingTheMediaTreeAreRefused) {
    const struct {
        const char* line;
        bool refused;
    } cases[] = {
        {"bg ../../../etc/passwd", true},
        {"bg /etc/passwd", true},
        {"bg ..\\..\\secret.png", true},
        {"bgm ../../save/pinwheel", true},
        {"bgm /tmp/x", true},
        {"bg sub/picture.png", false},
        {"bgm story", false},
    };
    for (const auto& c : cases) {
        const StoryFile story = parse(std::string(c.line) + "\n");
        // rfind at position 0 is a starts-with test; "bgm " lines do not match because of the 'm'.
        const bool is_bg = std::string(c.line).rfind("bg ", 0) == 0;
        EXPECT_EQ((is_bg ? story.refused_bg_ : story.refused_bgm_).has_value(), c.refused) << c.line;
        if (c.refused) {
            EXPECT_FALSE(story.bg_) << c.line;
            EXPECT_FALSE(story.bgm_) << c.line;
        }
    }
}

// A path with no file gives a story whose found_ is false; once the file exists, its text is read
// just as parse_story reads a stream.
TEST(StoryFile, AMissingFileIsNotFound) {
    test_support::TempFolder folder;
    EXPECT_FALSE(pinwheel::load_story((folder / "0-1.intro").string()).found_);
    folder.write("0-1.intro", "text\nhello\n");
    const StoryFile story = pinwheel::load_story((folder / "0-1.intro").string());
    EXPECT_TRUE(story.found_);
    EXPECT_EQ(story.text_, "hello\n\n");
}

// The text starts at the screen height and rises 0.5 per frame; each held button multiplies that
// by 8, giving 4 with one button and 32 with both.
TEST(StoryScroll, ButtonsMultiplyTheSpeedByEightEach) {
    const struct {
        bool a, b;
        float speed;
    } cases[] = {{false, false, 0.5f}, {true, false, 4.0f}, {false, true, 4.0f}, {true, true, 32.0f}};
    for (const auto& c : cases) {
        StoryScroll scroll(480.0f, 100.0f);
        scroll.update(c.a, c.b);
        EXPECT_FLOAT_EQ(scroll.text_y_, 480.0f - c.speed) << c.a << c.b;
    }
}

// The story is over once the text's top has gone more than its height above 0. With no text and a
// height of 480, frame 960 leaves the text at exactly 0 and frame 961 at -0.5, so the end comes on
// frame 961.
TEST(StoryScroll, TheStoryEndsWhenTheTextHasLeftTheTop) {
    // No text at all: over once the text position has passed 0, after H / 0.5 frames.
    StoryScroll empty(480.0f, 0.0f);
    EXPECT_EQ(frames_until_over(empty, false, false, 5000), 961);
    EXPECT_TRUE(empty.update(false, false));  // and it stays over

    StoryScroll text(480.0f, 96.0f);
    // 480 plus 96 at 0.5 a frame is 1152 frames to reach -96 exactly, so the end comes on the next
    // one.
    EXPECT_EQ(frames_until_over(text, false, false, 5000), 2 * (480 + 96) + 1);

    StoryScroll fast(720.0f, 64.0f);
    // At 32 a frame, frame 24 leaves the text at -48 and frame 25 at -80, past -64; (720 + 64) /
    // 32 + 1 is 25 in integer division.
    EXPECT_EQ(frames_until_over(fast, true, true, 5000), (720 + 64) / 32 + 1);
}

// Going from 1.2 to 1.0 by 0.001 takes about 200 frames, and the zoom must land exactly on the
// target and stay there without overshooting.
TEST(StoryScroll, BackgroundEasesToItsTargetZoom) {
    StoryScroll scroll(480.0f, 0.0f);
    scroll.background_scale_ = 1.2f;
    scroll.background_scale_target_ = 1.0f;
    scroll.background_scale_step_ = 0.001f;
    int frames = 0;
    while (scroll.background_scale_ != 1.0f && frames < 1000) {
        scroll.update(false, false);
        ++frames;
    }
    EXPECT_NEAR(frames, 200, 1);  // single-precision steps may need one more
    scroll.update(false, false);
    EXPECT_EQ(scroll.background_scale_, 1.0f);
}

// Pictures drawn between two frames: the text's height and the background's
// zoom on the line between the two, in order as the moment moves on, and
// exactly either frame's at the ends, at every speed the buttons give.
TEST(StoryScroll, APictureBetweenFramesLiesBetweenTheTwo) {
    // The blend must be linear, exact at 0 and 1, and move the same way as the frames do, at each
    // scroll speed the buttons give.
    const struct {
        bool a_held;
        bool b_held;
    } cases[] = {{false, false}, {true, false}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("a ") + (c.a_held ? "held" : "up") + ", b " + (c.b_held ? "held" : "up"));
        // A text height of 2000 keeps the story from ending during these few frames.
        StoryScroll before(480.0f, 2000.0f);
        before.background_scale_ = 1.2f;
        before.background_scale_step_ = 0.002f;
        // Seven frames move the state away from its starting values before the pair is taken.
        for (int frame = 0; frame < 7; ++frame) before.update(false, false);
        // The copy is advanced one frame at the case's speed, so the two differ by exactly one
        // update.
        StoryScroll after = before;
        after.update(c.a_held, c.b_held);
        float last_y = before.text_y_;
        float last_scale = before.background_scale_;
        for (float blend : {0.0f, 0.2f, 0.5f, 0.8f, 1.0f}) {
            const StoryScroll shown = pinwheel::scroll_between(before, after, blend);
            EXPECT_NEAR(shown.text_y_, before.text_y_ + (after.text_y_ - before.text_y_) * blend, 1e-4f) << blend;
            EXPECT_NEAR(shown.background_scale_,
                        before.background_scale_ + (after.background_scale_ - before.background_scale_) * blend,
                        1e-6f)
                << blend;
            // Rising, and the background zooming out, a little further at each later moment.
            EXPECT_LE(shown.text_y_, last_y) << blend;
            EXPECT_LE(shown.background_scale_, last_scale) << blend;
            last_y = shown.text_y_;
            last_scale = shown.background_scale_;
        }
        // Exact equality at the ends, so the state shown at either frame matches that frame with
        // no rounding.
        EXPECT_EQ(pinwheel::scroll_between(before, after, 0.0f).text_y_, before.text_y_);
        EXPECT_EQ(pinwheel::scroll_between(before, after, 0.0f).background_scale_, before.background_scale_);
        EXPECT_EQ(pinwheel::scroll_between(before, after, 1.0f).text_y_, after.text_y_);
        EXPECT_EQ(pinwheel::scroll_between(before, after, 1.0f).background_scale_, after.background_scale_);
        EXPECT_LT(after.text_y_, before.text_y_);
    }
}
