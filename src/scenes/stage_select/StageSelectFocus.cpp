/*
 * Moves the keys' and pads' focus over what a Page offers. Every move first fits the target to the
 * page, so a focus left on a part that is gone after a page turn falls back to a part that exists.
 * row_ remembers which row an arrow was entered from, so leaving that arrow sideways returns to
 * the same row.
 */
#include "scenes/stage_select/StageSelectFocus.h"

#include <vector>

namespace pinwheel {
namespace {

using Part = StageSelectFocus::Part;
using Target = StageSelectFocus::Target;

// A row's parts from left to right.
std::vector<Target> row_parts(const StageSelectFocus::Page& page, int row) {
    // On a 3-card page with both arrows, where card 2 has a replay, row 1 gives the previous
    // arrow, card 2, its play button, then the next arrow; a row with no cards holds only the
    // arrows.
    std::vector<Target> parts;
    if (page.previous) parts.push_back(Target{Part::previous_arrow, 0});
    for (int card = row * 2; card < row * 2 + 2 && card < page.cards; ++card) {
        parts.push_back(Target{Part::card, card});
        if (page.replay[card]) parts.push_back(Target{Part::replay_button, card});
    }
    if (page.next) parts.push_back(Target{Part::next_arrow, 0});
    return parts;
}

}  // namespace

bool StageSelectFocus::offers(const Page& page, const Target& target) {
    switch (target.part) {
    case Part::card: return target.card >= 0 && target.card < page.cards;
    case Part::replay_button: return target.card >= 0 && target.card < page.cards && page.replay[target.card];
    case Part::previous_arrow: return page.previous;
    case Part::next_arrow: return page.next;
    case Part::options: return true;
    }
    return false;
}

void StageSelectFocus::fit(const Page& page) {
    if (offers(page, target_)) return;
    row_ = 0;
    if (page.cards > 0) {
        target_ = Target{Part::card, 0};
    } else if (page.previous) {
        target_ = Target{Part::previous_arrow, 0};
    } else if (page.next) {
        target_ = Target{Part::next_arrow, 0};
    } else {
        target_ = Target{Part::options, 0};
    }
}

void StageSelectFocus::move(Direction direction, const Page& page) {
    fit(page);
    switch (direction) {
    case Direction::left: move_along_row(-1, page); break;
    case Direction::right: move_along_row(1, page); break;
    case Direction::up: move_between_rows(-1, page); break;
    case Direction::down: move_between_rows(1, page); break;
    case Direction::none: break;
    }
}

void StageSelectFocus::move_along_row(int step, const Page& page) {
    if (target_.part == Part::options) return;
    // From an arrow, row_ is kept, so going left from the next arrow leads back into the row it
    // was entered from.
    if (target_.has_card()) row_ = target_.card / 2;
    const std::vector<Target> parts = row_parts(page, row_);
    for (int i = 0; i < static_cast<int>(parts.size()); ++i) {
        // Arrow targets match whatever card number they carry, because equality ignores the card
        // for parts without one.
        if (!(parts[i] == target_)) continue;
        const int next = i + step;
        if (next >= 0 && next < static_cast<int>(parts.size())) target_ = parts[next];
        return;
    }
}

void StageSelectFocus::move_between_rows(int step, const Page& page) {
    if (target_.part == Part::options) {
        // Down to the upper row's right end: the part nearest the button.
        if (step < 0) return;
        // The last card or play button of row 0 wins: card 1's play button when it has one, else
        // card 1. A page without cards leaves the focus on the options button.
        for (const Target& part : row_parts(page, 0)) {
            if (part.has_card()) target_ = part;
        }
        return;
    }
    if (!target_.has_card()) {
        // From an arrow only up, to the options button.
        if (step < 0) target_ = Target{Part::options, 0};
        return;
    }
    const int row = target_.card / 2;
    if (row + step < 0) {
        target_ = Target{Part::options, 0};
        return;
    }
    if (row + step > 1) return;
    // The same place in the other row, or its nearest card.
    int card = target_.card + 2 * step;
    // Card 1 going down on a 3-card page becomes 3, then is cut to 2, which is still in row 1, so
    // the focus lands on card 2. Card 0 going down on a 1-card page is cut to 0, which is not in
    // row 1, so the focus stays.
    if (card >= page.cards) card = page.cards - 1;
    if (card / 2 != row + step) return;
    const Target same{target_.part, card};
    // A play button moves to the other card's play button only if that card has one; otherwise the
    // focus goes to the card.
    target_ = offers(page, same) ? same : Target{Part::card, card};
    row_ = row + step;
}

}  // namespace pinwheel
