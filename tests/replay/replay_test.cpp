// Replays: the text of a replay file, and a kept run played again by the
// stage rules, to the same goal or, when it no longer fits its stage, to a
// stop with a notice.
#include <gtest/gtest.h>

#include <functional>

#include "base/Random.h"
#include "game/ReplayRequest.h"
#include "play/Goal.h"
#include "play/Player.h"
#include "replay/Replay.h"
#include "replay/RunTime.h"
#include "support/GamePlayFixture.h"
#include "world/GridObject.h"

using pinwheel::Replay;

namespace {

// A replay of a stage made by hand, with every kind of line.
Replay sample_replay() {
    // The values sit at the edges of what the text must carry: a seed above the largest signed
    // 32-bit int, a float near the float maximum, a tiny negative one, a negative wheel value and
    // a button mask with its low ten bits set.
    Replay replay;
    replay.stage_name = "0-1";
    replay.stage_folder = "stage";
    // The digest is of the same text that ReplayOpen writes as media/stage/0-1.stage, so that case
    // finds the stage as it was.
    replay.stage_digest = pinwheel::stage_digest("player 5 0 5\n");
    replay.seed = 4000000000u;
    replay.gravity = 0.01f;
    replay.held_before = pinwheel::replay_button::a;
    // The three input runs count 3 + 1 + 120 = 124 frames, exactly goal_frame; shortening the last
    // run to 119 leaves 123, which the reader rejects as not reaching the goal.
    replay.input.push_back({3, {pinwheel::replay_button::up, 0.1f, -0.0123456789f, 0}});
    replay.input.push_back({1, {0x3FF, -1e-7f, 3.4e38f, -3}});
    replay.input.push_back({120, {0, 0.0f, 0.0f, 2}});
    // Checks go in rising frame order, 60 then 120; the damaged case that turns the second into
    // frame 50 breaks that order.
    replay.checkpoints.push_back({60, vector3(5.0f, 0.25f, 7.125f)});
    replay.checkpoints.push_back({120, vector3(5.0f, 1.0f / 3.0f, 9.0f)});
    replay.goal_frame = 124;
    // 1/3 above and 25.000002 here are not short decimals, so the round trip shows floats are
    // written to the last bit.
    replay.goal_position = vector3(5.0f, 0.0f, 25.000002f);
    replay.time = 73;
    return replay;
}

// Replaces the whole line that begins with start and keeps its newline. start is only matched as a
// prefix and must follow a newline, so it cannot pick the first line; "input 3" picks the first
// input line by its count, and "stage " needs its space to match only that line.
std::string replace_line(const std::string& text, const std::string& start, const std::string& line) {
    // The + 1 steps past the newline, so at is where the matched line itself begins.
    const size_t at = text.find("\n" + start) + 1;
    const size_t end = text.find('\n', at);
    // substr(end) starts at the old line's newline, so the text keeps its line breaks.
    return text.substr(0, at) + line + text.substr(end);
}

}  // namespace

TEST(ReplayText, ReadsBackExactlyWhatItWrote) {
    // An empty stage name is what makes a replay one of the random city, so both kinds of header
    // are written and read back.
    for (bool random_city : {false, true}) {
        SCOPED_TRACE(random_city ? "random city" : "stage");
        Replay written = sample_replay();
        if (random_city) written.stage_name.clear();
        const std::string text = pinwheel::replay_to_text(written);
        Replay read;
        std::string error;
        ASSERT_TRUE(pinwheel::replay_from_text(text, read, error)) << error << "\n" << text;
        // Writing what was read gives back the same text only if every field survived, including
        // those not compared one by one below.
        EXPECT_EQ(pinwheel::replay_to_text(read), text);
        EXPECT_EQ(read.seed, written.seed);
        EXPECT_EQ(read.held_before, written.held_before);
        ASSERT_EQ(read.input.size(), written.input.size());
        for (size_t i = 0; i < read.input.size(); ++i) {
            EXPECT_EQ(read.input[i].count, written.input[i].count);
            EXPECT_TRUE(read.input[i].frame == written.input[i].frame) << "run " << i;
        }
        // The last checkpoint is the one holding 1/3, the hardest of them to write exactly.
        EXPECT_EQ(read.checkpoints.back().position, written.checkpoints.back().position);
        EXPECT_EQ(read.goal_position, written.goal_position);
        EXPECT_EQ(read.time, written.time);
        EXPECT_EQ(read.is_random_city(), random_city);
    }
}

