/*
 * Builds the stage select's page of up to four cards from the stage files and the save's progress,
 * and turns clicks or a focus target into a Click along with the chosen name or replay path. The
 * page is read from the save at construction and written back on each turn. Each turn rebuilds the
 * card list, and the hit tests, focus_page and choose all read its rects, replay files and cleared
 * flags.
 */
#include "scenes/stage_select/StageSelectModel.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "base/GameFolders.h"
#include "replay/RunTime.h"
#include "scenes/shared/CornerButton.h"
#include "scenes/shared/SpriteSheet.h"
#include "settings/Config.h"
#include "stages/StageListing.h"

namespace pinwheel {

std::string preview_texture_name(const std::string& stage_name) {
    // These four names get a "stage-preview." prefix so their texture names differ from the bare
    // names; any other name is used as it is.
    if (stage_name == "sprite" || stage_name == "bg" || stage_name == "title-bg" || stage_name == "replay-button") {
        return "stage-preview." + stage_name;
    }
    return stage_name;
}

namespace {

// The kept run of a stage, if its file is there.
std::string kept_replay(const std::string& record_key, const std::string& stage_name) {
    const std::string path = stage_name.empty() ? random_city_replay_path() : replay_file_path(record_key);
    std::error_code error;
    // The error_code form returns false instead of throwing, so a missing file gives an empty
    // string.
    return std::filesystem::is_regular_file(path, error) ? path : std::string();
}

}  // namespace

bool has_all_medals(game::Config* save_data) {
    // Twelve keys, from "stage.0-1" to "stage.2-4", each of which must hold at least 2.
    for (int page = 0; page <= 2; ++page) {
        for (int n = 1; n <= 4; ++n) {
            const std::string key = "stage." + std::to_string(page) + "-" + std::to_string(n);
            if (save_data->get<int>(key.c_str(), 0) < 2) return false;
        }
    }
    return true;
}

void shuffle_marks(std::array<RECT, 4>& rects) {
    for (int i = 1; i < 4; ++i) {
        // Swaps each of entries 1 to 3 with a std::rand pick among itself and the entries before
        // it.
        std::swap(rects[i], rects[std::rand() % (i + 1)]);
    }
}

StageSelectModel::StageSelectModel(game::Config* save_data, int width, int height, std::string root)
    : save_data_(save_data), width_(width), height_(height), root_(std::move(root)) {
    page_ = save_data_->get<int>("stage-select.page", 0);
    // A broken save with a negative page would leave the screen with no
    // cards and no arrow out; such a page is shown as page 0.
    if (page_ < 0) page_ = 0;
    all_medals_ = has_all_medals(save_data_);
    build_stage_list();
}

void StageSelectModel::set_client_size(int width, int height) {
    width_ = width;
    height_ = height;
}

CardLayout StageSelectModel::layout() const {
    return CardLayout(width_, height_, rect_width(sheet::previous_arrow), rect_width(sheet::next_arrow));
}

int StageSelectModel::progress(const std::string& key) {
    return save_data_->get<int>(key.c_str(), 0);
}

void StageSelectModel::build_stage_list() {
    stage_list_.clear();
    const StageFiles files = list_stage_files(page_, root_);
    stage_directory_ = files.directory_;
    file_count_ = static_cast<int>(files.names_.size());

    std::size_t first = 0;
    // From page 3 on, each page starts four files further along: page 3 at file 0, page 4 at file
    // 4. Lower pages start at file 0.
    if (page_ >= 3) first = static_cast<std::size_t>(page_ - 3) * 4;

    for (std::size_t i = first; i < files.names_.size() && stage_list_.size() < 4; ++i) {
        const std::string name = stage_name_of(files.names_[i]);
        // Page 0 offers its stages one after another.
        if (page_ == 0 && !stage_list_.empty() && progress(progress_key(page_, stage_list_.back().name_)) == 0) {
            // So page 0 shows its cleared stages and then the first uncleared one, and stops
            // there.
            break;
        }
        // The last stage of page 2 waits for the three before it.
        if (name == "2-4" &&
            (progress("stage.2-1") == 0 || progress("stage.2-2") == 0 || progress("stage.2-3") == 0)) {
            // This is a continue, not a break, so a later file can still take the slot.
            continue;
        }
        StageCard card;
        card.name_ = name;
        card.preview_file_ = files.folders_[i] + name + ".png";
        card.texture_name_ = preview_texture_name(name);
        // The rect follows the card's place in the list, not in the files, so a skipped stage
        // leaves no gap.
        card.rect_ = get_card_rect(static_cast<int>(stage_list_.size()));
        const std::string key = progress_key(page_, name);
        const int value = progress(key);
        // A value of 0 means not cleared, any other value means cleared, and exactly 2 means the
        // medal.
        card.is_cleared_ = value != 0;
        card.has_medal_ = value == 2;
        if (card.is_cleared_) {
            // The random city has no best time: every one is new.
            if (!name.empty()) card.best_time_ = read_best_time(*save_data_, key);
            // Only a cleared stage looks for a kept run.
            card.replay_file_ = kept_replay(key, name);
        }
        stage_list_.push_back(std::move(card));
    }

    // The four mark rects are reshuffled on every rebuild, so each page turn deals them out
    // afresh.
    shuffle_marks(cleared_mark_rects_);
    shuffle_marks(medal_mark_rects_);
}

bool StageSelectModel::has_next_page() const {
    // Pages 0 and 1 open the next page once every listed card is cleared; an empty list counts as
    // all cleared.
    if (page_ == 0 || page_ == 1) {
        for (const StageCard& card : stage_list_) {
            if (!card.is_cleared_) return false;
        }
        return true;
    }
    if (page_ == 2) return all_medals_;
    // Page p's next page would start at file (p - 2) × 4, so page 3 needs more than 4 files and
    // page 4 more than 8.
    if (page_ >= 3) return page_ * 4 - 8 < file_count_;
    return false;
}

bool StageSelectModel::is_previous_arrow_hit(int x, int y) const {
    return page_ > 0 && CardLayout::contains(layout().previous_arrow_area(), x, y);
}

bool StageSelectModel::is_next_arrow_hit(int x, int y) const {
    return has_next_page() && CardLayout::contains(layout().next_arrow_area(), x, y);
}

const StageCard* StageSelectModel::get_hit_stage(int x, int y) const {
    for (const StageCard& card : stage_list_) {
        if (CardLayout::contains(card.rect_, x, y)) return &card;
    }
    return nullptr;
}

RECT StageSelectModel::get_replay_button_rect(const StageCard& card) const {
    // A 201-pixel card gives a 40-pixel square, 5 pixels in from its top right corner.
    const int size = rect_width(card.rect_) / 5;
    const int inset = rect_width(card.rect_) / 40;
    const int right = card.rect_.right - inset;
    const int top = card.rect_.top + inset;
    return RECT{right - size, top, right, top + size};
}

RECT StageSelectModel::get_edit_button_rect(const StageCard& card) const {
    // A 201-pixel card gives an 80 × 33 button, 5 pixels in from its bottom left corner.
    const int width = rect_width(card.rect_) * 2 / 5;
    const int height = rect_width(card.rect_) / 6;
    const int inset = rect_width(card.rect_) / 40;
    return RECT{card.rect_.left + inset, card.rect_.bottom - inset - height, card.rect_.left + inset + width,
                card.rect_.bottom - inset};
}

const StageCard* StageSelectModel::get_hit_edit_button(int x, int y) const {
    for (const StageCard& card : stage_list_) {
        if (offers_edit(card) && CardLayout::contains(get_edit_button_rect(card), x, y)) return &card;
    }
    return nullptr;
}

RECT new_stage_button_rect(int width, int height) { return CornerButton::rect_at_foot(width, height); }

const StageCard* StageSelectModel::get_hit_replay_button(int x, int y) const {
    for (const StageCard& card : stage_list_) {
        if (!card.replay_file_.empty() && CardLayout::contains(get_replay_button_rect(card), x, y)) return &card;
    }
    return nullptr;
}

// A right click on a card with a kept run plays that run; anywhere else, chosen is left as it was.
StageSelectModel::Click StageSelectModel::second_click(int x, int y, std::string& chosen) const {
    const StageCard* card = get_hit_stage(x, y);
    if (!card || card->replay_file_.empty()) return Click::nothing;
    chosen = card->replay_file_;
    return Click::replay;
}

// There is no bounds check here: click and choose turn a page only when that arrow is offered,
// meaning page above 0 for previous, or has_next_page for next.
StageSelectModel::Click StageSelectModel::turn_page(int step) {
    page_ += step;
    build_stage_list();
    save_data_->set<int>("stage-select.page", page_);
    return step < 0 ? Click::previous_page : Click::next_page;
}

StageSelectModel::Click StageSelectModel::click(int x, int y, std::string& chosen) {
    // Order matters. The arrows come first, and the play and edit buttons lie inside their card's
    // rect, so they are tested before the card itself. A click on a card that misses its buttons
    // falls through to the card.
    if (is_previous_arrow_hit(x, y)) return turn_page(-1);
    if (is_next_arrow_hit(x, y)) return turn_page(1);
    if (const StageCard* card = get_hit_replay_button(x, y)) {
        chosen = card->replay_file_;
        return Click::replay;
    }
    if (const StageCard* card = get_hit_edit_button(x, y)) {
        chosen = card->name_;
        return Click::edit;
    }
    // The new stage box is tested before the cards, so it wins wherever it overlaps one.
    if (offers_new_stage() && CardLayout::contains(new_stage_button_rect(width_, height_), x, y)) return Click::new_stage;
    if (const StageCard* card = get_hit_stage(x, y)) {
        chosen = card->name_;
        return Click::stage;
    }
    return Click::nothing;
}

StageSelectFocus::Page StageSelectModel::focus_page() const {
    StageSelectFocus::Page page;
    // The page the focus sees matches what clicks offer: play buttons where a run is kept, and
    // arrows under the same conditions as the arrow hit tests. Edit and new stage are not part of
    // it.
    page.cards = static_cast<int>(std::min<std::size_t>(stage_list_.size(), 4));
    for (int card = 0; card < page.cards; ++card) page.replay[card] = !stage_list_[card].replay_file_.empty();
    page.previous = page_ > 0;
    page.next = has_next_page();
    return page;
}

StageSelectModel::Click StageSelectModel::choose(const StageSelectFocus::Target& target, std::string& chosen) {
    using Part = StageSelectFocus::Part;
    // The target is checked against the current page, so a target that no longer exists chooses
    // nothing.
    if (!StageSelectFocus::offers(focus_page(), target)) return Click::nothing;
    switch (target.part) {
    case Part::previous_arrow: return turn_page(-1);
    case Part::next_arrow: return turn_page(1);
    case Part::card:
        chosen = stage_list_[target.card].name_;
        return Click::stage;
    case Part::replay_button:
        chosen = stage_list_[target.card].replay_file_;
        return Click::replay;
    case Part::options: break;
    }
    return Click::nothing;
}

StageSelectModel::Click StageSelectModel::second_choose(const StageSelectFocus::Target& target,
                                                        std::string& chosen) const {
    // Both a card and its play button play the card's kept run; arrows and the options button give
    // nothing.
    if (!target.has_card() || !StageSelectFocus::offers(focus_page(), target)) return Click::nothing;
    const StageCard& card = stage_list_[target.card];
    if (card.replay_file_.empty()) return Click::nothing;
    chosen = card.replay_file_;
    return Click::replay;
}

}  // namespace pinwheel
