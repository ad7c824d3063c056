/*
 * Tests how GridData reads a grid file and how GridDataManager finds and caches such files. Each
 * file test writes text to a fresh TempFolder, loads it, and checks heights and bounds row by row,
 * the mesh paths asked for, or the exception thrown. The catalogue tests move the working
 * directory into the folder, since the manager reads media/object/ relative to it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/Exception.h"
#include "support/TestSupport.h"
#include "world/GridData.h"
#include "world/GridDataManager.h"

using pinwheel::GridData;
using pinwheel::GridDataManager;
using test_support::TempFolder;

namespace {

struct Loaded {
    std::unique_ptr<GridData> grid;
    std::string path;
};

// The file is always named piece, so every grid loaded here is named piece.
Loaded load_text(const TempFolder& folder, const std::string& text) {
    folder.write("piece", text);
    std::string path = (folder / "piece").string();
    // GridData::load returns a raw pointer, owned from here on by the unique_ptr.
    return {std::unique_ptr<GridData>(GridData::load(path)), path};
}

std::vector<int> heights_of_row(const GridData& grid, int z) {
    std::vector<int> row;
    for (int x = 0; x < grid.get_width(); ++x) row.push_back(grid.get_cell(x, z).height);
    return row;
}

}  // namespace

TEST(GridDataFile, RowsRunFromTheFarRowDownToZeroLikeAMap) {
    TempFolder folder;
    // With depth 3 the first row line fills z = 2 and the last fills z = 0, so the file reads like
    // a map with the far row on top.
    Loaded loaded = load_text(folder, "width 2\ndepth 3\nheight\n1 2\n3 4\n5 6\n");
    const GridData& grid = *loaded.grid;
    EXPECT_EQ(heights_of_row(grid, 2), (std::vector<int>{1, 2}));
    EXPECT_EQ(heights_of_row(grid, 1), (std::vector<int>{3, 4}));
    EXPECT_EQ(heights_of_row(grid, 0), (std::vector<int>{5, 6}));
    EXPECT_EQ(grid.get_name(), "piece");
}

TEST(GridDataFile, RowValuesKeepTheirLowEightBitsAndStopAtTheFirstNonNumber) {
    struct Case {
        const char* row;
        std::vector<int> heights;
    };
    // 300 keeps its low byte, 300 − 256 = 44, and −1 becomes 255; from the first text that is not
    // a number, such as x or +-3, the rest of the row stays 0, as do cells past the row's end.
    const Case cases[] = {
        {"300 -1 255", {44, 255, 255}},
        {"7", {7, 0, 0}},
        {"x 7 7", {0, 0, 0}},
        {"4 x 7", {4, 0, 0}},
        {"+3 2 1 9 9", {3, 2, 1}},
        {"+-3 2 1", {0, 0, 0}},
        {"2 -+3 1", {2, 0, 0}},
        {"2 ++3 1", {2, 0, 0}},
        {"", {0, 0, 0}},
        {"height 5 5", {0, 0, 0}},  // a row line is never a key line
    };
    for (const Case& c : cases) {
        TempFolder folder;
        Loaded loaded = load_text(folder, std::string("width 3\ndepth 1\nheight\n") + c.row + "\n");
        EXPECT_EQ(heights_of_row(*loaded.grid, 0), c.heights) << "row \"" << c.row << "\"";
    }
}

TEST(GridDataFile, ABlockRunningPastTheEndOfTheFileLeavesTheMissingRowsZero) {
    TempFolder folder;
    // The last line has no line feed and is still read.
    Loaded loaded = load_text(folder, "width 2\r\ndepth 3\r\nbound\r\n1 1\r\n2 2");
    const GridData& grid = *loaded.grid;
    EXPECT_EQ(grid.get_cell(0, 2).bound, 1);
    EXPECT_EQ(grid.get_cell(1, 1).bound, 2);
    EXPECT_EQ(grid.get_cell(0, 0).bound, 0);
    EXPECT_EQ(grid.get_cell(0, 2).height, 0);
}

// A second block of a layer starts from nothing: what its rows leave out is 0,
// not what the first block had put there.
TEST(GridDataFile, ASecondBlockSetsEveryCellOfItsLayer) {
    struct Case {
        const char* second_block;
        std::vector<int> far_row, near_row;  // z = 1, then z = 0
    };
    // The first block sets every height to 9; in each case the cells the second block leaves out
    // read 0, whether its rows are short, stop at text like x or wall, or the file ends first.
    const Case cases[] = {
        {"height\n1 2 3\n4 5 6\n", {1, 2, 3}, {4, 5, 6}},
        {"height\n1\n4 5\n", {1, 0, 0}, {4, 5, 0}},
        {"height\n1 x 3\nwall 5 6\n", {1, 0, 0}, {0, 0, 0}},
        {"height\n+-1 2 3\n4 5 6\n", {0, 0, 0}, {4, 5, 6}},
        {"height\n1 2 3\n", {1, 2, 3}, {0, 0, 0}},  // the file ends inside the block
        {"height", {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        Loaded loaded = load_text(folder, std::string("width 3\ndepth 2\nheight\n9 9 9\n9 9 9\n") + c.second_block);
        EXPECT_EQ(heights_of_row(*loaded.grid, 1), c.far_row) << c.second_block;
        EXPECT_EQ(heights_of_row(*loaded.grid, 0), c.near_row) << c.second_block;
    }
    // The bound layer is a layer of its own: a bound block leaves the heights alone.
    TempFolder folder;
    // The second bound block has an empty row, so bound goes back to 0 while the heights stay 9.
    Loaded loaded = load_text(folder, "width 2\ndepth 1\nheight\n9 9\nbound\n1\nbound\n\n");
    EXPECT_EQ(heights_of_row(*loaded.grid, 0), (std::vector<int>{9, 9}));
    EXPECT_EQ(loaded.grid->get_cell(0, 0).bound, 0);
}

TEST(GridDataFile, UnknownLinesAreIgnoredAndASizeAloneGivesFlatCells) {
    TempFolder folder;
    // A comment, a blank line and an unknown key are skipped; a leading tab, repeated spaces and a
    // trailing word still give depth 4.
    Loaded loaded = load_text(folder, "# a comment\n\nroof 3\nwidth 4\n\tdepth   4   extra\n");
    const GridData& grid = *loaded.grid;
    ASSERT_EQ(grid.get_width(), 4);
    ASSERT_EQ(grid.get_depth(), 4);
    for (int z = 0; z < 4; ++z) EXPECT_EQ(heights_of_row(grid, z), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(grid.get_mesh(0), nullptr);
    EXPECT_EQ(grid.get_mesh(1), nullptr);
}

TEST(GridDataFile, ASizeLineAfterTheCellsExistIsIgnored) {
    TempFolder folder;
    // Once width and depth have both been read, width 50 changes nothing, and the row's third
    // value, past width 2, is dropped.
    Loaded loaded = load_text(folder, "width 2\ndepth 1\nwidth 50\nheight\n3 4 5\n");
    EXPECT_EQ(loaded.grid->get_width(), 2);
    EXPECT_EQ(heights_of_row(*loaded.grid, 0), (std::vector<int>{3, 4}));
}

TEST(GridDataFile, CellsOutsideTheGridReadAsOpenGround) {
    TempFolder folder;
    Loaded loaded = load_text(folder, "width 2\ndepth 2\nheight\n9 9\n9 9\nbound\n1 1\n1 1\n");
    GridData& grid = *loaded.grid;
    // One step past each side, negative coordinates included, reads as height 0 and bound 0
    // although every cell inside is 9 and 1.
    for (auto [x, z] : {std::pair{-1, 0}, std::pair{2, 0}, std::pair{0, 2}, std::pair{0, -1}}) {
        EXPECT_EQ(grid.get_cell(x, z).height, 0) << x << "," << z;
        EXPECT_EQ(grid.get_cell(x, z).bound, 0) << x << "," << z;
    }
}

TEST(GridDataFile, MeshLinesNameFilesUnderTheModelFolder) {
    TempFolder folder;
    folder.write("piece", "width 3\ndepth 2\nmesh 0 house.x\nmesh 1 house-far.x\n");
    std::vector<std::string> asked;
    // The loader records each path and returns an empty handle, so no model is read; the grid
    // still keeps the bare file names.
    pinwheel::MeshLoader loader = [&](const std::string& path) {
        asked.push_back(path);
        return pinwheel::MeshHandle(nullptr, nullptr);
    };
    std::unique_ptr<GridData> grid(GridData::load((folder / "piece").string(), loader));
    EXPECT_EQ(asked, (std::vector<std::string>{"media/model/house.x", "media/model/house-far.x"}));
    EXPECT_EQ(grid->get_mesh_file(0), "house.x");
    EXPECT_EQ(grid->get_mesh_file(1), "house-far.x");
}

TEST(GridDataFile, BadFilesFailWithTheirLineAndText) {
    struct Case {
        const char* text;
        int line;
        std::string message;  // after the path is put in
    };
    TempFolder folder;
    std::string path = (folder / "piece").string();
    // A size of 0 or below gives the zero message, a mesh level must be 0 or 1, a level may be set
    // once, and 100000 by 100000 is refused as too large.
    const Case cases[] = {
        {"height\n", 118, "\"width\" or \"depth\" is zero, in " + path},
        {"bound\n", 142, "\"width\" or \"depth\" is zero, in " + path},
        {"width 0\ndepth 5\nheight\n", 118, "\"width\" or \"depth\" is zero, in " + path},
        {"width -2\ndepth 5\nbound\n", 142, "\"width\" or \"depth\" is zero, in " + path},
        {"mesh -1 a.x\n", 96, "\"mesh lod\" is not valid, in " + path},
        {"mesh 2 a.x\n", 100, "\"mesh lod\" is not valid, in " + path},
        {"mesh near a.x\n", 96, "\"mesh lod\" is not valid, in " + path},
        {"mesh 0 a.x\nmesh 0 b.x\n", 104, "\"mesh 0\" is already defined, in " + path},
        {"width 100000\ndepth 100000\n", 110, "\"width\" or \"depth\" is too large, in " + path},
    };
    for (const Case& c : cases) {
        // One folder serves every case: the file is overwritten each time, so the path in each
        // message is the same.
        folder.write("piece", c.text);
        try {
            // delete frees the grid if load does not throw, and the case is then marked failed.
            delete GridData::load(path);
            ADD_FAILURE() << "no error for: " << c.text;
        } catch (const common::exception<std::string>& e) {
            EXPECT_STREQ(e.file_, "GridData") << c.text;
            EXPECT_EQ(e.line_, c.line) << c.text;
            EXPECT_EQ(e.value_, c.message) << c.text;
        }
    }
}

TEST(GridDataFile, AFileThatCannotBeOpenedFails) {
    TempFolder folder;
    // A missing file and the folder itself both fail to load with the same message.
    for (std::string path : {(folder / "missing").string(), folder.path().string()}) {
        try {
            delete GridData::load(path);
            ADD_FAILURE() << "no error for " << path;
        } catch (const common::exception<std::string>& e) {
            EXPECT_STREQ(e.file_, "GridData");
            EXPECT_EQ(e.line_, 63);
            EXPECT_EQ(e.value_, "load grid data file \"" + path + "\" failed.");
        }
    }
}

// The catalogue reads "media/object/" below the working folder.
class GridDataCatalogue : public ::testing::Test {
protected:
    void SetUp() override { folder_.write("media/object/house", "width 1\ndepth 1\nheight\n5\n"); }

    TempFolder folder_;
    // folder_ is declared before working_, so the folder exists when the working directory moves
    // into it and the old directory is restored before the folder is removed.
    test_support::WorkingFolder working_{folder_.path()};
};

TEST_F(GridDataCatalogue, LoadsAFileOnceAndAgainAfterClear) {
    GridDataManager manager;
    GridData* first = manager.get_grid_data("house");
    EXPECT_EQ(first->get_name(), "house");
    EXPECT_EQ(first->get_cell(0, 0).height, 5);

    // The manager keeps the first grid under its name: rewriting the file changes nothing until
    // clear(), after which the new height 7 is read.
    folder_.write("media/object/house", "width 1\ndepth 1\nheight\n7\n");
    EXPECT_EQ(manager.get_grid_data("house"), first);
    EXPECT_EQ(first->get_cell(0, 0).height, 5);

    manager.clear();
    EXPECT_EQ(manager.get_grid_data("house")->get_cell(0, 0).height, 7);
}

TEST_F(GridDataCatalogue, RefusesMissingFilesAndNamesThatLeaveTheObjectFolder) {
    folder_.write("media/secret", "width 1\ndepth 1\n");
    folder_.write("outside", "width 1\ndepth 1\n");
    GridDataManager manager;
    // Names that climb out with .., absolute paths with either slash, a drive letter and the empty
    // name all fail as a missing file does, with media/object/ put before the name.
    for (std::string name : {"missing", "../secret", "..\\secret", "sub/../../secret", "/etc/passwd",
                             "\\outside", "C:outside", ""}) {
        try {
            manager.get_grid_data(name.c_str());
            ADD_FAILURE() << "no error for \"" << name << "\"";
        } catch (const common::exception<std::string>& e) {
            EXPECT_EQ(e.line_, 63) << name;
            EXPECT_EQ(e.value_, "load grid data file \"media/object/" + name + "\" failed.") << name;
        }
    }
    // Nothing was stored for a failed name: once the file is there it loads.
    folder_.write("media/object/missing", "width 2\ndepth 1\n");
    EXPECT_EQ(manager.get_grid_data("missing")->get_width(), 2);
}

TEST_F(GridDataCatalogue, AFolderBelowTheObjectFolderIsAllowed) {
    // A name with a slash that stays below media/object/ is loaded.
    folder_.write("media/object/town/shop", "width 3\ndepth 1\n");
    GridDataManager manager;
    EXPECT_EQ(manager.get_grid_data("town/shop")->get_width(), 3);
}
