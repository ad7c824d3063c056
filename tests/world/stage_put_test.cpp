#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <set>
#include <utility>

#include "world/Stage.h"

using pinwheel::GridData;
using pinwheel::Stage;

namespace {

// A 2 × 3 piece whose cell (i, j) has height 10 * i + j + 1, so every landing
// cell tells which piece cell it came from.
std::unique_ptr<GridData> make_numbered_piece() {
    auto piece = std::make_unique<GridData>(2, 3);
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 2; ++i) piece->get_cell(i, j).height = static_cast<std::uint8_t>(10 * i + j + 1);
    }
    return piece;
}

std::set<std::pair<int, int>> built_cells(const Stage& stage, int x0, int z0, int x1, int z1) {
    std::set<std::pair<int, int>> cells;
    for (int x = x0; x <= x1; ++x) {
        for (int z = z0; z <= z1; ++z) {
            if (stage.get_cell(x, z).height > 0) cells.insert({x, z});
        }
    }
    return cells;
}

}  // namespace

TEST(Stage, StartsAsAFlatThousandSquareField) {
    Stage stage;
    EXPECT_EQ(stage.get_width(), 1000);
    EXPECT_EQ(stage.get_depth(), 1000);
    for (auto [x, z] : {std::pair{0, 0}, std::pair{999, 999}, std::pair{1000, 0}, std::pair{0, -1}}) {
        EXPECT_EQ(stage.get_cell(x, z).height, 0);
        EXPECT_EQ(stage.get_cell(x, z).bound, 0);
    }
}

TEST(StagePut, EachRotationTurnsThePieceAboutItsCornerPoint) {
    struct Landing {
        int i, j, x, z;
    };
    struct Case {
        int rotation;
        int x0, x1, z0, z1;  // the rectangle the piece covers
        std::vector<Landing> landings;
    };
    const Case cases[] = {
        {0, 10, 11, 20, 22, {{0, 0, 10, 20}, {1, 2, 11, 22}}},
        {90, 10, 12, 18, 19, {{0, 0, 10, 19}, {1, 2, 12, 18}}},
        {180, 8, 9, 17, 19, {{0, 0, 9, 19}, {1, 2, 8, 17}}},
        {270, 7, 9, 20, 21, {{0, 0, 9, 20}, {1, 2, 7, 21}}},
        {450, 10, 12, 18, 19, {{0, 0, 10, 19}}},  // acts as 90
        {-90, 10, 11, 20, 22, {{0, 0, 10, 20}}},  // the sign is kept: not a quarter turn
        {45, 10, 11, 20, 22, {{0, 0, 10, 20}}},
    };
    std::unique_ptr<GridData> piece = make_numbered_piece();
    for (const Case& c : cases) {
        Stage stage;
        ASSERT_TRUE(stage.put(10, 0, 20, c.rotation, *piece)) << c.rotation;
        std::set<std::pair<int, int>> expected;
        for (int x = c.x0; x <= c.x1; ++x) {
            for (int z = c.z0; z <= c.z1; ++z) expected.insert({x, z});
        }
        EXPECT_EQ(built_cells(stage, 0, 0, 30, 30), expected) << "rotation " << c.rotation;
        for (const Landing& l : c.landings) {
            EXPECT_EQ(stage.get_cell(l.x, l.z).height, 10 * l.i + l.j + 1)
                << "rotation " << c.rotation << ", piece cell " << l.i << "," << l.j;
        }
    }
}

TEST(StagePut, AnOverlapIsRefusedAndLeavesTheFieldUnchanged) {
    Stage stage;
    GridData block(1, 1);
    block.get_cell(0, 0).height = 3;
    ASSERT_TRUE(stage.put(5, 0, 5, 0, block));

    // A 3 × 1 piece of open ground whose last cell meets the block.
    GridData ground(3, 1);
    ground.get_cell(0, 0).bound = 1;
    EXPECT_FALSE(stage.put(3, 0, 5, 0, ground));
    EXPECT_EQ(stage.get_cell(3, 5).bound, 0);
    EXPECT_EQ(stage.get_cell(5, 5).height, 3);
}

