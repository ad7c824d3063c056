// Where the player stands against the ghost: the gates at the whole seconds
// of the ghost's run, passed before the ghost or after it.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "ghost/GhostSplits.h"

namespace {

constexpr int clock_start = 51;
constexpr float speed = 0.2f;  // units a frame, along +z
const vector3 ahead(0.0f, 0.0f, 1.0f);

// The ghost walks along z from the first update on.
vector3 ghost_at(int frame) { return vector3(5.0f, 0.0f, speed * static_cast<float>(frame)); }

struct Settled {
    int frame;
    int difference;
    bool operator==(const Settled&) const = default;
};

// Plays `frames` updates: the player where `player_at` says; the settled differences.
template <typename Way>
std::vector<Settled> race(int frames, Way player_at) {
    pinwheel::GhostSplits splits(clock_start);
    std::vector<Settled> settled;
    for (int frame = 1; frame <= frames; ++frame) {
        if (const std::optional<int> difference = splits.update(frame, ghost_at(frame), ahead, true, player_at(frame), true)) {
            settled.push_back({frame, *difference});
        }
    }
    return settled;
}

TEST(GhostSplits, APlayerOnTheGhostsWayHearsTheDifferenceAtEveryWholeSecond) {
    pinwheel::GhostSplits splits(clock_start);
    ASSERT_EQ(splits.gate_frame(1), clock_start + 67);  // 1.005 s: the first time that shows 0:01.00
    ASSERT_EQ(splits.gate_frame(3), clock_start + 200);

    struct Case {
        const char* what;
        int later;  // frames the player walks the way after the ghost
    };
    const Case cases[] = {{"behind", 20}, {"ahead", -20}, {"even", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto settled = race(300, [&](int frame) { return ghost_at(frame - c.later); });
        std::vector<Settled> expected;
        for (int second = 1; splits.gate_frame(second) + std::max(c.later, 0) <= 300; ++second) {
            expected.push_back({splits.gate_frame(second) + std::max(c.later, 0), c.later});
        }
        EXPECT_EQ(settled, expected);
    }
}

TEST(GhostSplits, OnlyPassingThroughAGateAlongTheGhostsWayCounts) {
    struct Case {
        const char* what;
        vector3 (*player_at)(int frame);
    };
    const Case cases[] = {
        {"a way beside the ghost's, out of the gates' reach",
         [](int frame) { return ghost_at(frame - 10) + vector3(4.0f, 0.0f, 0.0f); }},
        {"walking the ghost's way backwards", [](int frame) { return ghost_at(400 - frame); }},
        {"standing where the ghost passes", [](int) { return ghost_at(150); }},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(race(400, c.player_at).empty()) << c.what;
    }
}

TEST(GhostSplits, AGatePassedLetsTheEarlierOnesGoAndNothingCountsBeforeTheClockOrAfterTheGoal) {
    pinwheel::GhostSplits splits(clock_start);
    // The player leaves the way after the first gate and comes back to it
    // before the fourth: the second and third are not waited for any longer.
    const auto settled = race(450, [&](int frame) {
        const int later = 30;
        if (frame > splits.gate_frame(1) + later && frame < splits.gate_frame(4) - 5) {
            return ghost_at(frame - later) + vector3(10.0f, 0.0f, 0.0f);
        }
        return ghost_at(frame - later);
    });
    ASSERT_EQ(settled.size(), 3u);
    EXPECT_EQ(settled[0], (Settled{splits.gate_frame(1) + 30, 30}));
    EXPECT_EQ(settled[1], (Settled{splits.gate_frame(4) + 30, 30}));
    EXPECT_EQ(settled[2], (Settled{splits.gate_frame(5) + 30, 30}));

    // A player 100 frames ahead passed the first gate's place during the
    // fade-in, before the clock: that passing does not count; the second does.
    const auto far_ahead = race(200, [](int frame) { return ghost_at(frame + 100); });
    ASSERT_FALSE(far_ahead.empty());
    EXPECT_EQ(far_ahead[0], (Settled{splits.gate_frame(2), -100}));

    // Once the player has touched the goal, nothing settles.
    pinwheel::GhostSplits finished(clock_start);
    for (int frame = 1; frame <= 200; ++frame) {
        const bool runs = frame < 100;
        EXPECT_EQ(finished.update(frame, ghost_at(frame), ahead, true, ghost_at(frame - 5), runs), std::nullopt)
            << frame;
    }
}

}  // namespace
