// The stage editor's model: its commands, undo and redo, the occupancy that
// says whether a piece would be placed, the live problems and the save with
// its refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "stage_editing/CursorRay.h"
#include "stage_editing/StageChoices.h"
#include "stage_editing/StageEditor.h"
#include "stage_editing/StageLines.h"
#include "stage_editing/StageOccupancy.h"
#include "stage_editing/StageProblems.h"
#include "stage_editing/StageSaving.h"
#include "stage_editing/StageSelection.h"
#include "stages/StageReader.h"
#include "stages/StageWriter.h"
#include "support/TestSupport.h"
#include "world/GridDataManager.h"

namespace {

namespace fs = std::filesystem;
using pinwheel::StageEditor;
using pinwheel::StageItem;
using pinwheel::StageLineKind;

std::string text_of(const StageEditor& editor) { return pinwheel::write_stage_text(editor.stage()); }

StageEditor editor_of(const std::string& text) { return StageEditor(pinwheel::read_stage_text(text)); }

class StageEditing : public ::testing::Test {
protected:
    void SetUp() override { folder_.prepare_game_folder(); }

    test_support::TempFolder folder_;
    test_support::WorkingFolder working_{folder_.path()};
};

TEST(StageEditorLines, EveryCommandWritesALineTheGameReadsAsMeant) {
    StageEditor editor = editor_of("# my stage\r\nplayer 5 0 5\r\n");
    editor.place_piece("house-a", 60, 0, 80, 90);
    editor.place_piece("road", 10, 0, 20, 0, std::array<float, 3>{1.0f, 0.5f, 0.25f});
    editor.place_item(StageItem::balloon, 12.5f, 3, 40, 180);
    editor.set_start(20, 0, 30, 10);
    editor.set_goal(50, 0, 60);
    editor.set_sky("sky-box-2", "png");
    editor.set_music("stage-2");
    editor.set_ambient(1, 0.9f, 0.8f);
    editor.set_lens("fish-eye");
    // Lines keep the file's own line endings; the start line is changed in place.
    EXPECT_EQ(text_of(editor),
              "# my stage\r\nplayer 20 0 30 10\r\nobject house-a 60 0 80 90\r\nobject road 10 0 20 0 1 0.5 0.25\r\n"
              "balloon 12.5 3 40 180\r\ngoal 50 0 60\r\nsky-box sky-box-2 png\r\nbgm stage-2\r\n"
              "ambient 1 0.9 0.8\r\nlens fish-eye\r\n");

    editor.turn(2, 270);
    editor.move(2, 100, 2, 200);
    editor.recolour(2, {0.5f, 0.5f, 0.5f});
    editor.turn(4, 45);
    editor.set_lens("");
    const pinwheel::StageDescription read = pinwheel::read_stage_text(text_of(editor));
    EXPECT_EQ(read.lines[2].text, "object house-a 100 2 200 270 0.5 0.5 0.5");
    EXPECT_EQ(read.lines[4].text, "balloon 12.5 3 40 45");
    EXPECT_FALSE(editor.last_line_of(StageLineKind::lens));
    EXPECT_TRUE(pinwheel::says_the_same(read, editor.stage()));
}

TEST(StageEditorLines, APieceWithoutColourStillTakesThePalettesShade) {
    // A line ending right after its turn is the only kind that takes a shade.
    const pinwheel::StageLine line = pinwheel::piece_line("building-50", 1, 0, 2, 0);
    EXPECT_EQ(line.text, "object building-50 1 0 2 0");
    EXPECT_FALSE(pinwheel::asks_optional_values(line));
    // A moved piece that asked for a colour it never got keeps that way of being white.
    const pinwheel::StageLine white = pinwheel::read_stage_line("object building-50 1 0 2 0 ");
    EXPECT_TRUE(pinwheel::asks_optional_values(pinwheel::moved_to(white, 5, 0, 5)));
}

TEST(StageEditHistory, UndoAndRedoOfAThousandChangesGiveTheSameFiles) {
    const std::string original = "# kept comment\nplayer 5 0 5\ngoal 9 0 9\nobject road 0 0 0 0\nunknown line kept";
    StageEditor editor = editor_of(original);
    std::mt19937 random(24);
    std::vector<std::string> texts{text_of(editor)};
    ASSERT_EQ(texts[0], original);
    for (int change = 0; change < 1000; ++change) {
        const std::size_t lines = editor.stage().lines.size();
        const int x = static_cast<int>(random() % 990), z = static_cast<int>(random() % 990);
        switch (random() % 7) {
        case 0: editor.place_piece("house-a", x, 0, z, static_cast<int>(random() % 4) * 90); break;
        case 1: editor.place_item(StageItem::medal, x + 0.5f, 1, z, 90); break;
        case 2: editor.move(3, static_cast<float>(x), 0, static_cast<float>(z)); break;
        case 3: editor.turn(3, static_cast<float>(random() % 4) * 90); break;
        case 4: editor.set_start(static_cast<float>(x), 2, static_cast<float>(z), 15); break;
        case 5:
            if (lines > 5) editor.pick_up(5 + random() % (lines - 5));
            else editor.recolour(3, {0.25f, 0.5f, 1});
            break;
        default: editor.move_group({1, 2, 3}, 1, 0, 1); break;
        }
        texts.push_back(text_of(editor));
    }
    for (std::size_t step = texts.size() - 1; step > 0; --step) {
        if (texts[step] == texts[step - 1]) continue;  // a change to the same values is no step
        ASSERT_TRUE(editor.undo());
        ASSERT_EQ(text_of(editor), texts[step - 1]) << "after undoing change " << step;
    }
    EXPECT_FALSE(editor.undo());
    EXPECT_FALSE(editor.history().is_changed());
    while (editor.redo()) {
    }
    EXPECT_EQ(text_of(editor), texts.back());
}

TEST(StageEditHistory, ANewChangeDropsWhatWasUndoneAndAGroupIsOneStep) {
    StageEditor editor = editor_of("player 1 0 1\n");
    const std::size_t a = editor.place_piece("road", 10, 0, 10, 0);
    EXPECT_TRUE(editor.history().undo_removes_last_line());
    const std::size_t b = editor.place_piece("road", 20, 0, 10, 0);
    editor.move_group({a, b}, 5, 0, 5);
    EXPECT_EQ(editor.stage().lines[b].text, "object road 25 0 15 0");
    EXPECT_FALSE(editor.history().undo_removes_last_line());
    ASSERT_TRUE(editor.undo());
    EXPECT_TRUE(editor.history().undo_removes_last_line());
    EXPECT_EQ(editor.stage().lines[a].text, "object road 10 0 10 0");
    EXPECT_EQ(editor.stage().lines[b].text, "object road 20 0 10 0");

    const std::vector<std::size_t> pasted = editor.paste({editor.stage().lines[a], editor.stage().lines[b]}, 0, 0, 30);
    ASSERT_EQ(pasted.size(), 2u);
    EXPECT_EQ(editor.stage().lines[pasted[1]].text, "object road 20 0 40 0");
    EXPECT_FALSE(editor.redo());  // the group move was dropped by the paste
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(editor.stage().lines.size(), 3u);
    EXPECT_TRUE(editor.history().is_changed());
    editor.history().mark_saved();
    EXPECT_FALSE(editor.history().is_changed());
    ASSERT_TRUE(editor.undo());
    EXPECT_TRUE(editor.history().is_changed());
    ASSERT_TRUE(editor.redo());
    EXPECT_FALSE(editor.history().is_changed());
}

TEST_F(StageEditing, OpeningAndSavingEveryShippedStageGivesTheSameBytes) {
    std::vector<fs::path> stages;
    for (const char* folder : {"media/stage", "media/stage_ext"}) {
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".stage") stages.push_back(entry.path());
    }
    ASSERT_GE(stages.size(), 15u);
    fs::create_directory("mine");
    for (const fs::path& path : stages) {
        SCOPED_TRACE(path.string());
        StageEditor editor(pinwheel::read_stage_file(path.string()));
        // A change undone is no change.
        editor.place_piece("road", 0, 0, 0, 0);
        editor.undo();
        const std::string name = "copy-" + path.stem().string();
        const pinwheel::SaveOutcome outcome = pinwheel::save_own_stage(name, editor.stage(), 0, true, "mine/");
        ASSERT_TRUE(outcome.saved) << outcome.message.english;
        EXPECT_EQ(test_support::read_file("mine/" + name + ".stage"), test_support::read_file(path));
    }
}

