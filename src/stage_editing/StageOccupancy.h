#pragma once

// Which cells of the field the stage's pieces build on, as the game stamps
// them in file order, so that the editor can say before a piece is placed
// whether the game would place it, and which piece stands on a cell.

#include <cstddef>
#include <memory>
#include <cstdint>
#include <optional>
#include <vector>
#include <string>

#include "stages/StageDescription.h"

namespace pinwheel {

class GridData;
class GridDataManager;
class Stage;

// The cells a piece covers with its corner at grid point (x, z) and turned:
// x0 <= x < x1, z0 <= z < z1, as the stage map stamps it.
struct CellBox {
    long long x0 = 0, z0 = 0, x1 = 0, z1 = 0;
    bool contains(long long x, long long z) const { return x >= x0 && x < x1 && z >= z0 && z < z1; }
};
CellBox footprint_of(int x, int z, int turn, int width, int depth);

class StageOccupancy {
public:
    // Pieces are looked up in `pieces` (not owned), which reads them on first use.
    explicit StageOccupancy(GridDataManager& pieces);
    ~StageOccupancy();

    // Stamps the pieces of `stage` in order, as the game does. Throws the
    // errors of a missing or broken piece file.
    void build(const StageDescription& stage);
    // After a line was added at the end of the stage it was built from:
    // stamps that one line's piece as the game would, without building again.
    void add_last_line(const StageDescription& stage);
    // Takes back the line add_last_line() added last, the cells it built on
    // as they were; false (changing nothing) when there is none to take back.
    bool take_back_last_line();

    // Whether a piece put now with its corner at (x, z), turned, would be
    // placed by the game: all of it on the field, and no cell it covers
    // already built on. Throws when there is no such piece.
    bool would_place(const std::string& name, int x, int z, int turn);
    bool fits_field(const std::string& name, int x, int z, int turn);
    // The piece's grid data, or null when there is no such piece file.
    const GridData* find_piece(const std::string& name);

    // The last piece line (the one drawn on top) whose piece covers cell
    // (x, z), among those the game places.
    std::optional<std::size_t> piece_at(const StageDescription& stage, int x, int z);
    // Whether the game places the piece of line `index` (false for other lines).
    bool is_placed(std::size_t index) const { return index < placed_.size() && placed_[index]; }
    // How many piece lines the game passes over (overlapping or off the field).
    int skipped_count() const { return skipped_; }
    // The height the city reaches at cell (x, z).
    int height_at(int x, int z) const;

private:
    // What stamping one line changed: its cells as they were before.
    struct Stamped {
        CellBox box;
        std::vector<std::uint16_t> cells;  // height and bound, row by row
        bool piece = false;
        bool placed = false;
    };

    void stamp(const StageLine& line, Stamped* record = nullptr);

    GridDataManager& pieces_;
    std::unique_ptr<Stage> map_;
    std::vector<bool> placed_;  // each line: a piece the game places
    int skipped_ = 0;
    const GridData* last_piece_ = nullptr;
    std::vector<Stamped> added_;  // the lines add_last_line() added, in turn
};

}  // namespace pinwheel
