/*
 * Tests for the stage select model, its card layout and the stage file listing it builds on. Each
 * test makes a temporary game folder of empty stage files, fills a game::Config save with progress
 * under "stage.<name>" (1 is a clear, 2 a clear with the medal) and the page under
 * "stage-select.page", then builds a StageSelectModel and reads its fields. The model reads the
 * save and the folders when it is constructed, so every change to the save is followed by a new
 * model. Clicks go through click and second_click with window coordinates, usually the centre of a
 * rect the model or its layout reports.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/GameFolders.h"
#include "scenes/stage_select/StageSelectModel.h"
#include "settings/Config.h"
#include "stages/StageListing.h"
#include "support/TestSupport.h"

using pinwheel::StageSelectModel;
using test_support::TempFolder;

namespace {

// A game folder with the twelve stages of pages 0 to 2 and `extension_count`
// extension stages e1 .. eN.
class StageFolder {
public:
    // Writes empty files 0-1 to 2-4 under media/stage/ and e1 to eN under media/stage_ext/; the
    // default of 0 writes no extension files at all.
    explicit StageFolder(int extension_count = 0) {
        for (int page = 0; page <= 2; ++page) {
            for (int n = 1; n <= 4; ++n) {
                folder_.write("media/stage/" + std::to_string(page) + "-" + std::to_string(n) + ".stage", "");
            }
        }
        for (int n = 1; n <= extension_count; ++n) {
            folder_.write("media/stage_ext/e" + std::to_string(n) + ".stage", "");
        }
    }
    // Passed to StageSelectModel as the game's root folder.
    std::string root() const { return folder_.path().string(); }
    // Lets a test write more files, such as replays, into the same tree the model reads.
    const TempFolder& folder() const { return folder_; }

private:
    TempFolder folder_;
};

// Reads stage_list_ directly, so the names come in the order the model built the cards.
std::vector<std::string> card_names(const StageSelectModel& model) {
    std::vector<std::string> names;
    for (const auto& card : model.stage_list_) names.push_back(card.name_);
    return names;
}

// The key is "stage." followed by the stage name, so "0-1" becomes "stage.0-1"; the temporary
// string outlives the call, so its c_str stays valid while set runs.
void set_progress(game::Config& save, const std::string& stage, int value) {
    save.set<int>(("stage." + stage).c_str(), value);
}

// Sets all twelve main stages to 2, the value the medal tests below treat as cleared with the
// medal.
void clear_all_with_medals(game::Config& save) {
    for (int page = 0; page <= 2; ++page) {
        for (int n = 1; n <= 4; ++n) set_progress(save, std::to_string(page) + "-" + std::to_string(n), 2);
    }
}

// Integer midpoint, rounded down: left 10 and right 21 give 15.
int centre_x(const RECT& rect) { return (rect.left + rect.right) / 2; }
int centre_y(const RECT& rect) { return (rect.top + rect.bottom) / 2; }

}  // namespace

// Clearing stage n of page 0 shows stage n+1, so one card shows with nothing cleared and all four
// from three clears on; the next arrow appears only when all four are cleared.
TEST(StageSelectModel, PageZeroUnlocksOneStageForEachClear) {
    StageFolder stages;
    const struct {
        int cleared;
        std::vector<std::string> shown;
    } cases[] = {
        {0, {"0-1"}},
        {1, {"0-1", "0-2"}},
        {2, {"0-1", "0-2", "0-3"}},
        {3, {"0-1", "0-2", "0-3", "0-4"}},
        {4, {"0-1", "0-2", "0-3", "0-4"}},
    };
    // Each case starts from a fresh save, so no clears carry over between cases.
    for (const auto& c : cases) {
        game::Config save;
        // n % 2 + 1 gives 2, 1, 2, 1, so clears with and without the medal both count: three
        // clears set 0-1 to 2, 0-2 to 1 and 0-3 to 2.
        for (int n = 1; n <= c.cleared; ++n) set_progress(save, "0-" + std::to_string(n), n % 2 + 1);
        StageSelectModel model(&save, 640, 480, stages.root());
        EXPECT_EQ(card_names(model), c.shown) << c.cleared << " cleared";
        EXPECT_EQ(model.has_next_page(), c.cleared == 4) << c.cleared << " cleared";
    }
}

// On page 2 the first three stages always show, and 2-4 shows only when each of 2-1, 2-2 and 2-3
// has a nonzero progress value.
TEST(StageSelectModel, StageTwoFourWaitsForTheOtherThreeOfItsPage) {
    StageFolder stages;
    const struct {
        int p1, p2, p3;
        bool shows_2_4;
    } cases[] = {
        {0, 0, 0, false}, {1, 1, 0, false}, {0, 2, 1, false}, {1, 0, 1, false}, {1, 1, 1, true}, {2, 1, 2, true},
    };
    for (const auto& c : cases) {
        game::Config save;
        // The page is stored before the model is built, because the constructor picks the page
        // from the save.
        save.set<int>("stage-select.page", 2);
        set_progress(save, "2-1", c.p1);
        set_progress(save, "2-2", c.p2);
        set_progress(save, "2-3", c.p3);
        StageSelectModel model(&save, 640, 480, stages.root());
        std::vector<std::string> expected = {"2-1", "2-2", "2-3"};
        if (c.shows_2_4) expected.push_back("2-4");
        EXPECT_EQ(card_names(model), expected) << c.p1 << c.p2 << c.p3;
    }
}

// Page 1 shows its four cards with only three cleared, but its next arrow waits for the fourth
// clear.
TEST(StageSelectModel, NextArrowOnPagesOneAndTwoNeedsEveryCardCleared) {
    StageFolder stages;
    game::Config save;
    save.set<int>("stage-select.page", 1);
    for (int n = 1; n <= 3; ++n) set_progress(save, "1-" + std::to_string(n), 1);
    StageSelectModel uncleared(&save, 640, 480, stages.root());
    EXPECT_EQ(card_names(uncleared).size(), 4u);  // page 1 shows all its stages at once
    EXPECT_FALSE(uncleared.has_next_page());

    // The same save is reused and a second model built, since the first one does not see the new
    // value.
    set_progress(save, "1-4", 1);
    StageSelectModel cleared(&save, 640, 480, stages.root());
    EXPECT_TRUE(cleared.has_next_page());
}

// Page 2's next arrow leads past the twelve main stages and needs every one of them at 2; a single
// stage at 1 keeps all_medals_ false and hides the arrow.
TEST(StageSelectModel, NextArrowOnPageTwoNeedsAllTwelveMedals) {
    StageFolder stages;
    game::Config save;
    clear_all_with_medals(save);
    save.set<int>("stage-select.page", 2);
    set_progress(save, "0-3", 1);  // cleared, but without the medal
    StageSelectModel eleven(&save, 640, 480, stages.root());
    EXPECT_FALSE(eleven.all_medals_);
    EXPECT_FALSE(eleven.has_next_page());

    set_progress(save, "0-3", 2);
    StageSelectModel twelve(&save, 640, 480, stages.root());
    EXPECT_TRUE(twelve.all_medals_);
    EXPECT_TRUE(twelve.has_next_page());
}

// Extension stages fill pages 3 and up four at a time in listing order: five files give e1 to e4
// on page 3 and e5 alone on page 4, with file_count_ counting all five.
TEST(StageSelectModel, ExtensionFilesFillPagesFromThreeOnFourAtATime) {
    StageFolder stages(5);
    game::Config save;
    clear_all_with_medals(save);
    save.set<int>("stage-select.page", 3);
    // Extension progress is kept under "stage_ext." rather than "stage.".
    save.set<int>("stage_ext.e2", 2);
    StageSelectModel model(&save, 640, 480, stages.root());
    EXPECT_EQ(card_names(model), (std::vector<std::string>{"e1", "e2", "e3", "e4"}));
    EXPECT_EQ(model.file_count_, 5);
    EXPECT_TRUE(model.has_next_page());
    // The preview picture is the stage file's path with ".png" in place of ".stage".
    EXPECT_EQ(model.stage_list_[0].preview_file_, "media/stage_ext/e1.png");
    EXPECT_FALSE(model.stage_list_[0].is_cleared_);  // extension stages need no unlocking
    EXPECT_TRUE(model.stage_list_[1].has_medal_);    // read under "stage_ext."

    std::string chosen;
    const RECT next = model.layout().next_arrow_area();
    // A click on the next arrow both moves page_ on and writes the new page back to the save, and
    // the card list is rebuilt for it.
    EXPECT_EQ(model.click(centre_x(next), centre_y(next), chosen), StageSelectModel::Click::next_page);
    EXPECT_EQ(model.page_, 4);
    EXPECT_EQ(save.get<int>("stage-select.page", -1), 4);
    EXPECT_EQ(card_names(model), (std::vector<std::string>{"e5"}));
    EXPECT_FALSE(model.has_next_page());
}

// Five extension files fill only pages 3 and 4, so a stored page 7 shows no cards and no next
// arrow, yet its previous arrow still works and steps back to page 6, which is saved.
TEST(StageSelectModel, StoredPageBeyondTheFilesIsEmptyAndLeadsBack) {
    StageFolder stages(5);
    game::Config save;
    save.set<int>("stage-select.page", 7);
    StageSelectModel model(&save, 640, 480, stages.root());
    EXPECT_TRUE(model.stage_list_.empty());
    EXPECT_FALSE(model.has_next_page());

    std::string chosen;
    const RECT previous = model.layout().previous_arrow_area();
    EXPECT_TRUE(model.is_previous_arrow_hit(centre_x(previous), centre_y(previous)));
    EXPECT_EQ(model.click(centre_x(previous), centre_y(previous), chosen), StageSelectModel::Click::previous_page);
    EXPECT_EQ(model.page_, 6);
    EXPECT_EQ(save.get<int>("stage-select.page", -1), 6);
}

// The page is stored as text here, so the model has to cope with a value that is negative or not a
// number; both fall back to page 0 and its first card.
TEST(StageSelectModel, BrokenStoredPagesShowSomethingToLeaveBy) {
    StageFolder stages;
    game::Config save;
    save.set<std::string>("stage-select.page", "-3");
    StageSelectModel negative(&save, 640, 480, stages.root());
    EXPECT_EQ(negative.page_, 0);
    EXPECT_EQ(card_names(negative), (std::vector<std::string>{"0-1"}));

    save.set<std::string>("stage-select.page", "abc");
    StageSelectModel unreadable(&save, 640, 480, stages.root());
    EXPECT_EQ(unreadable.page_, 0);
}

// A press between two cards or just outside one returns nothing, leaves chosen empty, keeps the
// page and writes nothing to the save.
TEST(StageSelectModel, ClickingBetweenCardsChangesNothing) {
    StageFolder stages;
    game::Config save;
    for (int n = 1; n <= 4; ++n) set_progress(save, "0-" + std::to_string(n), 1);
    StageSelectModel model(&save, 640, 480, stages.root());
    // Snapshot of every save entry, compared afterwards to prove the missed clicks stored nothing.
    const auto before = save.entries();
    const RECT upper_left = model.stage_list_[0].rect_;
    const RECT upper_right = model.stage_list_[1].rect_;
    std::string chosen;
    EXPECT_EQ(model.click((upper_left.right + upper_right.left) / 2, centre_y(upper_left), chosen),
              StageSelectModel::Click::nothing);
    EXPECT_EQ(model.click(upper_left.left - 1, upper_left.top, chosen), StageSelectModel::Click::nothing);
    EXPECT_EQ(chosen, "");
    EXPECT_EQ(model.page_, 0);
    EXPECT_EQ(save.entries(), before);

    // A card's rect counts its left and top edges as inside and its right edge as outside: the
    // upper right card's left top corner picks "0-2", its right edge picks nothing.
    EXPECT_EQ(model.click(upper_right.left, upper_right.top, chosen), StageSelectModel::Click::stage);
    EXPECT_EQ(chosen, "0-2");
    EXPECT_EQ(model.click(upper_right.right, upper_right.top, chosen), StageSelectModel::Click::nothing);
}

// With a fresh save the model is on page 0 with nothing cleared, so neither arrow answers even at
// the centre of its area.
TEST(StageSelectModel, NoArrowOnPageZeroBackOrOnUnclearedForward) {
    StageFolder stages;
    game::Config save;
    StageSelectModel model(&save, 640, 480, stages.root());
    const RECT previous = model.layout().previous_arrow_area();
    const RECT next = model.layout().next_arrow_area();
    EXPECT_FALSE(model.is_previous_arrow_hit(centre_x(previous), centre_y(previous)));
    EXPECT_FALSE(model.is_next_arrow_hit(centre_x(next), centre_y(next)));
}

// At both window sizes each of the four cards is a square of card_size, lies between the two arrow
// areas and inside the window's height; cards 0 and 1 form the upper row and 2 and 3 the lower
// one.
TEST(CardLayout, CardsFitBetweenTheArrowsAtEitherWindowSize) {
    const struct {
        int width, height, cell_width, cell_height, size;
    } cases[] = {
        {640, 480, 226, 235, 201},
        {1280, 720, 546, 355, 330},
    };
    for (const auto& c : cases) {
        pinwheel::CardLayout layout(c.width, c.height, 82, 86);
        EXPECT_EQ(layout.cell_width(), c.cell_width);
        EXPECT_EQ(layout.cell_height(), c.cell_height);
        EXPECT_EQ(layout.card_size(), c.size);
        const RECT previous = layout.previous_arrow_area();
        const RECT next = layout.next_arrow_area();
        for (int k = 0; k < 4; ++k) {
            const RECT card = layout.get_card_rect(k);
            EXPECT_EQ(card.right - card.left, c.size);
            EXPECT_EQ(card.bottom - card.top, c.size);
            EXPECT_GE(card.left, previous.right) << k;
            EXPECT_LE(card.right, next.left) << k;
            EXPECT_GE(card.top, 0) << k;
            EXPECT_LE(card.bottom, c.height) << k;
        }
        // Strict comparisons, so neighbouring cards leave a gap and do not touch.
        EXPECT_LT(layout.get_card_rect(0).right, layout.get_card_rect(1).left);
        EXPECT_LT(layout.get_card_rect(0).bottom, layout.get_card_rect(2).top);
    }
    const RECT first = pinwheel::CardLayout(640, 480, 82, 86).get_card_rect(0);
    // At 640 by 480 the first card's left edge is 105 and its top edge 22.
    EXPECT_EQ(first.left, 92 + 113 - 100);
    EXPECT_EQ(first.top, 117 - 100 + 5);
}

// An extension stage whose name is also the name of one of the screen's own textures gets the
// "stage-preview." prefix on its texture name, so the two cannot share a cached texture; "e1"
// keeps its plain name and the preview file is still read from the stage's own path.
TEST(StageSelectModel, ExtensionStagesNamedLikeTheScreensPicturesGetTheirOwnCacheName) {
    TempFolder folder;
    // The four names are already in byte order, so the cards come out in this same order.
    for (const char* name : {"bg", "e1", "sprite", "title-bg"}) {
        folder.write(std::string("media/stage_ext/") + name + ".stage", "");
    }
    game::Config save;
    save.set<int>("stage-select.page", 3);
    StageSelectModel model(&save, 640, 480, folder.path().string());
    std::vector<std::string> texture_names;
    for (const auto& card : model.stage_list_) texture_names.push_back(card.texture_name_);
    EXPECT_EQ(texture_names, (std::vector<std::string>{"stage-preview.bg", "e1", "stage-preview.sprite",
                                                       "stage-preview.title-bg"}));
    EXPECT_EQ(model.stage_list_[2].preview_file_, "media/stage_ext/sprite.png");
    EXPECT_EQ(pinwheel::preview_texture_name("replay-button"), "stage-preview.replay-button");
}

// list_stage_files for a main page keeps only regular files whose names start with the page number
// and a dash and end in ".stage", sorted by byte: upper case before lower case and "10" before
// "9". Other pages' files, pictures, names with a prefix and directories are dropped.
TEST(StageListing, ListsOnlyThePagesFilesInByteOrder) {
    TempFolder folder;
    for (const char* name : {"0-b.stage", "0-B.stage", "0-10.stage", "0-9.stage", "0-1.old.stage", "1-1.stage",
                             "0-1.png", "x0-1.stage", "0-.stage"}) {
        folder.write(std::string("media/stage/") + name, "");
    }
    // A directory whose name looks like a stage file, to check that only files are listed.
    std::filesystem::create_directories(folder / "media/stage/0-dir.stage");
    const auto files = pinwheel::list_stage_files(0, folder.path().string());
    EXPECT_EQ(files.directory_, "media/stage/");
    EXPECT_EQ(files.names_, (std::vector<std::string>{"0-.stage", "0-1.old.stage", "0-10.stage", "0-9.stage",
                                                      "0-B.stage", "0-b.stage"}));
    // Only the final ".stage" is stripped, so a name with a dot inside keeps it.
    EXPECT_EQ(pinwheel::stage_name_of("0-1.old.stage"), "0-1");
    // Page 3 is an extension page, and without a media/stage_ext folder it lists nothing; a
    // negative page lists nothing either.
    EXPECT_TRUE(pinwheel::list_stage_files(3, folder.path().string()).names_.empty());  // no stage_ext folder
    EXPECT_TRUE(pinwheel::list_stage_files(-1, folder.path().string()).names_.empty());
}

// An installed game lists the player's own extension stages with the
// installed ones; a name in both is the player's, its picture beside it.
TEST(StageListing, ExtensionPagesJoinThePlayersFolderToTheInstalledOne) {
    // For an extension page the listing joins the given folders, keeps only ".stage" files and
    // sorts them by name; a name found in both comes once, from the player's folder, and folders_
    // gives each name its folder in the same order.
    TempFolder game, player;
    for (const char* name : {"b.stage", "c.stage", "d.stage"}) game.write(std::string("media/stage_ext/") + name, "");
    for (const char* name : {"a.stage", "c.stage", "c.png", "e.txt"}) player.write(name, "");
    // The player's folder is absolute and ends in a slash; the installed one is relative to the
    // game root.
    const std::vector<std::string> folders{player.path().string() + "/", "media/stage_ext/"};

    // The listing returns every extension file at once; splitting them into pages of four is the
    // model's job.
    const auto files = pinwheel::list_stage_files(4, game.path().string(), folders);
    EXPECT_EQ(files.names_, (std::vector<std::string>{"a.stage", "b.stage", "c.stage", "d.stage"}));
    EXPECT_EQ(files.folders_, (std::vector<std::string>{folders[0], folders[1], folders[0], folders[1]}));
    // The main pages never look into the player's folder.
    game.write("media/stage/0-1.stage", "");
    player.write("0-2.stage", "");
    EXPECT_EQ(pinwheel::list_stage_files(0, game.path().string(), folders).names_,
              std::vector<std::string>{"0-1.stage"});

    // The working folder becomes the game root so the relative installed path can be checked for
    // files; a name found in neither folder still gets the installed path.
    test_support::WorkingFolder in_game(game.path());
    EXPECT_EQ(pinwheel::extension_stage_file("c", folders), folders[0] + "c.stage");
    EXPECT_EQ(pinwheel::extension_stage_file("d", folders), "media/stage_ext/d.stage");
    EXPECT_EQ(pinwheel::extension_stage_file("missing", folders), "media/stage_ext/missing.stage");
}

// set_game_folder_layout changes a global, so it is put back to the working folder layout as soon
// as the model is built, before any check that could stop the test.
TEST(StageSelectModel, APlayersExtensionStageShowsThePictureBesideIt) {
    StageFolder stages(1);
    TempFolder player;
    player.write("mine.stage", "");
    pinwheel::GameFolderLayout layout = pinwheel::working_folder_layout();
    layout.user_stage_folder = player.path().string() + "/";
    pinwheel::set_game_folder_layout(layout);
    game::Config save;
    save.set<int>("stage-select.page", 3);
    StageSelectModel model(&save, 640, 480, stages.root());
    pinwheel::set_game_folder_layout(pinwheel::working_folder_layout());

    EXPECT_EQ(card_names(model), (std::vector<std::string>{"e1", "mine"}));
    EXPECT_EQ(model.stage_list_[0].preview_file_, "media/stage_ext/e1.png");
    EXPECT_EQ(model.stage_list_[1].preview_file_, layout.user_stage_folder + "mine.png");
}

// std::srand(7) fixes the random sequence. Each call to build_stage_list must reorder
// cleared_mark_rects_ without adding, losing or changing a rect, which is checked by sorting both
// lists, and over twenty builds the first slot must hold more than one different rect.
TEST(StageSelectModel, MarksAreShuffledAsAPermutationOnEveryBuild) {
    StageFolder stages;
    game::Config save;
    std::srand(7);
    StageSelectModel model(&save, 640, 480, stages.root());
    // A second model gives the set of rects to compare against; its own order does not matter
    // because both lists are sorted.
    const auto original = StageSelectModel(&save, 640, 480, stages.root()).cleared_mark_rects_;
    // A RECT has no ordering, so each is turned into a vector of its four edges to sort and
    // search.
    auto key = [](const RECT& r) { return std::vector<int>{r.left, r.top, r.right, r.bottom}; };
    std::vector<std::vector<int>> seen;
    for (int build = 0; build < 20; ++build) {
        model.build_stage_list();
        std::vector<std::vector<int>> now, expected;
        for (const RECT& r : model.cleared_mark_rects_) now.push_back(key(r));
        for (const RECT& r : original) expected.push_back(key(r));
        if (std::find(seen.begin(), seen.end(), now.front()) == seen.end()) seen.push_back(now.front());
        std::sort(now.begin(), now.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(now, expected);
    }
    EXPECT_GT(seen.size(), 1u);  // the first slot does not always get the same mark
}

// The relative "save/..." paths are read from the working folder, which is moved to the stage
// folder here. A best time comes from "time.stage.<name>" and a run from
// "save/stage.<name>.replay", and only a cleared stage shows either; reading a missing time must
// not create its key.
TEST(StageSelectModel, ClearedCardsShowTheirBestTimeAndOfferTheirKeptRun) {
    StageFolder stages(1);
    stages.folder().write("media/stage_ext/.stage", "");  // the random city
    test_support::WorkingFolder working(stages.folder().path());
    game::Config save;
    set_progress(save, "0-1", 2);
    save.set<int>("time.stage.0-1", 671);
    stages.folder().write("save/stage.0-1.replay", "kept");
    set_progress(save, "0-2", 1);  // cleared before times were kept: no time, no run
    // Not cleared: whatever lies about is not offered.
    save.set<int>("time.stage.0-3", 500);
    stages.folder().write("save/stage.0-3.replay", "kept");

    StageSelectModel model(&save, 640, 480, stages.root());
    ASSERT_EQ(card_names(model), (std::vector<std::string>{"0-1", "0-2", "0-3"}));
    const auto& cards = model.stage_list_;
    EXPECT_EQ(cards[0].best_time_, 671);
    EXPECT_EQ(cards[0].replay_file_, "save/stage.0-1.replay");
    EXPECT_EQ(cards[1].best_time_, std::nullopt);
    EXPECT_EQ(cards[1].replay_file_, "");
    EXPECT_EQ(cards[2].best_time_, std::nullopt);
    EXPECT_EQ(cards[2].replay_file_, "");
    EXPECT_EQ(save.entries().count("time.stage.0-2"), 0u) << "reading a time adds no key";

    // The play button sits in the card's upper right corner; pressing it
    // watches the run, pressing the card elsewhere plays the stage.
    const RECT button = model.get_replay_button_rect(cards[0]);
    // The play button is a 40 by 40 square set 5 in from the card's top and right edges.
    EXPECT_EQ(button.right, cards[0].rect_.right - 5);
    EXPECT_EQ(button.top, cards[0].rect_.top + 5);
    EXPECT_EQ(button.right - button.left, 40);
    EXPECT_EQ(button.bottom - button.top, 40);
    const struct {
        const char* what;
        int x, y;
        bool second_button;
        StageSelectModel::Click click;
        std::string chosen;
    } presses[] = {
        {"the play button", centre_x(button), centre_y(button), false, StageSelectModel::Click::replay,
         "save/stage.0-1.replay"},
        {"the card beside it", centre_x(cards[0].rect_), centre_y(cards[0].rect_), false, StageSelectModel::Click::stage,
         "0-1"},
        {"the other button on the card", centre_x(cards[0].rect_), centre_y(cards[0].rect_), true,
         StageSelectModel::Click::replay, "save/stage.0-1.replay"},
        {"the other button on a card without a run", centre_x(cards[1].rect_), centre_y(cards[1].rect_), true,
         StageSelectModel::Click::nothing, ""},
        {"where the button would be on a card without a run", cards[1].rect_.right - 10, cards[1].rect_.top + 10, false,
         StageSelectModel::Click::stage, "0-2"},
    };
    for (const auto& press : presses) {
        SCOPED_TRACE(press.what);
        std::string chosen;
        // second_click takes the other mouse button: on a card with a kept run it watches the run
        // wherever the card is pressed, and on a card without one it does nothing.
        EXPECT_EQ(press.second_button ? model.second_click(press.x, press.y, chosen) : model.click(press.x, press.y, chosen),
                  press.click);
        EXPECT_EQ(chosen, press.chosen);
    }

    // The random city keeps its last clear but has no best time.
    save.set<int>("stage-select.page", 3);
    // The extension file named just ".stage" gets an empty card name, so its progress and time
    // keys end in the dot; it sorts before "e1".
    save.set<int>("stage_ext.", 1);
    save.set<int>("time.stage_ext.", 300);
    stages.folder().write("save/random-city.replay", "kept");
    StageSelectModel extension(&save, 640, 480, stages.root());
    // Its run is read from "save/random-city.replay", and its stored time of 300 is not shown.
    ASSERT_EQ(card_names(extension), (std::vector<std::string>{"", "e1"}));
    EXPECT_EQ(extension.stage_list_[0].best_time_, std::nullopt);
    EXPECT_EQ(extension.stage_list_[0].replay_file_, "save/random-city.replay");
}