TEST_F(StageEditing, RefusesNamesTheGameCouldNotListOrThatReplaceAnInstalledStage) {
    const struct {
        const char* name;
        const char* why;  // part of the English message; "" when the name is fine
    } cases[] = {
        {"", "no name"},       {"a/b", "slash"}, {"a\\b", "slash"}, {"my.stage", "dot"}, {"my stage", "blank"},
        {"city", "installed"}, {"mine", ""},     {"0-1", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const pinwheel::Message refusal = pinwheel::stage_name_refusal(c.name);
        if (*c.why == 0) {
            EXPECT_TRUE(refusal.empty()) << refusal.english;
        } else {
            EXPECT_NE(refusal.english.find(c.why), std::string::npos) << refusal.english;
            EXPECT_FALSE(refusal.japanese.empty());
        }
    }
}

TEST_F(StageEditing, SavesOnlyAClearedStageWithoutProblemsAndLosesNothingOnAFailedWrite) {
    StageEditor editor = editor_of("player 5 0 5\ngoal 9 0 9\n");
    fs::create_directory("mine");
    EXPECT_NE(pinwheel::save_own_stage("first", editor.stage(), 0, false, "mine/").message.english.find("Clear"),
              std::string::npos);
    EXPECT_NE(pinwheel::save_own_stage("first", editor.stage(), 2, true, "mine/").message.english.find("problems"),
              std::string::npos);
    EXPECT_NE(pinwheel::save_own_stage("a/b", editor.stage(), 0, true, "mine/").message.english.find("slash"),
              std::string::npos);
    EXPECT_FALSE(fs::exists("mine/first.stage"));

    ASSERT_TRUE(pinwheel::save_own_stage("first", editor.stage(), 0, true, "mine/").saved);
    editor.set_goal(20, 0, 20);
    // The folder can no longer be written to: the file keeps what it held.
    fs::permissions("mine", fs::perms::owner_read | fs::perms::owner_exec);
    const pinwheel::SaveOutcome failed = pinwheel::save_own_stage("first", editor.stage(), 0, true, "mine/");
    fs::permissions("mine", fs::perms::owner_all);
    if (::geteuid() != 0) {  // root writes anyway
        EXPECT_FALSE(failed.saved);
        EXPECT_NE(failed.message.english.find("Not saved"), std::string::npos);
        EXPECT_EQ(test_support::read_file("mine/first.stage"), "player 5 0 5\ngoal 9 0 9\n");
    }
    // A folder that is not there is said too.
    const pinwheel::SaveOutcome missing = pinwheel::save_own_stage("first", editor.stage(), 0, true, "gone/");
    EXPECT_FALSE(missing.saved);
    EXPECT_NE(missing.message.english.find("Not saved"), std::string::npos);
}

TEST_F(StageEditing, SavesIntoThePlayersOwnStageFolder) {
    EXPECT_EQ(pinwheel::own_stage_file("mine"), "stage_ext/mine.stage");
}

TEST_F(StageEditing, OccupancySaysWhetherTheGameWouldPlaceAPiece) {
    // building-50 raises its cells; a road lies at height 0 and blocks nothing.
    StageEditor editor = editor_of("object building-50 100 0 100 0\nobject road 300 0 300 0\n");
    pinwheel::GridDataManager pieces;
    pinwheel::StageOccupancy occupancy(pieces);
    occupancy.build(editor.stage());
    const int width = pieces.get_grid_data("building-50")->get_width();
    const struct {
        const char* piece;
        int x, z, turn;
        bool placed;
    } cases[] = {
        {"house-a", 100, 100, 0, false},            // on the building
        {"house-a", 100 + width, 100, 0, true},     // just beside it
        {"house-a", 100 + width, 100 + width, 180, false},  // turned back onto it
        {"house-a", 300, 300, 0, true},             // on the road
        {"house-a", 999, 10, 0, false},             // off the field
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.piece) + " at " + std::to_string(c.x) + " turn " + std::to_string(c.turn));
        EXPECT_EQ(occupancy.would_place(c.piece, c.x, c.z, c.turn), c.placed);
    }
    // A piece added last is stamped as a build would: on the building it is passed over.
    editor.place_piece("house-a", 100, 0, 100, 0);
    editor.place_piece("house-a", 100 + width, 0, 100, 0);
    pinwheel::StageDescription one_less = editor.stage();
    one_less.lines.pop_back();
    occupancy.build(one_less);
    occupancy.add_last_line(editor.stage());
    EXPECT_EQ(occupancy.skipped_count(), 1);
    EXPECT_FALSE(occupancy.is_placed(2));
    EXPECT_TRUE(occupancy.is_placed(3));
    EXPECT_FALSE(occupancy.would_place("road", 100 + width, 100, 0));
    // Taken back, the cells it built on are as they were, and so is the count of skipped pieces.
    ASSERT_TRUE(occupancy.take_back_last_line());
    EXPECT_TRUE(occupancy.would_place("road", 100 + width, 100, 0));
    EXPECT_EQ(occupancy.skipped_count(), 1);
    occupancy.add_last_line(editor.stage());
    editor.place_item(StageItem::medal, 1, 1, 1, 0);
    occupancy.add_last_line(editor.stage());
    ASSERT_TRUE(occupancy.take_back_last_line());  // the medal builds on nothing
    ASSERT_TRUE(occupancy.take_back_last_line());
    EXPECT_FALSE(occupancy.take_back_last_line());  // what a build stamped is not taken back
    EXPECT_EQ(occupancy.skipped_count(), 1);
    EXPECT_EQ(occupancy.piece_at(editor.stage(), 101, 101), std::optional<std::size_t>(0));
    EXPECT_EQ(occupancy.piece_at(editor.stage(), 301, 301), std::optional<std::size_t>(1));
    EXPECT_FALSE(occupancy.piece_at(editor.stage(), 500, 500));
    EXPECT_GT(occupancy.height_at(101, 101), 0);
}

