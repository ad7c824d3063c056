#pragma once

#include <array>

#include "scenes/shared/MenuInput.h"

namespace pinwheel {

// Where the focus of the keys and pads is on the stage select, and where a
// direction takes it. The cards lie in two rows, each card followed by its
// play button when it offers a replay; the page arrows close both rows at
// either end, and the options button sits above them all. Left and right go
// along a row, up and down between the rows, and up from the upper row to
// the options button.
class StageSelectFocus {
public:
    enum class Part { card, replay_button, previous_arrow, next_arrow, options };
    struct Target {
        Part part = Part::card;
        int card = 0;  // for a card and its play button
        bool operator==(const Target& other) const {
            return part == other.part && (card == other.card || !has_card());
        }
        bool has_card() const { return part == Part::card || part == Part::replay_button; }
    };

    // What a page offers.
    struct Page {
        int cards = 0;                      // 0 to 4, the first two in the upper row
        std::array<bool, 4> replay{};       // the card's play button
        bool previous = false;              // the arrows
        bool next = false;
    };

    const Target& target() const { return target_; }
    // Moves one step in the direction; stays when nothing lies that way.
    void move(Direction direction, const Page& page);
    // Keeps the focus where it is when the page still has that part, else on
    // the first card (or, on a page without cards, an arrow or the options button).
    void fit(const Page& page);

    static bool offers(const Page& page, const Target& target);

private:
    void move_along_row(int step, const Page& page);
    void move_between_rows(int step, const Page& page);

    Target target_;
    int row_ = 0;  // the row an arrow was reached from
};

}  // namespace pinwheel
