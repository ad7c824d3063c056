// The kept run played again beside the play, without a window: it stands
// where the run stood after every update, touches no state of the play's
// (the random generator, the sounds), and a kept run that cannot be raced is
// left out with one line on standard error.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/Random.h"
#include "ghost/GhostRace.h"
#include "ghost/GhostRun.h"
#include "play/FakeSound.h"
#include "play/Goal.h"
#include "play/Player.h"
#include "replay/Replay.h"
#include "support/GamePlayFixture.h"

namespace {

// Walk to the rocket, fly it into the goal; a wandering enemy growls on the way.
constexpr const char* rocket_stage = "player 5 0 5\ngoal 5 0 40\nrocket 5 0 8\nenemy 60 0 5 0\n";
constexpr const char* kept_run = "save/stage.test.replay";

}  // namespace

class GhostRunTest : public GamePlayFixture {
public:
    // Clears the rocket stage and lets the jingle run out, which keeps the
    // run; where the player stood after each update up to the goal.
    std::vector<vector3> clear_rocket_stage() {
        load(rocket_stage);
        play_->sounds["fin"];
        std::vector<vector3> way;
        step(60);
        for (int i = 0; i < 60; ++i) way.push_back(play_->player_->position_);
        input_.up_ = 1;
        while (!play_->is_goal_ && way.size() < 2000) {
            const pinwheel::Player& player = *play_->player_;
            if (player.selected_item_ == 0 && player.action_mode_ != pinwheel::Player::rocket) {
                press_action();
            } else {
                step();
            }
            way.push_back(play_->is_goal_ ? play_->goal_position_ : player.position_);
        }
        input_.up_ = 0;
        EXPECT_TRUE(play_->is_goal_);
        play_->sounds["fin"].time = 9.0f;
        step();
        EXPECT_TRUE(folder_.exists(kept_run));
        return way;
    }

    pinwheel::Replay read_kept_run() {
        pinwheel::Replay run;
        std::string error;
        EXPECT_TRUE(pinwheel::load_replay_file(kept_run, run, error)) << error;
        return run;
    }

    pinwheel::GhostRequest request() const {
        pinwheel::GhostRequest request;
        request.path = kept_run;
        request.stage_name = "test";
        request.stage_folder = "stage";
        return request;
    }
};

TEST_F(GhostRunTest, StandsWhereTheKeptRunStoodAfterEveryUpdateAndLeavesThePlaysStateAlone) {
    const std::vector<vector3> way = clear_rocket_stage();
    const pinwheel::Replay run = read_kept_run();

    FakeSoundManager sounds;
    pinwheel::seed_random(4321);
    pinwheel::GhostRun ghost(run);
    EXPECT_EQ(pinwheel::random_state(), 4321u) << "building the ghost's stage drew from the play's generator";
    for (size_t frame = 1; frame <= way.size(); ++frame) {
        ghost.step();
        ASSERT_EQ(ghost.frame(), static_cast<int>(frame));
        ASSERT_EQ(ghost.position(), way[frame - 1]) << "after update " << frame;
    }
    EXPECT_TRUE(ghost.has_reached_goal());
    EXPECT_TRUE(ghost.notice().empty()) << ghost.notice();
    // The flight shook the ghost's own view and the enemy growled: neither reached the play.
    EXPECT_EQ(pinwheel::random_state(), 4321u);
    EXPECT_TRUE(sounds.log.empty()) << sounds.log.front();

    // At its goal it stops where it touched.
    ghost.step();
    EXPECT_EQ(ghost.frame(), static_cast<int>(way.size()));
    EXPECT_EQ(ghost.position(), way.back());
}