TEST_F(StageEditing, ProblemsNameAMissingGoalAndWhatTheCheckerFinds) {
    StageEditor editor = editor_of("");
    // One catalogue for every check, as the editor keeps it: pieces read once.
    pinwheel::GridDataManager pieces;
    auto texts = [&] {
        std::string all;
        for (const auto& problem : pinwheel::stage_problems(editor.stage(), pieces)) all += problem.text + "\n";
        return all;
    };
    EXPECT_NE(texts().find("no goal"), std::string::npos);
    EXPECT_NE(texts().find("no start"), std::string::npos);
    editor.set_start(5, 0, 5, 0);
    editor.set_goal(9, 0, 9);
    EXPECT_EQ(texts(), "");
    editor.place_piece("building-50", 100, 0, 100, 0);
    editor.place_piece("house-a", 101, 0, 101, 0);
    EXPECT_NE(texts().find("overlaps"), std::string::npos);
    editor.undo();
    editor.place_item(StageItem::poison, 1200, 0, 5, 0);
    EXPECT_NE(texts().find("outside the field"), std::string::npos);
}

TEST_F(StageEditing, OffersWhatTheMediaHolds) {
    const std::vector<std::string> pieces = pinwheel::piece_names();
    EXPECT_NE(std::find(pieces.begin(), pieces.end(), "building-50"), pieces.end());
    const std::vector<std::string> skies = pinwheel::sky_choices();
    EXPECT_EQ(skies.front(), "none");
    EXPECT_NE(std::find(skies.begin(), skies.end(), "sky-box-3 png"), skies.end());
    const std::vector<std::string> music = pinwheel::music_names();
    EXPECT_NE(std::find(music.begin(), music.end(), "stage-1"), music.end());
}

}  // namespace

