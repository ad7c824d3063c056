// The clock of a run and what a clear keeps: the best time in the save data
// beside the stage's record, and the run itself as a replay file.
#include <gtest/gtest.h>

#include <optional>

#include "base/Random.h"
#include "play/Camera.h"
#include "play/Goal.h"
#include "play/Player.h"
#include "replay/Replay.h"
#include "replay/RunTime.h"
#include "support/GamePlayFixture.h"

namespace {

// The goal twenty cells straight ahead of the player.
constexpr const char* walk_stage = "player 5 0 5\ngoal 5 0 25\n";

}  // namespace

class RunTime : public GamePlayFixture {
public:
    RecordingGamePlay& load_walk(bool medal = false) {
        RecordingGamePlay& play = load(std::string(walk_stage) + (medal ? "medal 5 0 5\n" : ""));
        play.sounds["fin"];  // the jingle the goal sequence keeps time with
        return play;
    }
    // Stands `stand` frames, then walks into the goal; the run's time.
    int walk_to_goal(int stand) {
        input_.up_ = 0;
        step(stand);
        input_.up_ = 1;
        for (int i = 0; i < 1000 && !play_->is_goal_; ++i) step();
        input_.up_ = 0;
        EXPECT_TRUE(play_->is_goal_);
        return play_->get_run_time();
    }
    // Lets the jingle run out: the goal sequence keeps the result.
    std::string finish() {
        play_->sounds["fin"].time = 9.0f;
        std::string next_scene;
        step(next_scene);
        return next_scene;
    }
    bool has_replay(const std::string& key) { return folder_.exists("save/" + key + ".replay"); }
};

TEST_F(RunTime, TheClockStartsAfterTheFadeInCountsRetriesAndStopsAtTheGoal) {
    // A clear within the fade-in takes no time at all.
    load("player 5 0 5\ngoal 5 0 5\n");
    step();
    EXPECT_TRUE(play_->is_goal_);
    EXPECT_EQ(play_->get_run_time(), 0);
    TearDown();
    SetUp();

    load_walk();
    step(pinwheel::fade_in_frames());
    EXPECT_EQ(play_->brightness_, 0.0f) << "the fade-in is over";
    EXPECT_EQ(play_->get_run_time(), 0);
    step(10);
    EXPECT_EQ(play_->get_run_time(), 10);

    // A death and its retry belong to the same run.
    int steps = pinwheel::fade_in_frames() + 10;
    play_->player_->kill();
    for (; play_->camera_->rotation_.z != 90.0f; ++steps) step();
    press_action();
    ++steps;
    ASSERT_FALSE(play_->player_->is_dead());
    input_.up_ = 1;
    for (; !play_->is_goal_ && steps < 2000; ++steps) step();
    input_.up_ = 0;
    EXPECT_EQ(play_->goal_frame_, steps);
    EXPECT_EQ(play_->get_run_time(), steps - pinwheel::fade_in_frames());
    const int time = play_->get_run_time();
    step(30);
    EXPECT_EQ(play_->get_run_time(), time) << "the glide into the goal is not timed";
}

