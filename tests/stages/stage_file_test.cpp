/*
 * Checks what loading stage text builds in the game's play state: the player start and camera
 * pitch, the goal, grid pieces with their colours and cell heights, active objects with their
 * models, the sky box, music, lens and ambient light, and the errors raised for files and names
 * that cannot be loaded. Each test loads through the GamePlayFixture, then inspects the
 * RecordingGamePlay it returns along with the fixture's grid_objects_ and active_objects_. The
 * recording play keeps sky box, music and model requests as strings for the checks to compare.
 * Tests that load several texts tear the fixture down and set it up again between them, so nothing
 * carries over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "base/Exception.h"
#include "play/Camera.h"
#include "play/Enemy.h"
#include "play/Goal.h"
#include "play/Player.h"
#include "stages/StageDescription.h"
#include "support/GamePlayFixture.h"
#include "world/Stage.h"

using pinwheel::ActiveObject;
using pinwheel::Enemy;
using pinwheel::GridObject;

namespace {

// The grid object standing at (x, z), or null.
GridObject* object_at(const std::set<GridObject*>& objects, int x, int z) {
    // Linear search. When several objects share a corner, the first in the set's pointer order
    // wins; when none is there, the result is null.
    for (GridObject* object : objects) {
        if (object->get_x() == x && object->get_z() == z) return object;
    }
    return nullptr;
}

// Copies the first three colour channels so colours compare as vectors.
std::vector<float> rgb(const GridObject* object) {
    const float* color = object->get_color();
    return {color[0], color[1], color[2]};
}

const std::vector<float> white{1.0f, 1.0f, 1.0f};

}  // namespace

// Adds nothing to the fixture; it only gives these tests their suite name.
class StageFile : public GamePlayFixture {};

TEST_F(StageFile, EachLineLeavesWhatItSays) {
    struct Case {
        const char* what;
        const char* text;
        std::function<void(RecordingGamePlay&, StageFile&)> check;
    };
    // A later lens line replaces an earlier one, but an unknown lens name leaves the earlier value
    // (fish-eye gives 1, crazy 2); sky-box none clears a sky box set before it.
    const Case cases[] = {
        {"only a player line", "player 10 5 20\n",
         [](RecordingGamePlay& play, StageFile& test) {
             EXPECT_TRUE(test.grid_objects_.empty());
             EXPECT_TRUE(test.active_objects_.empty());
             EXPECT_EQ(play.sky_box, "");
             EXPECT_TRUE(play.music.empty());
             EXPECT_EQ(play.lens_type_, 0);
             // With no ambient line, the light stays full white in all four channels.
             EXPECT_EQ(std::vector<float>(play.ambient_color_, play.ambient_color_ + 4),
                       (std::vector<float>{1, 1, 1, 1}));
             EXPECT_EQ(play.player_->position_, vector3(10, 5, 20));
             // With no pitch given, the camera starts level.
             EXPECT_EQ(play.camera_->rotation_.x, 0.0f);
         }},
        {"a pitch after z", "player 10 5 20 30\n",
         [](RecordingGamePlay& play, StageFile&) {
             EXPECT_EQ(play.camera_->rotation_.x, 30.0f);
             EXPECT_EQ(play.camera_->rotation_target_.x, 30.0f);
         }},
        {"a value that is not a number stops the line", "player 1 x 3\ngoal 4 5 6 7\n",
         [](RecordingGamePlay& play, StageFile&) {
             // The word x ends the player line after x = 1, so y and z stay 0; the goal line after
             // it is still read, and its fourth value is ignored.
             EXPECT_EQ(play.player_->start_position_, vector3(1, 0, 0));
             EXPECT_EQ(play.goal_->position_, vector3(4, 5, 6));
         }},
        {"fish-eye then crazy", "lens fish-eye\nlens crazy\n",
         [](RecordingGamePlay& play, StageFile&) { EXPECT_EQ(play.lens_type_, 2); }},
        {"an unknown lens", "lens fish-eye\nlens blur\n",
         [](RecordingGamePlay& play, StageFile&) { EXPECT_EQ(play.lens_type_, 1); }},
        {"ambient with two values", "ambient 0.5 0.5\n",
         [](RecordingGamePlay& play, StageFile&) {
             // Two values set only the first two channels; the other two keep 1.
             EXPECT_EQ(std::vector<float>(play.ambient_color_, play.ambient_color_ + 4),
                       (std::vector<float>{0.5f, 0.5f, 1, 1}));
         }},
        {"a sky box", "sky-box night jpg\n",
         [](RecordingGamePlay& play, StageFile&) { EXPECT_EQ(play.sky_box, "night.jpg"); }},
        {"sky-box none removes an earlier sky", "sky-box night jpg\nsky-box none\n",
         [](RecordingGamePlay& play, StageFile&) { EXPECT_EQ(play.sky_box, ""); }},
        {"two bgm lines", "bgm first\nbgm second\n",
         [](RecordingGamePlay& play, StageFile&) {
             // Each bgm line makes its own request; the second does not replace the first in the
             // record.
             EXPECT_EQ(play.music, (std::vector<std::string>{"bgm first", "bgm second"}));
         }},
        {"unknown keys, comments and case", "# player 1 1 1\nPlayer 2 2 2\n\n   \nhello\n",
         [](RecordingGamePlay& play, StageFile&) { EXPECT_EQ(play.player_->position_, vector3()); }},
        {"a last line without a line feed", "goal 1 2 3",
         [](RecordingGamePlay& play, StageFile&) { EXPECT_EQ(play.goal_->position_, vector3(1, 2, 3)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingGamePlay& play = load(c.text);
        c.check(play, *this);
        // Resets the fixture by hand so the next case starts with an empty stage and empty object
        // sets.
        TearDown();
        SetUp();
    }
}

TEST_F(StageFile, ObjectLinesTakeThePaletteInTurnUnlessTheyNameAColour) {
    RecordingGamePlay& play = load(
        "object block 0 0 0 0\n"
        "object flat 10 0 0 0\n"        // open ground at its corner: white, no step
        "object yard 20 0 0 0\n"        // raised, but not at its corner: white, no step
        "object block 30 0 0 0 0.1 0.2 0.3\n"  // its own colour, no step
        "object block 40 0 0 0\n"
        "object block 50 0 0 0\n"
        "object block 60 0 0 0\r\n"     // a carriage return ends the line all the same
        "object block 70 0 0 0\n"
        "object block 80 0 0 0 \t\n"    // blanks after the rotation: no colour, no palette
        "object block 90 0 0 0\n");
    const std::vector<std::pair<int, std::vector<float>>> expected = {
        {0, white}, {10, white}, {20, white}, {30, {0.1f, 0.2f, 0.3f}},
        {40, {0.9f, 0.9f, 0.9f}}, {50, {0.8f, 0.8f, 0.8f}}, {60, {0.7f, 0.7f, 0.7f}},
        {70, {0.6f, 0.6f, 0.6f}}, {80, white}, {90, white},
    };
    // Every one of the ten lines made a piece.
    ASSERT_EQ(grid_objects_.size(), expected.size());
    // The shades the uncoloured blocks take run 1, 0.9, 0.8, 0.7 and 0.6 in file order, and the
    // one at 90 is white again. The flat, the yard, the block with its own colour and the one with
    // blanks after its rotation take none of them.
    for (const auto& [x, color] : expected) {
        SCOPED_TRACE(x);
        GridObject* object = object_at(grid_objects_, x, 0);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(rgb(object), color);
    }
    // A cell under the coloured block at (30, 0) stands 10 high, so that piece is built even
    // though it took no shade.
    EXPECT_EQ(play.stage_->get_cell(31, 1).height, 10);
}

TEST_F(StageFile, APieceOnATakenPlaceIsSkippedSilently) {
    load("object block 4 0 4 0\n"
         "object tower 5 0 5 0 0.5 0.5 0.5\n"  // overlaps the block
         "object flat 20 0 20 0\n"
         "object block 20 0 20 0\n");          // open ground never blocks
    // Three pieces remain: the tower is dropped, and both the flat and the block at (20, 20)
    // stand.
    ASSERT_EQ(grid_objects_.size(), 3u);
    EXPECT_EQ(object_at(grid_objects_, 5, 5), nullptr);
    EXPECT_NE(object_at(grid_objects_, 4, 4), nullptr);
    // The skipped tower's colour reaches no other piece; the first block stays white.
    EXPECT_EQ(rgb(object_at(grid_objects_, 4, 4)), white);
    EXPECT_NE(object_at(grid_objects_, 20, 20), nullptr);
}

TEST_F(StageFile, ActiveObjectLinesStartWhereAndHowTheyAreWritten) {
    RecordingGamePlay& play = load("enemy 5 0 5 90\nballoon 1 2 3\nrocket\nmedal 7 8 9 45\n");
    // One object per line, including rocket, which has no values.
    ASSERT_EQ(active_objects_.size(), 4u);
    Enemy* enemy = nullptr;
    for (ActiveObject* object : active_objects_) {
        // The set is ordered by pointer, so the enemy is found by its type.
        if (auto* found = dynamic_cast<Enemy*>(object)) enemy = found;
    }
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->position_, vector3(5, 0, 5));
    EXPECT_EQ(enemy->direction_, 90.0f);
    EXPECT_EQ(enemy->target_, play.player_);
    EXPECT_EQ(enemy->get_stage(), play.stage_);

    // A restart (the retry) keeps the written heading.
    enemy->set_direction(0.0f);
    // A restart returns to the direction read from the file.
    enemy->restart();
    EXPECT_EQ(enemy->direction_, 90.0f);

    // Sorted so the check does not depend on the order in which models were requested.
    std::sort(play.models.begin(), play.models.end());
    EXPECT_EQ(play.models, (std::vector<std::string>{"balloon media/model/balloon.x", "enemy media/model/enemy.x",
                                                     "medal media/model/medal.x", "rocket media/model/rocket.x"}));
    for (ActiveObject* object : active_objects_) EXPECT_NE(object->get_model(), nullptr);
}

TEST_F(StageFile, FailuresCarryTheErrorsOfTheMissingFiles) {
    // The play is built directly, without load, so the test names the file to load itself.
    play_ = std::make_unique<RecordingGamePlay>(context());
    try {
        play_->load_stage_file("media/stage/absent.stage");
        FAIL() << "no error";
    } catch (const common::exception<std::string>& e) {
        EXPECT_STREQ(e.file_, "GamePlayScene");
        EXPECT_EQ(e.line_, 356);
        EXPECT_EQ(e.value_, "load stage file \"media/stage/absent.stage\" failed.");
    }

    // A folder with a stage name fails as well, with the same exception type.
    std::filesystem::create_directories("media/stage/folder.stage");
    EXPECT_THROW(play_->load_stage_file("media/stage/folder.stage"), common::exception<std::string>);

    struct Case {
        const char* text;
        const char* file;
        int line;
    };
    // Names that would leave the media tree fail like missing files.
    const Case cases[] = {
        {"object missing 0 0 0 0\n", "GridData", 63},
        {"object ../../secret 0 0 0 0\n", "GridData", 63},
        {"bgm ../../secret\n", "OggVorbisFile", 16},
        {"bgm /tmp/secret\n", "OggVorbisFile", 16},
        {"sky-box ../secret png\n", "Direct3D9TextureManager", 34},
        {"sky-box night ../../png\n", "Direct3D9TextureManager", 34},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        folder_.write("media/stage/bad.stage", c.text);
        std::string file;
        int line = 0;
        // Loaders throw either exception<std::string> or exception<long>; both catches record the
        // source tag and number. A case that throws nothing leaves them empty and 0, which fails
        // the checks.
        try {
            play_->load_stage_file("media/stage/bad.stage");
        } catch (const common::exception<std::string>& e) {
            file = e.file_;
            line = e.line_;
        } catch (const common::exception<long>& e) {
            file = e.file_;
            line = e.line_;
        }
        EXPECT_EQ(file, c.file);
        EXPECT_EQ(line, c.line);
        // After a failed load, no music or sky box remains recorded.
        EXPECT_TRUE(play_->music.empty());
        EXPECT_EQ(play_->sky_box, "");
    }
}

// As a piece on built cells is, a piece that would reach outside the field
// is passed over, wherever its corner is: no object, no shade of the palette.
TEST_F(StageFile, APieceThatLeavesTheFieldIsPassedOver) {
    RecordingGamePlay& play = load("object block 2147483647 0 0 0\n"
                                   "object block 0 0 2147483647 0\n"
                                   "object block -2147483648 0 5 180\n"
                                   "object block 999 0 5 0\n"
                                   "object block 998 0 5 0\n"
                                   "object block 998 2147483647 10 0\n");
    // Only the two pieces at x = 998 remain; the corners at the int extremes and at 999 are passed
    // over.
    ASSERT_EQ(grid_objects_.size(), 2u);
    // Skipped pieces use up no shade: the first placed block is white and the next gets 0.9.
    EXPECT_EQ(rgb(object_at(grid_objects_, 998, 5)), white);
    EXPECT_EQ(rgb(object_at(grid_objects_, 998, 10)), (std::vector<float>{0.9f, 0.9f, 0.9f}));
    // The piece at 998 also covers x = 999, which stands 10 high.
    EXPECT_EQ(play.stage_->get_cell(999, 5).height, 10);
    // The expected height keeps only the low eight bits of 10 plus the piece's y: (10 +
    // 2147483647) & 0xFF = 0x80000009 & 0xFF = 9.
    EXPECT_EQ(play.stage_->get_cell(999, 10).height, (10 + 2147483647LL) & 0xFF);
}

// An editor fills a line's values without the text, or the flags a reader
// would set: the values given are what is built.
TEST_F(StageFile, ALineMadeInCodeBuildsWhatItsValuesSay) {
    // given says how many values a line carries: 4 for the start takes in the pitch, and 8 for the
    // piece, from its name through to its colour, takes in the colour.
    pinwheel::StageLine start;
    start.kind = pinwheel::StageLineKind::start;
    start.position = {1, 2, 3};
    start.pitch = 20;
    start.given = 4;
    pinwheel::StageLine piece;
    piece.kind = pinwheel::StageLineKind::piece;
    piece.name = "block";
    piece.place = {10, 0, 10};
    piece.colour = {0.5f, 0.25f, 0.125f};
    piece.given = 8;
    pinwheel::StageDescription stage;
    stage.lines = {start, piece};

    play_ = std::make_unique<RecordingGamePlay>(context());
    // build_stage takes the description directly, with no text and no flags a reader would set.
    play_->build_stage(stage);
    EXPECT_EQ(play_->player_->start_position_, vector3(1, 2, 3));
    EXPECT_EQ(play_->camera_->rotation_target_.x, 20.0f);
    ASSERT_EQ(grid_objects_.size(), 1u);
    EXPECT_EQ(rgb(*grid_objects_.begin()), (std::vector<float>{0.5f, 0.25f, 0.125f}));
}

TEST_F(StageFile, TheStageSelectPageChoosesTheFolder) {
    // Pages 0 and 2 resolve to media/stage and page 3 to media/stage_ext; the page is read from
    // the save data when the play is built.
    for (auto [page, path] : {std::pair{0, "media/stage/test.stage"}, std::pair{2, "media/stage/test.stage"},
                              std::pair{3, "media/stage_ext/test.stage"}}) {
        save_data_.set<int>("stage-select.page", page);
        RecordingGamePlay play(context());
        EXPECT_EQ(play.get_stage_file_path(), path);
    }
}

TEST_F(StageFile, ExtremeNumbersLoadWithoutHanging) {
    RecordingGamePlay& play = load("player 1e30 -1e30 1e38\nenemy 1e30 1e30 1e30 1e30\nballoon 1 2 3 -1e30\n"
                                   "object block 100000 0 -100000 45\n");
    // Three updates, so movement and turning run on the extreme values.
    step(3);
    for (ActiveObject* object : active_objects_) {
        // Even headings of 1e30 and -1e30 end within 0 to 360 after the updates.
        EXPECT_GE(object->direction_, 0.0f);
        EXPECT_LE(object->direction_, 360.0f);
    }
    // The start keeps the float exactly as written.
    EXPECT_EQ(play.player_->start_position_.x, 1e30f);
}