namespace {

TEST(CursorRay, LandsOnTheFirstColumnOrTheGroundTheViewMeets) {
    // A column of height 10 on cells x 20 … 24, z 0 … 999.
    auto height_at = [](int x, int) { return x >= 20 && x < 25 ? 10 : 0; };
    const struct {
        float eye[3], direction[3];
        std::optional<int> x;  // the cell across
        int height;
    } cases[] = {
        {{5.5f, 5, 5.5f}, {0, -1, 0}, 5, 0},       // straight down onto the ground
        {{5.5f, 5, 5.5f}, {1, 0, 0}, 20, 10},      // level, into the column's side
        {{5.5f, 18, 5.5f}, {1, -0.5f, 0}, 21, 10},  // down onto its top
        {{5.5f, 5, 5.5f}, {0, 1, 0}, std::nullopt, 0},  // into the sky
        {{-10, 5.1f, 5.5f}, {1, -0.2f, 0}, 15, 0},  // from beside the field onto it
    };
    for (const auto& c : cases) {
        const std::optional<pinwheel::CursorCell> cell = pinwheel::cursor_cell(c.eye, c.direction, 500, height_at);
        ASSERT_EQ(cell.has_value(), c.x.has_value());
        if (!cell) continue;
        EXPECT_EQ(cell->x, *c.x);
        EXPECT_EQ(cell->z, 5);
        EXPECT_EQ(cell->height, c.height);
    }
}

}  // namespace

