// A stage file read into its description and written back: every quirk of
// the format survives, unchanged lines come back byte for byte, and changed
// ones in a plain form that reads back the same.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "base/Exception.h"
#include "stages/StageReader.h"
#include "stages/StageWriter.h"
#include "support/TestSupport.h"

using pinwheel::StageDescription;
using pinwheel::StageItem;
using pinwheel::StageLine;
using pinwheel::StageLineKind;

namespace {

namespace fs = std::filesystem;

// The values of a line in its order, as text ("road 10 0 0 0"), up to those given.
std::string given_values(const StageLine& line) {
    // Optional-asked is cleared on a copy, so the plain form ends after the last given value
    // without the trailing blank it would otherwise keep.
    StageLine bare = line;
    bare.optional_asked = false;
    std::string text = pinwheel::plain_stage_line(bare);
    const std::string key = pinwheel::stage_line_key(line.kind, line.item);
    // Drops the key and the one space after it; a line with no values, such as "rocket", yields an
    // empty string.
    return text.size() > key.size() ? text.substr(key.size() + 1) : "";
}

TEST(StageReader, ReadsEachLineAsTheGameAlwaysHas) {
    struct Case {
        std::string text;
        StageLineKind kind;
        const char* values;  // the values given, in the line's order
        // Whether the reader saw more on the line than the values it took, such as a blank or a
        // word after z.
        bool optional_asked;
    };
    // Each case also checks that the line keeps its text exactly, including the part after a NUL
    // byte, whatever values were read from it.
    const Case cases[] = {
        {"player 10 5 20", StageLineKind::start, "10 5 20", false},
        {"player 10 5 20 30", StageLineKind::start, "10 5 20 30", true},
        {"player 10 5 20 ", StageLineKind::start, "10 5 20", true},  // a blank after z asks for a pitch
        {"player 1 x 3", StageLineKind::start, "1", true},            // a word stops the line
        {"player 1 2", StageLineKind::start, "1 2", false},
        {"goal\t1\t2\t3", StageLineKind::goal, "1 2 3", false},
        {"goal 1e39 2 3", StageLineKind::goal, "", false},  // beyond a float: not a number
        {std::string("goal 1 2\0 3", 11), StageLineKind::goal, "1 2", false},  // nothing after a NUL byte is read
        {"object road 10 0 20 90", StageLineKind::piece, "road 10 0 20 90", false},
        {"object house-a 60 0 80 0 1 0.5 0.5", StageLineKind::piece, "house-a 60 0 80 0 1 0.5 0.5", true},
        {"object house-a 60 0 80 0 \t", StageLineKind::piece, "house-a 60 0 80 0", true},  // keeps white
        {"object house-a 60 0 80 0 # a comment", StageLineKind::piece, "house-a 60 0 80 0", true},
        {"object road 10.5 0 0 0", StageLineKind::piece, "road 10", true},  // ".5" is no whole number
        {"object road 2147483648 0 0 0", StageLineKind::piece, "road", true},
        {"object road 1 2 3", StageLineKind::piece, "road 1 2 3", false},
        {"object", StageLineKind::piece, "", false},
        {"enemy 5 0 5 90", StageLineKind::item, "5 0 5 90", false},
        {"rocket", StageLineKind::item, "", false},
        {"sky-box sky-box-2 png", StageLineKind::sky, "sky-box-2 png", false},
        {"sky-box none", StageLineKind::sky, "none", false},
        {"bgm stage-1 loud", StageLineKind::music, "stage-1", false},
        {"ambient 0.5 0.5", StageLineKind::ambient_light, "0.5 0.5", false},
        {"lens fish-eye", StageLineKind::lens, "fish-eye", false},
        {"lens", StageLineKind::lens, "", false},
        {"# player 1 1 1", StageLineKind::other, "", false},
        {"Player 1 1 1", StageLineKind::other, "", false},
        {"   ", StageLineKind::other, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const StageLine line = pinwheel::read_stage_line(c.text);
        EXPECT_EQ(line.kind, c.kind);
        // The text is kept whole, so an unchanged line can be written back as it was.
        EXPECT_EQ(line.text, c.text);
        // Lines of kind other carry no values to compare.
        if (c.kind != StageLineKind::other) {
            EXPECT_EQ(given_values(line), c.values);
        }
        EXPECT_EQ(line.optional_asked, c.optional_asked);
    }
    // Item lines share one kind; the item field tells which item the line names.
    EXPECT_EQ(pinwheel::read_stage_line("poison 1 2 3 4").item, StageItem::poison);
}

TEST(StageReader, KeepsEveryLineWithItsEnding) {
    // Every ending style in one text: LF, a blank line, CRLF, CR CR LF, and a last line with no
    // ending.
    const std::string text = "# a stage\n\nplayer 1 2 3\r\nplayer 4 5 6\r\r\nhop";
    const StageDescription stage = pinwheel::read_stage_text(text);
    // Five lines: the empty line counts, and the last line without an ending is still a line.
    ASSERT_EQ(stage.lines.size(), 5u);
    const std::pair<const char*, const char*> expected[] = {
        {"# a stage", "\n"}, {"", "\n"}, {"player 1 2 3", "\r\n"}, {"player 4 5 6\r", "\r\n"}, {"hop", ""}};
    for (std::size_t i = 0; i < stage.lines.size(); ++i) {
        EXPECT_EQ(stage.lines[i].text, expected[i].first) << i;
        EXPECT_EQ(stage.lines[i].ending, expected[i].second) << i;
    }
    EXPECT_FALSE(stage.lines[2].optional_asked);  // the carriage return belongs to the ending
    EXPECT_TRUE(stage.lines[3].optional_asked);   // a second one is on the line
    // Each line's text plus its ending rebuilds the input byte for byte.
    EXPECT_EQ(pinwheel::write_stage_text(stage), text);
    // Empty text gives no lines at all, not one empty line.
    EXPECT_TRUE(pinwheel::read_stage_text("").lines.empty());
}

TEST(StageReader, AFileThatCannotBeOpenedFailsAsTheGameAlwaysSaid) {
    test_support::TempFolder folder;
    // A folder named like a stage file exists but cannot be read as one; it must fail exactly as a
    // missing file does.
    fs::create_directories(folder / "folder.stage");
    for (const fs::path& path : {folder / "absent.stage", folder / "folder.stage"}) {
        try {
            pinwheel::read_stage_file(path.string());
            ADD_FAILURE() << "no error for " << path;
        } catch (const common::exception<std::string>& e) {
            // Both failures carry the same source tag, number and message, with only the path
            // differing.
            EXPECT_STREQ(e.file_, "GamePlayScene");
            EXPECT_EQ(e.line_, 356);
            EXPECT_EQ(e.value_, "load stage file \"" + path.string() + "\" failed.");
        }
    }
}

TEST(StageWriter, EveryShippedStageIsWrittenBackByteForByte) {
    int stages = 0;
    for (const char* folder : {"stage", "stage_ext"}) {
        for (const auto& entry : fs::directory_iterator(fs::path(PINWHEEL_SOURCE_DIR) / "media" / folder)) {
            // Only .stage files are compared; other entries in the folders are passed over.
            if (entry.path().extension() != ".stage") continue;
            SCOPED_TRACE(entry.path());
            const std::string bytes = test_support::read_file(entry.path());
            const StageDescription stage = pinwheel::read_stage_file(entry.path().string());
            EXPECT_EQ(pinwheel::write_stage_text(stage), bytes);

            // Every line in its plain form reads back the same.
            StageDescription plain = stage;
            // Every line is rewritten in its plain form, unchanged ones too, so the plain writer
            // is tried on all shipped content.
            for (StageLine& line : plain.lines) line.text = pinwheel::plain_stage_line(line);
            // says_the_same compares what the lines mean rather than their text, since the plain
            // form drops trailing comments and extra spacing.
            EXPECT_TRUE(pinwheel::says_the_same(pinwheel::read_stage_text(pinwheel::write_stage_text(plain)), stage));
            ++stages;
        }
    }
    // Guards against a wrong folder path, where finding no files would let the loop pass without
    // checking anything.
    EXPECT_GE(stages, 15);
}

TEST(StageWriter, AChangedLineIsWrittenPlainAndReadsBackTheSame) {
    struct Case {
        const char* read;
        std::function<void(StageLine&)> change;
        const char* written;
    };
    // Changed lines come out plain: a trailing comment goes, a blank that asked for optional
    // values stays, a raised given writes the next optional values, and floats print in short form
    // such as 1e-07 and 3e+38.
    const Case cases[] = {
        {"player 1 2 3   # the start", [](StageLine& l) { l.position[1] = 0.1f; }, "player 1 0.1 3 "},
        {"player 1 2 3", [](StageLine& l) { l.pitch = -12.5f, l.given = 4; }, "player 1 2 3 -12.5"},
        {"object road 10 0 20 90", [](StageLine& l) { l.place = {2147483647, -5, 0}; },
         "object road 2147483647 -5 0 90"},
        {"object road 10 0 20 90", [](StageLine& l) { l.colour = {0.25f, 1e-7f, 3e38f}, l.given = 8; },
         "object road 10 0 20 90 0.25 1e-07 3e+38"},
        {"object road 10 0 20 90 ", [](StageLine& l) { l.name = "house-a"; }, "object house-a 10 0 20 90 "},
        {"object road 10.5 0 0 0", [](StageLine& l) { l.name = "pad"; }, "object pad 10 ?"},
        {"enemy 1 2 3 4", [](StageLine& l) { l.item = StageItem::medal; }, "medal 1 2 3 4"},
        {"sky-box night", [](StageLine& l) { l.extension = "jpg", l.given = 2; }, "sky-box night jpg"},
        {"ambient 1 1", [](StageLine& l) { l.colour[0] = 0.3f; }, "ambient 0.3 1"},
        {"lens crazy", [](StageLine& l) { l.name = "fish-eye"; }, "lens fish-eye"},
        {"bgm", [](StageLine& l) { l.name = "stage-2", l.given = 1; }, "bgm stage-2"},
        {"# a comment", [](StageLine& l) { l.text = "# another"; }, "# another"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.read);
        // The changed line sits between an untouched comment and a goal line with no line feed, so
        // the expected text also shows that its neighbours and the missing final ending are left
        // alone.
        StageDescription stage = pinwheel::read_stage_text(std::string("# kept\n") + c.read + "\ngoal 0 0 0");
        // Index 1 is the case's own line.
        c.change(stage.lines[1]);
        const std::string text = pinwheel::write_stage_text(stage);
        EXPECT_EQ(text, std::string("# kept\n") + c.written + "\ngoal 0 0 0");
        // Reading the written text back must give a stage that says the same as the changed one.
        EXPECT_TRUE(pinwheel::says_the_same(pinwheel::read_stage_text(text), stage));
    }
}

TEST(StageWriter, NewLinesEachEndWithALineFeed) {
    // Its only line has an empty ending.
    StageDescription stage = pinwheel::read_stage_text("player 1 2 3");  // no line feed at its end
    StageLine goal;
    goal.kind = StageLineKind::goal;
    goal.position = {4, 5, 6};
    goal.given = 3;
    stage.lines.push_back(goal);
    // Appending a line gives the former last line a line feed, and the new line ends with one too.
    EXPECT_EQ(pinwheel::write_stage_text(stage), "player 1 2 3\ngoal 4 5 6\n");
}

class StageSave : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    test_support::TempFolder folder_;
    // Every save test starts from these two lines, each ending in a line feed.
    StageDescription stage_ = pinwheel::read_stage_text("player 1 2 3\ngoal 4 5 6\n");
};

TEST_F(StageSave, WritesTheWholeFile) {
    // An existing file that the save must replace.
    folder_.write("a.stage", "old");
    std::string failure;
    ASSERT_TRUE(pinwheel::save_stage_file(path("a.stage"), stage_, failure)) << failure;
    EXPECT_EQ(folder_.read("a.stage"), "player 1 2 3\ngoal 4 5 6\n");
    // The save leaves no a.stage.tmp beside the file.
    EXPECT_FALSE(folder_.exists("a.stage.tmp"));
}

TEST_F(StageSave, AFailureIsSaidAndTheOldFileKept) {
    folder_.write("kept.stage", "old");
    folder_.write("locked/kept.stage", "old");
    fs::create_directories(folder_ / "folder.stage");
    ::chmod(path("locked").c_str(), 0555);

    StageDescription unwritable = stage_;
    unwritable.lines[0].kind = StageLineKind::piece;
    unwritable.lines[0].name = "my house";  // a name is one word
    unwritable.lines[0].given = 5;

    struct Case {
        const char* what;
        std::string path;
        // References are enough here, since stage_ and unwritable outlive the loop.
        const StageDescription& stage;
        const char* said;
    };
    const Case cases[] = {
        {"a folder that does not exist", path("absent/new.stage"), stage_, "cannot create"},
        {"a folder in the way", path("folder.stage"), stage_, "cannot replace"},
        {"a line that would not read back", path("kept.stage"), unwritable, "line 1"},
    };
    // Copied into a vector so that the permission case is added only when it can fail.
    std::vector<Case> all(std::begin(cases), std::end(cases));
    // If the process can still write into the read-only folder, as root can, the permission case
    // would not fail and is left out.
    if (::access(path("locked").c_str(), W_OK) != 0)  // (root may write anywhere)
        all.push_back({"a folder without write permission", path("locked/kept.stage"), stage_, "cannot create"});
    for (const Case& c : all) {
        SCOPED_TRACE(c.what);
        std::string failure;
        EXPECT_FALSE(pinwheel::save_stage_file(c.path, c.stage, failure));
        EXPECT_NE(failure.find(c.said), std::string::npos) << failure;
    }
    // Every failure leaves the existing files' content and the folder in the way untouched.
    EXPECT_EQ(folder_.read("kept.stage"), "old");
    EXPECT_EQ(folder_.read("locked/kept.stage"), "old");
    EXPECT_TRUE(fs::is_directory(folder_ / "folder.stage"));
    ::chmod(path("locked").c_str(), 0755);
}

}  // namespace