TEST(StagePut, SpringyOpenGroundIsOverwritten) {
    Stage stage;
    GridData spring(1, 1);
    spring.get_cell(0, 0).bound = 1;
    ASSERT_TRUE(stage.put(5, 0, 5, 0, spring));
    EXPECT_EQ(stage.get_cell(5, 5).bound, 1);

    GridData house(1, 1);
    house.get_cell(0, 0).height = 4;
    EXPECT_TRUE(stage.put(5, 0, 5, 0, house));
    EXPECT_EQ(stage.get_cell(5, 5).height, 4);
    EXPECT_EQ(stage.get_cell(5, 5).bound, 0);
}

// A piece is placed only where all of it lies on the field, and its corner
// may be given anywhere an int reaches without the placement overflowing.
TEST(StagePut, APieceThatLeavesTheFieldIsPassedOver) {
    GridData row(4, 1);  // 4 wide along its x, 1 deep
    for (int i = 0; i < 4; ++i) row.get_cell(i, 0).height = 2;
    constexpr int most = std::numeric_limits<int>::max(), least = std::numeric_limits<int>::min();
    struct Case {
        int x, z, rotation;
        bool fits;
    };
    const Case cases[] = {
        {996, 999, 0, true},  {997, 0, 0, false},    {0, 1000, 0, false},   {-1, 5, 0, false},
        {999, 4, 90, true},   {999, 3, 90, false},   {1000, 4, 90, false},  // x, z - 4 … z - 1
        {4, 1, 180, true},    {3, 1, 180, false},    {4, 0, 180, false},    // x - 4 … x - 1, z - 1
        {1, 996, 270, true},  {0, 996, 270, false},  {1, 997, 270, false},  // x - 1, z … z + 3
        {most, 0, 0, false},  {0, most, 0, false},   {most, most, 90, false}, {least, 5, 180, false},
        {5, least, 180, false}, {most, least, 270, false}, {least, least, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.z << " turned " << c.rotation);
        Stage stage;
        EXPECT_EQ(stage.fits_inside(c.x, c.z, c.rotation, row), c.fits);
        EXPECT_EQ(stage.put(c.x, 0, c.z, c.rotation, row), c.fits);
        EXPECT_EQ(built_cells(stage, 0, 0, 999, 999).size(), c.fits ? 4u : 0u);
    }
}

TEST(StagePut, TheLiftIsAddedAndStoredInEightBits) {
    struct Case {
        int lift;
        int piece_height;
        int stored;
        int bound;
    };
    const Case cases[] = {
        {5, 250, 255, 1},
        {5, 252, 1, 1},  // wraps
        {0, 0, 0, 1},    // open ground still takes the piece's bound
        {-3, 2, 0, 7},   // sinks below the ground: the cell keeps its old bound
        {-3, 3, 0, 1},
        {-3, 9, 6, 1},
        {std::numeric_limits<int>::max(), 1, 0, 1},  // the whole sum, kept in 8 bits
        {std::numeric_limits<int>::min(), 3, 0, 7},
    };
    for (const Case& c : cases) {
        Stage stage;
        stage.get_cell(0, 0).bound = 7;
        GridData piece(1, 1);
        piece.get_cell(0, 0) = {static_cast<std::uint8_t>(c.piece_height), 1};
        EXPECT_TRUE(stage.put(0, c.lift, 0, 0, piece));
        EXPECT_EQ(stage.get_cell(0, 0).height, c.stored) << c.lift << " + " << c.piece_height;
        EXPECT_EQ(stage.get_cell(0, 0).bound, c.bound) << c.lift << " + " << c.piece_height;
    }
}

// A grid-data file may give one side in the billions and the other 0: such
// a piece has no cells and is placed at once, changing nothing.
TEST(StagePut, APieceWithoutCellsIsPlacedAndChangesNothing) {
    for (auto [width, depth] : {std::pair{0, 2000000000}, std::pair{2000000000, 0}, std::pair{-5, 3}}) {
        GridData empty(width, depth);
        Stage stage;
        EXPECT_TRUE(stage.put(10, 0, 10, 90, empty)) << width << " × " << depth;
        EXPECT_TRUE(built_cells(stage, 0, 0, 30, 30).empty());
    }
}