namespace {

// A rectangle chosen corner to corner in any order takes the pieces whose
// corner and the items whose place lie in it, never the start or the goal.
TEST(StageSelection, TakesPiecesAndItemsInsideTheRectangleAndCopiesFromItsCorner) {
    const StageEditor editor = editor_of(
        "player 12.5 0 12.5\n"
        "goal 13.5 0 13.5\n"
        "object road 10 0 10 0\n"
        "object house-a 20 0 10 90\n"
        "object road 30 0 10 0\n"
        "balloon 14.5 2 19.5\n"
        "# a comment at 12 12\n");
    struct Case {
        pinwheel::CellRectangle rectangle;
        std::vector<std::size_t> lines;
    };
    const Case cases[] = {
        {{10, 10, 20, 19}, {2, 3, 5}},  // both edges' cells included
        {{20, 19, 10, 10}, {2, 3, 5}},  // the corners in the other order
        {{11, 11, 19, 18}, {}},         // the start and goal alone
        {{30, 10, 30, 10}, {4}},        // one cell
    };
    for (const Case& c : cases) EXPECT_EQ(pinwheel::lines_in(editor.stage(), c.rectangle), c.lines);

    const pinwheel::StageClipboard copied = pinwheel::copy_of(editor.stage(), {20, 19, 10, 10});
    EXPECT_EQ(copied.x, 10);
    EXPECT_EQ(copied.z, 10);
    ASSERT_EQ(copied.lines.size(), 3u);
    EXPECT_EQ(copied.lines[1].text, "object house-a 20 0 10 90");
}

}  // namespace