TEST_F(RunTime, OnlyABeatenTimeIsKeptWithItsReplayWhateverTheMedal) {
    // The run: stand 60 frames, walk in. Its time is measured once.
    load_walk();
    const int run = walk_to_goal(60);
    TearDown();
    SetUp();
    save_data_ = game::Config();  // the measuring clear kept its time at the touch

    struct Case {
        const char* what;
        int page;
        std::optional<std::string> stored_time;  // the save's time before, as text
        int stored_record;
        bool medal;
        bool new_best;
        std::string kept_time;  // the save's time after
        int kept_record;
    };
    const std::string t = std::to_string(run);
    const std::string faster = std::to_string(run - 1);
    const std::string slower = std::to_string(run + 1);
    const Case cases[] = {
        {"first clear", 0, std::nullopt, 0, false, true, t, 1},
        {"first clear of an extension stage", 3, std::nullopt, 0, false, true, t, 1},
        {"beats the best", 0, slower, 1, false, true, t, 1},
        {"slower than the best", 0, faster, 1, false, false, faster, 1},
        {"as fast as the best", 0, t, 1, false, false, t, 1},
        {"a slower medal clear raises the record, keeps the time", 0, faster, 1, true, false, faster, 2},
        {"a faster clear without the medal keeps the medal", 3, slower, 2, false, true, t, 2},
        {"a stored time that is not a number", 0, std::string("fast"), 1, false, true, t, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string key = std::string(c.page > 2 ? "stage_ext" : "stage") + ".test";
        const std::string time_key = "time." + key;
        std::filesystem::remove(folder_ / ("save/" + key + ".replay"));
        save_data_.set<int>("stage-select.page", c.page);
        if (c.stored_record) save_data_.set<int>(key.c_str(), c.stored_record);
        if (c.stored_time) save_data_.set<std::string>(time_key.c_str(), *c.stored_time);

        load_walk(c.medal);
        EXPECT_EQ(walk_to_goal(60), run);
        EXPECT_EQ(play_->is_new_best(), c.new_best);
        EXPECT_EQ(finish(), "stage_outro");
        EXPECT_EQ(save_data_.get<std::string>(time_key.c_str(), "none"), c.kept_time);
        EXPECT_EQ(save_data_.get<int>(key.c_str(), 0), c.kept_record);
        EXPECT_EQ(has_replay(key), c.new_best);
        if (c.new_best) {
            pinwheel::Replay replay;
            std::string error;
            ASSERT_TRUE(pinwheel::load_replay_file("save/" + key + ".replay", replay, error)) << error;
            EXPECT_EQ(replay.time, run);
            EXPECT_EQ(replay.stage_folder, c.page > 2 ? "stage_ext" : "stage");
        }
        TearDown();
        SetUp();
        save_data_ = game::Config();
    }
}

TEST(RunTimeSave, ATimeIsReadWithoutAddingAKeyToTheSave) {
    game::Config save;
    save.set<std::string>("time.stage.0-1", "671");
    save.set<std::string>("time.stage.0-2", "-3");
    EXPECT_EQ(pinwheel::read_best_time(save, "stage.0-1"), 671);
    EXPECT_EQ(pinwheel::read_best_time(save, "stage.0-2"), std::nullopt);
    EXPECT_EQ(pinwheel::read_best_time(save, "stage_ext.city"), std::nullopt);
    EXPECT_EQ(save.entries().size(), 2u);
}

TEST_F(RunTime, TheRandomCityKeepsItsLastClearButNoTime) {
    write_random_city_pieces();
    stage_name_.clear();
    for (int clear = 0; clear < 2; ++clear) {
        pinwheel::seed_random(1234 + clear);
        play_ = std::make_unique<RecordingGamePlay>(context());
        play_->generate_random_stage();
        // The goal where the player starts: touched on the first frame.
        play_->goal_->start_position_ = play_->player_->start_position_;
        play_->restart_all();
        play_->sounds["fin"];
        step();
        ASSERT_TRUE(play_->is_goal_);
        EXPECT_FALSE(play_->is_new_best());
        EXPECT_EQ(finish(), "stage_outro");

        pinwheel::Replay replay;
        std::string error;
        ASSERT_TRUE(pinwheel::load_replay_file("save/random-city.replay", replay, error)) << error;
        EXPECT_TRUE(replay.is_random_city());
        EXPECT_EQ(replay.seed, 1234u + clear) << "the last clear's city";
        for (const auto& [key, value] : save_data_.entries()) EXPECT_NE(key.rfind("time.", 0), 0u) << key;
        TearDown();
        SetUp();
        write_random_city_pieces();
    }
}

TEST(RunTimeText, IsMinutesSecondsAndHundredthsCut) {
    const struct {
        int frames;
        const char* text;
    } cases[] = {
        {0, "0:00.00"},  {1, "0:00.01"},       {2, "0:00.03"},   {67, "0:01.00"},
        {4000, "1:00.00"}, {40000, "10:00.00"}, {-5, "0:00.00"},
    };
    for (const auto& c : cases) EXPECT_EQ(pinwheel::format_run_time(c.frames), c.text) << c.frames;

    // A difference of two times: faster is "-", slower or as fast "+".
    const struct {
        int frames;
        const char* text;
    } differences[] = {{-82, "-0:01.23"}, {27, "+0:00.40"}, {0, "+0:00.00"}, {-4000, "-1:00.00"}};
    for (const auto& c : differences) EXPECT_EQ(pinwheel::format_time_difference(c.frames), c.text) << c.frames;
}
