// Where the keys and pads take the stage select's focus: along the rows of
// cards (each followed by its play button when it has one) between the page
// arrows, between the rows, and up to the options button.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenes/stage_select/StageSelectFocus.h"

namespace {

using pinwheel::Direction;
using pinwheel::StageSelectFocus;
using Part = StageSelectFocus::Part;
using Target = StageSelectFocus::Target;

std::string describe(const Target& target) {
    switch (target.part) {
    case Part::card: return "card " + std::to_string(target.card);
    case Part::replay_button: return "play " + std::to_string(target.card);
    case Part::previous_arrow: return "previous";
    case Part::next_arrow: return "next";
    case Part::options: return "options";
    }
    return "?";
}

// Where each step of `moves` (L, R, U, D) leaves the focus, from the first card.
std::vector<std::string> walk(const StageSelectFocus::Page& page, const std::string& moves) {
    StageSelectFocus focus;
    focus.fit(page);
    std::vector<std::string> visited;
    for (char move : moves) {
        const Direction direction = move == 'L'   ? Direction::left
                                    : move == 'R' ? Direction::right
                                    : move == 'U' ? Direction::up
                                                  : Direction::down;
        focus.move(direction, page);
        visited.push_back(describe(focus.target()));
    }
    return visited;
}

TEST(StageSelectFocus, DirectionsGoAlongTheRowsBetweenThemAndUpToTheOptions) {
    // Four cards, the first and the fourth with a play button, both arrows.
    StageSelectFocus::Page full;
    full.cards = 4;
    full.replay = {true, false, false, true};
    full.previous = full.next = true;
    // Two cards on a first page: no previous arrow, no lower row.
    StageSelectFocus::Page two;
    two.cards = 2;
    two.replay = {false, true, false, false};
    struct Case {
        const char* name;
        const StageSelectFocus::Page& page;
        const char* moves;
        std::vector<std::string> visited;
    };
    const Case cases[] = {
        {"along the upper row and back", full, "RRRRL",
         {"play 0", "card 1", "next", "next", "card 1"}},
        {"left to the previous arrow and no further", full, "LL", {"previous", "previous"}},
        {"down and up keep the place in the row", full, "RDUD", {"play 0", "card 2", "card 0", "card 2"}},
        {"the lower row's play button", full, "DRRR", {"card 2", "card 3", "play 3", "next"}},
        {"up from the upper row, and down again to its right end", full, "UUD",
         {"options", "options", "card 1"}},
        {"an arrow goes up to the options, not down", full, "LDU", {"previous", "previous", "options"}},
        {"no lower row to go down to", two, "DRRR", {"card 0", "card 1", "play 1", "play 1"}},
        {"from the options down to the play button nearest it", two, "UD", {"options", "play 1"}},
    };
    for (const Case& c : cases) EXPECT_EQ(walk(c.page, c.moves), c.visited) << c.name;
}

// A turned page keeps the focus on its arrow while the new page has one;
// otherwise, and on a card the new page lacks, it goes to the first card.
TEST(StageSelectFocus, ANewPageKeepsThePartItStillHas) {
    StageSelectFocus::Page before;
    before.cards = 4;
    before.next = true;
    StageSelectFocus focus;
    focus.fit(before);
    for (Direction direction : {Direction::down, Direction::right, Direction::right}) focus.move(direction, before);
    ASSERT_EQ(describe(focus.target()), "next");

    StageSelectFocus::Page middle = before;
    middle.previous = true;
    focus.fit(middle);
    EXPECT_EQ(describe(focus.target()), "next");

    StageSelectFocus::Page last;
    last.cards = 1;
    last.previous = true;
    focus.fit(last);
    EXPECT_EQ(describe(focus.target()), "card 0");

    StageSelectFocus::Page empty;
    empty.previous = true;
    focus.fit(empty);
    EXPECT_EQ(describe(focus.target()), "previous");
}

}  // namespace
