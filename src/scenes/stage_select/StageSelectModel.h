#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "scenes/shared/CardLayout.h"
#include "scenes/stage_select/StageSelectFocus.h"

namespace game {
class Config;
}

namespace pinwheel {

// One card of the stage select, before its preview picture is loaded.
struct StageCard {
    std::string name_;          // the stage name ("0-3")
    std::string preview_file_;  // directory + name + ".png"
    std::string texture_name_;  // the preview's name in the texture cache
    RECT rect_{};               // the card in client pixels
    bool is_cleared_ = false;   // progress not 0
    bool has_medal_ = false;    // progress 2
    std::optional<int> best_time_;  // frames, for a cleared stage whose save holds one
    std::string replay_file_;       // the kept run of a cleared stage, when there is one
};

// What the stage select knows without drawing: the page, its cards and the
// unlock rules, the arrows and the hit tests, the shuffled marks. It reads
// and writes the save data it is given.
class StageSelectModel {
public:
    // What a press of the action button did.
    enum class Click { previous_page, next_page, stage, replay, edit, new_stage, nothing };

    // Reads the stored page and the medal count and builds the first page.
    // `root` is the game folder the "media/" tree is below ("" = the working folder).
    StageSelectModel(game::Config* save_data, int width, int height, std::string root = "");

    // The client size the layout and the hit tests use; cards keep the
    // rectangles of the last build.
    void set_client_size(int width, int height);

    void build_stage_list();
    bool has_next_page() const;
    bool is_previous_arrow_hit(int x, int y) const;
    bool is_next_arrow_hit(int x, int y) const;
    // The first card under the point, or null.
    const StageCard* get_hit_stage(int x, int y) const;
    // The play button of a card that offers its replay: a square in the
    // card's upper right corner, which the marks leave free.
    RECT get_replay_button_rect(const StageCard& card) const;
    // The card whose play button is under the point, or null.
    const StageCard* get_hit_replay_button(int x, int y) const;
    // The edit button of an extension stage's card (not the random city's),
    // in its lower left corner, which the marks leave free; it opens the
    // stage in the editor (an installed stage as a copy).
    bool offers_edit(const StageCard& card) const { return page_ > 2 && !card.name_.empty(); }
    RECT get_edit_button_rect(const StageCard& card) const;
    const StageCard* get_hit_edit_button(int x, int y) const;
    // The extension pages offer a new stage in their lower right corner.
    bool offers_new_stage() const { return page_ > 2; }
    RECT get_card_rect(int k) const { return layout().get_card_rect(k); }
    CardLayout layout() const;

    // A press at (x, y): turns the page (rebuilding the list and storing the
    // page), or names the chosen stage in `chosen` (for a replay its file,
    // for the edit button the stage to edit), asks for a new stage, or hits nothing.
    Click click(int x, int y, std::string& chosen);
    // A press of the second button (the right mouse button): a card with a
    // replay offers it (its file in `chosen`); anything else does nothing.
    Click second_click(int x, int y, std::string& chosen) const;

    // What the page offers the focus of the keys and pads.
    StageSelectFocus::Page focus_page() const;
    // The action button on a focused part, as a click on it (the options
    // button is the screen's to open: nothing here).
    Click choose(const StageSelectFocus::Target& target, std::string& chosen);
    // The second button on a focused card or its play button, as a right-click on the card.
    Click second_choose(const StageSelectFocus::Target& target, std::string& chosen) const;

    int page_ = 0;
    int file_count_ = 0;
    bool all_medals_ = false;
    std::vector<StageCard> stage_list_;
    std::string stage_directory_;

    const RECT preview_rect_{0, 0, 512, 512};
    std::array<RECT, 4> cleared_mark_rects_{
        {{256, 512, 384, 652}, {384, 512, 544, 642}, {576, 512, 720, 626}, {768, 512, 914, 632}}};
    std::array<RECT, 4> medal_mark_rects_{
        {{576, 384, 640, 448}, {640, 384, 704, 448}, {704, 384, 768, 448}, {768, 384, 832, 448}}};

private:
    int progress(const std::string& key);
    // Turns the page by `step`, rebuilds its list and stores it.
    Click turn_page(int step);

    game::Config* save_data_;
    int width_;
    int height_;
    std::string root_;
};

// The cache name of a stage's preview: the stage name, unless an extension
// stage happens to be named like one of the stage select's own pictures,
// whose unloading would pull the sheet from under the screen.
std::string preview_texture_name(const std::string& stage_name);

// The "New stage" button of the extension pages: the options button's size,
// in the window's lower right corner.
RECT new_stage_button_rect(int width, int height);

// All twelve stages 0-1 to 2-4 cleared with their medals.
bool has_all_medals(game::Config* save_data);

// The standard random shuffle on the process-wide generator: for i = 1, 2, 3
// swap element i with element (rand() mod (i + 1)).
void shuffle_marks(std::array<RECT, 4>& rects);

inline int rect_width(const RECT& rect) { return rect.right - rect.left; }
inline int rect_height(const RECT& rect) { return rect.bottom - rect.top; }

}  // namespace pinwheel