TEST_F(GhostRunTest, TheRandomCitysLastClearIsRacedOnlyOnTheSameCity) {
    write_random_city_pieces();
    // A tall building with a roof wide enough to walk from the start, on its
    // corner, to the goal ten cells ahead.
    std::string roof = "width 20\ndepth 20\nheight\n";
    for (int row = 0; row < 20; ++row) roof += "100 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100\n";
    folder_.write("media/object/building-100", roof);
    stage_name_.clear();
    auto start_city = [&](unsigned seed) {
        pinwheel::seed_random(seed);
        play_ = std::make_unique<RecordingGamePlay>(context());
        play_->generate_random_stage();
        play_->restart_all();
        play_->sounds["fin"];
    };
    start_city(77);
    input_.up_ = 1;
    for (int i = 0; i < 1000 && !play_->is_goal_; ++i) step();
    ASSERT_TRUE(play_->is_goal_);
    const int goal_frame = play_->goal_frame_;
    const vector3 goal_position = play_->goal_position_;
    input_.up_ = 0;
    play_->sounds["fin"].time = 9.0f;
    step();
    ASSERT_TRUE(folder_.exists("save/random-city.replay"));
    TearDown();
    SetUp();
    write_random_city_pieces();
    folder_.write("media/object/building-100", roof);
    std::filesystem::create_directories(folder_ / "save");

    pinwheel::GhostRequest request;
    request.path = "save/random-city.replay";
    request.seed = 78;
    EXPECT_EQ(pinwheel::GhostRace::open(request), nullptr) << "another city";

    start_city(77);
    const unsigned play_random = pinwheel::random_state();
    request.seed = 77;
    std::unique_ptr<pinwheel::GhostRace> race = pinwheel::GhostRace::open(request);
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(pinwheel::random_state(), play_random) << "building the ghost's city drew from the play's generator";
    for (int frame = 0; frame < goal_frame; ++frame) {
        step();
        race->after_update(*play_);
    }
    EXPECT_TRUE(race->run().has_reached_goal()) << race->run().notice();
    EXPECT_EQ(race->run().position(), goal_position);
}

TEST_F(GhostRunTest, AKeptRunThatCannotBeRacedIsLeftOutWithOneLine) {
    clear_rocket_stage();
    const pinwheel::Replay run = read_kept_run();
    pinwheel::Replay other_stage = run;
    other_stage.stage_name = "other";
    folder_.write("media/stage/other.stage", test_support::read_file(folder_ / "media/stage/test.stage"));
    pinwheel::Replay changed_stage = run;
    changed_stage.stage_digest = pinwheel::stage_digest("player 5 0 5\n");

    struct Case {
        const char* what;
        std::string file;  // the kept run's text; empty: no file
        const char* said;  // the line on standard error, after "the ghost save/stage.test.replay is left out: "
    };
    const Case cases[] = {
        {"no kept run", "", nullptr},
        {"a damaged file", pinwheel::replay_to_text(run).substr(0, 80), "no \"goal\" or \"time\" line: the file is cut short"},
        {"a run of the stage before it was changed", pinwheel::replay_to_text(changed_stage),
         "media/stage/test.stage has changed"},
        {"a run of another stage", pinwheel::replay_to_text(other_stage),
         "it is a run of stage other, not of stage test"},
        {"the stage's own run", pinwheel::replay_to_text(run), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(folder_ / kept_run);
        if (!c.file.empty()) folder_.write(kept_run, c.file);
        testing::internal::CaptureStderr();
        const std::unique_ptr<pinwheel::GhostRace> race = pinwheel::GhostRace::open(request());
        const std::string said = testing::internal::GetCapturedStderr();
        const bool raced = !c.file.empty() && !c.said;
        EXPECT_EQ(race != nullptr, raced);
        if (c.said) {
            EXPECT_EQ(said, std::string("pinwheel: the ghost save/stage.test.replay is left out: ") + c.said + "\n");
        } else {
            EXPECT_EQ(said, "");
        }
    }
}

TEST_F(GhostRunTest, AGhostThatLeavesItsRunIsLeftOutAndThePlayGoesOn) {
    // A run that climbs a low step on its way; then the step grows into a
    // wall, though the stage file stays the same.
    folder_.write("media/object/step", "width 2\ndepth 2\nheight\n1 1\n1 1\n");
    const std::string stage = "player 5 0 5\ngoal 5 0 40\nobject step 4 0 12 0\n";
    load(stage);
    play_->sounds["fin"];
    input_.up_ = 1;
    for (int i = 0; i < 2000 && !play_->is_goal_; ++i) step();
    ASSERT_TRUE(play_->is_goal_);
    input_.up_ = 0;
    play_->sounds["fin"].time = 9.0f;
    step();
    ASSERT_TRUE(folder_.exists(kept_run));
    folder_.write("media/object/step", "width 2\ndepth 2\nheight\n40 40\n40 40\n");

    load(stage);
    testing::internal::CaptureStderr();
    std::unique_ptr<pinwheel::GhostRace> race = pinwheel::GhostRace::open(request());
    ASSERT_NE(race, nullptr);
    int shown_frames = 0;
    for (int frame = 1; frame <= 400; ++frame) {
        step();
        race->after_update(*play_);
        shown_frames += race->is_shown(frame);
    }
    const std::string said = testing::internal::GetCapturedStderr();
    const std::string left_out = "pinwheel: the ghost save/stage.test.replay is left out: "
                                 "The replay of stage test went off its run at ";
    EXPECT_EQ(said.rfind(left_out, 0), 0u) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_GT(shown_frames, 0);
    EXPECT_FALSE(race->is_shown(400));
}