TEST(ReplayText, ADamagedFileSaysWhatIsWrongAndWhere) {
    const std::string good = pinwheel::replay_to_text(sample_replay());
    const struct {
        const char* what;
        std::string text;
        const char* error;
    } cases[] = {
        {"empty", "", "the file is empty"},
        {"another file", "player 5 0 5\n", "line 1: this is not a replay file"},
        {"a later format", "pinwheel-replay 2\n", "line 1: the replay is of a format"},
        {"a stage name that is a path", replace_line(good, "stage ", "stage ../../etc/x"), "line 2: the stage name"},
        {"a folder outside the stages", replace_line(good, "folder", "folder model"), "line 3: the folder"},
        {"a bad count", replace_line(good, "input 3", "input 0 ..^....... 0 0 0"), "line 8: \"input\" has a bad count"},
        {"a bad button", replace_line(good, "input 3", "input 3 ..^..Z.... 0 0 0"), "line 8: \"input\" has a bad button"},
        {"a short button field", replace_line(good, "input 3", "input 3 ..^ 0 0 0"), "line 8: \"input\" has a bad button"},
        {"a mouse motion not a number", replace_line(good, "input 3", "input 3 ..^....... nan 0 0"), "bad mouse x"},
        {"an endless mouse motion", replace_line(good, "input 3", "input 3 ..^....... 0 inf 0"), "bad mouse y"},
        {"a value too many", replace_line(good, "time", "time 73 74"), "\"time\" has more values"},
        {"a negative seed", replace_line(good, "seed", "seed -1"), "\"seed\" has a bad seed"},
        {"checks out of order", replace_line(good, "check 120", "check 50 5 1 9"), "the checks are out of order"},
        {"input short of the goal", replace_line(good, "input 120", "input 119 .......... 0 0 2"),
         "the input does not reach the goal's frame"},
        {"cut short", good.substr(0, good.find("goal")), "cut short"},
        {"no stage", replace_line(good, "stage ", "# stage 0-1"), "no \"stage\" line"},
        {"a run longer than a day", replace_line(good, "input 120", "input 999999999 .......... 0 0 2"),
         "bad count"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Replay replay;
        std::string error;
        EXPECT_FALSE(pinwheel::replay_from_text(c.text, replay, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    // A line the game does not know is passed over, as in its other files.
    Replay replay;
    std::string error;
    // replace_line swaps out the seed line, so it is written again after the unknown line; reading
    // must still succeed.
    EXPECT_TRUE(pinwheel::replay_from_text(replace_line(good, "seed", "recorded-by someone\nseed 4000000000"), replay, error))
        << error;
}

// Opening a replay to watch it: the file and its stage are checked first.
TEST(ReplayOpen, AReplayIsOnlyShownOnTheStageItWasMadeOn) {
    // The cases use relative paths such as media/stage/0-1.stage, which resolve in the temporary
    // folder made the working folder here.
    test_support::TempFolder folder;
    test_support::WorkingFolder working(folder.path());
    const Replay replay = sample_replay();
    folder.write("save/good.replay", pinwheel::replay_to_text(replay));
    folder.write("save/damaged.replay", replace_line(pinwheel::replay_to_text(replay), "time", "time soon"));

    const struct {
        const char* what;
        std::function<void()> prepare;
        const char* path;
        const char* notice;  // empty: it can be watched
    } cases[] = {
        {"the stage as it was", [&] { folder.write("media/stage/0-1.stage", "player 5 0 5\n"); }, "save/good.replay", ""},
        {"the stage edited", [&] { folder.write("media/stage/0-1.stage", "player 5 0 6\n"); }, "save/good.replay",
         "Stage 0-1 has changed since this replay was made"},
        {"the stage gone", [&] { std::filesystem::remove("media/stage/0-1.stage"); }, "save/good.replay",
         "Stage 0-1 is no longer there"},
        {"a damaged file", [] {}, "save/damaged.replay", "This replay cannot be shown:\nline 14: \"time\" has a bad time"},
        {"no file", [] {}, "save/none.replay", "This replay cannot be shown:\nthe file is missing."},
        {"a folder", [] { std::filesystem::create_directories("save/folder.replay"); }, "save/folder.replay",
         "This replay cannot be shown:\nit is not a file."},
    };
    // The cases run in order on one folder: each prepare changes the stage file for the cases
    // after it, and the stage is removed before the two cases that only need a bad replay path.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        Replay opened;
        const std::string notice = pinwheel::open_replay(c.path, opened).english;
        // An empty notice in a case means the replay may be watched.
        if (*c.notice) {
            EXPECT_NE(notice.find(c.notice), std::string::npos) << notice;
        } else {
            EXPECT_EQ(notice, "");
            // A goal frame equal to the written one shows the whole file was read into opened.
            EXPECT_EQ(opened.goal_frame, replay.goal_frame);
        }
    }
}

// A run recorded by the stage rules, then played again by them.
class ReplayPlay : public GamePlayFixture {
public:
    // The button held from the screen before is not a press; the poison
    // straight ahead kills the first walk; after the retry the player
    // side-steps around it, tips the view, turns the wheel, jumps and walks
    // on into the goal with the other button, turning to and fro.
    static constexpr const char* stage = "player 5 0 5\npoison 5 0 12\ngoal 2 0 30\n";

    // Records the run and lets the goal sequence keep it; its replay.
    Replay record() {
        // Taking sounds["fin"] puts the jingle in place that the goal sequence keeps time with.
        RecordingGamePlay& play = load(stage);
        play.sounds["fin"];
        // Each phase stops early once the goal is touched, so a route that arrives sooner does not
        // go on steering past it.
        auto frames = [&](int count, std::function<void()> each = [] {}) {
            for (int i = 0; i < count && !play.is_goal_; ++i) {
                each();
                step();
            }
        };
        // The button that chose the stage is still held as play starts: not a jump.
        input_.a_ = 3;
        input_.down_ = 1;
        frames(5);
        input_.a_ = 0;
        input_.down_ = 0;
        frames(55);
        input_.up_ = 1;
        // died_ stays true once the player is dead on any frame, even after the retry.
        frames(400, [&] { died_ = died_ || play.player_->is_dead(); });
        input_.up_ = 0;
        frames(200);  // the view falls over
        // With the view fallen over, this press is the retry.
        press_action();
        input_.left_ = 1;
        frames(50);
        input_.left_ = 0;
        input_.mouse_dy_ = 0.05f;
        frames(2);
        input_.mouse_dy_ = 0.0f;
        input_.mouse_wheel_ = 1;
        frames(1);
        press_action();  // a jump
        input_.b_ = 1;   // the other way to walk, turning a little to and fro
        input_.mouse_dx_ = 0.02f;
        frames(20);
        input_.mouse_dx_ = -0.02f;
        frames(20);
        input_.mouse_dx_ = 0.0f;
        frames(600);
        input_.b_ = 0;
        EXPECT_TRUE(play.is_goal_) << "the route misses the goal";
        // The goal is taken at the touch, before the jingle ends.
        recorded_goal_ = {play.goal_frame_, play.goal_position_, play.get_run_time()};
        // Running the jingle out makes the next step finish the goal sequence, which keeps the run
        // as save/stage.test.replay.
        play.sounds["fin"].time = 9.0f;
        step();

        Replay replay;
        std::string error;
        EXPECT_TRUE(pinwheel::load_replay_file("save/stage.test.replay", replay, error)) << error;
        return replay;
    }

    // Plays the replay until the scene would switch; the scene it asks for.
    std::string watch(const Replay& replay, int max_frames = 3000) {
        // play_ keeps a pointer to replay, so the replay must outlive this play.
        pinwheel::GamePlayContext watching = context();
        watching.replay = &replay;
        play_ = std::make_unique<RecordingGamePlay>(watching);
        play_->load_stage_file(play_->get_stage_file_path());
        play_->restart_all();
        ScriptedSound& fin = play_->sounds["fin"];
        std::string next_scene;
        // The loop ends as soon as a step asks for another scene, or after max_frames.
        for (int i = 0; i < max_frames && next_scene.empty(); ++i) {
            if (play_->is_goal_) {
                // Only the first goal frame is kept; later frames of the goal sequence would
                // otherwise overwrite it.
                if (!watched_goal_) watched_goal_ = {play_->goal_frame_, play_->goal_position_, play_->get_run_time()};
                // Advancing the jingle's clock each goal frame lets the goal sequence end as it
                // would with sound playing.
                fin.time += 0.015f;
            }
            play_->step(next_scene);
        }
        return next_scene;
    }

    // What a goal is compared by: its frame, where it was touched and the run's time.
    struct Goal {
        int frame = 0;
        vector3 position;
        int time = 0;
    };
    bool died_ = false;
    Goal recorded_goal_;
    std::optional<Goal> watched_goal_;
};

TEST_F(ReplayPlay, AReplayRunsTheSameRunToTheSameGoalAndSavesNothing) {
    const Replay replay = record();
    ASSERT_TRUE(died_) << "the route should die once";
    ASSERT_GT(replay.input.size(), 5u);
    // The poison shook the player's pad; watching the run again shakes nothing.
    EXPECT_EQ(play_->shakes, std::vector<RecordingGamePlay::PadShake>{RecordingGamePlay::PadShake::poison});
    // Taken after recording, so it holds the best time the clear kept.
    const auto saved = save_data_.entries();
    // Another page and other settings do not change what is replayed.
    save_data_.set<int>("stage-select.page", 4);
    config_.set<float>("player.gravity", 0.02f);
    const auto before_watching = save_data_.entries();
    pinwheel::seed_random(99);

    // The notice's text is printed only if the scene is not the expected one.
    EXPECT_EQ(watch(replay), "stage_select") << play_->get_replay_notice().english;
    EXPECT_TRUE(play_->get_replay_notice().empty());
    ASSERT_TRUE(watched_goal_);
    EXPECT_EQ(watched_goal_->frame, recorded_goal_.frame);
    EXPECT_EQ(watched_goal_->position, recorded_goal_.position);
    EXPECT_EQ(watched_goal_->time, recorded_goal_.time);
    EXPECT_FALSE(play_->is_new_best());
    EXPECT_TRUE(play_->shakes.empty());
    // Watching writes nothing: neither record, best time nor replay.
    EXPECT_EQ(save_data_.entries(), before_watching);
    EXPECT_NE(saved.count("time.stage.test"), 0u);
}

TEST_F(ReplayPlay, AReplayThatLeavesItsRunStopsWithANotice) {
    const Replay recorded = record();
    ASSERT_GE(recorded.checkpoints.size(), 3u);
    const struct {
        const char* what;
        std::function<void(Replay&)> change;
        std::string stage;
        // A negative value means the stopping frame is not checked.
        int stops_at;  // the frame after which it stops; 0: the recorded goal's
    } cases[] = {
        {"a check moved", [](Replay& r) { r.checkpoints[1].position.x += 0.001f; }, stage, recorded.checkpoints[1].frame},
        {"the goal touched elsewhere", [](Replay& r) { r.goal_position.z += 1.0f; }, stage, 0},
        {"the goal touched later",
         [](Replay& r) {
             // Ten idle frames move the replay's goal later, but the run still touches the goal at
             // the recorded frame, so it stops there.
             r.input.push_back({10, {}});
             r.goal_frame += 10;
         },
         stage, 0},
        {"the goal taken away", [](Replay&) {}, "player 5 0 5\npoison 5 0 12\ngoal 200 0 30\n", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Replay replay = recorded;
        c.change(replay);
        // Each case writes its stage before watching, so a case never sees the previous one's
        // stage.
        folder_.write("media/stage/test.stage", c.stage);
        const auto before = save_data_.entries();
        watched_goal_.reset();
        EXPECT_EQ(watch(replay), "stage_select");
        const std::string notice = play_->get_replay_notice().english;
        EXPECT_NE(notice.find("The replay of stage test went off its run at"), std::string::npos) << notice;
        if (c.stops_at > 0) {
            EXPECT_EQ(play_->frame_, c.stops_at);
        } else if (c.stops_at == 0) {
            EXPECT_EQ(play_->frame_, recorded_goal_.frame);
        }
        EXPECT_EQ(save_data_.entries(), before);
        // It stays stopped: no more updates run.
        const int frame = play_->frame_;
        std::string next_scene;
        play_->step(next_scene);
        EXPECT_EQ(play_->frame_, frame);
    }
}

TEST_F(ReplayPlay, TheRandomCityIsBuiltAgainFromTheReplaysSeed) {
    write_random_city_pieces();
    // With no stage name the play builds the random city.
    stage_name_.clear();
    pinwheel::seed_random(4242);
    play_ = std::make_unique<RecordingGamePlay>(context());
    play_->generate_random_stage();
    play_->restart_all();
    // Pieces go in a multiset and starts are sorted, so two cities compare equal whatever order
    // they were built in.
    auto city = [&] {
        std::multiset<std::tuple<int, int, std::string>> pieces;
        for (const pinwheel::GridObject* object : grid_objects_) {
            pieces.insert({object->get_x(), object->get_z(), object->get_grid_data()->get_name()});
        }
        std::vector<vector3> starts{play_->player_->start_position_};
        for (const pinwheel::ActiveObject* object : active_objects_) starts.push_back(object->start_position_);
        std::sort(starts.begin(), starts.end(), [](const vector3& a, const vector3& b) {
            return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
        });
        return std::pair(pieces, starts);
    };
    const auto first = city();
    // The replay of a clear of it, as the recorder kept it.
    play_->goal_->start_position_ = play_->player_->start_position_;
    play_->restart_all();
    play_->sounds["fin"].time = 9.0f;
    step(2);
    Replay replay;
    std::string error;
    ASSERT_TRUE(pinwheel::load_replay_file("save/random-city.replay", replay, error)) << error;
    // A fresh fixture, so nothing from building the first city is left for the second; the pieces
    // are written into it again.
    TearDown();
    SetUp();
    write_random_city_pieces();

    pinwheel::seed_random(1);  // whatever the generator holds now
    pinwheel::GamePlayContext watching = context();
    watching.stage_name = "0-1";  // the replay says which stage, not the caller
    watching.replay = &replay;
    play_ = std::make_unique<RecordingGamePlay>(watching);
    play_->generate_random_stage();
    play_->restart_all();
    // The same city from another generator state shows it was built from the seed kept in the
    // replay.
    EXPECT_EQ(city(), first);
}
