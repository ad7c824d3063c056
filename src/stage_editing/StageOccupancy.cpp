/*
 * Keeps a private Stage map that mirrors how the game stamps piece lines, built from a whole stage
 * by build() or grown one line at a time by add_last_line(). Each stamped line gets an entry in
 * placed_, so its indexes match the stage's lines, and skipped_ counts the pieces the map refused.
 * Lines added one at a time also keep a Stamped record of the cells they could change, so
 * take_back_last_line() can restore them newest first; a full build drops those records. The
 * queries read the current map, so they match a stage only after it was built or grown to it.
 */
#include "stage_editing/StageOccupancy.h"

#include "base/Exception.h"
#include "world/GridDataManager.h"
#include "world/Stage.h"

namespace pinwheel {

namespace {

// The values of a piece line as the game takes them: 0 where not given.
struct PieceValues {
    std::string name;
    int x = 0, y = 0, z = 0, turn = 0;
};

// `given` counts values in line order (name, x, y, z, turn), so each field is taken only when its
// position was read; for example, given 3 yields the name, x and y, with z and turn left 0.
PieceValues piece_values(const StageLine& line) {
    PieceValues v;
    if (line.given > 0) v.name = line.name;
    if (line.given > 1) v.x = line.place[0];
    if (line.given > 2) v.y = line.place[1];
    if (line.given > 3) v.z = line.place[2];
    if (line.given > 4) v.turn = line.turn;
    return v;
}

}  // namespace

// Turns 90 and 270 swap width and depth, and shift the box back along one axis; 180 shifts it back
// along both. For example, corner (10, 5), width 2, depth 3, turn 90 gives z0 = 3 and the box x
// 10..13, z 3..5. Any other remainder, negative ones included, gives the unturned box. The long
// long sums keep corner plus size from overflowing int.
CellBox footprint_of(int x, int z, int turn, int width, int depth) {
    // The same rectangle the stage map stamps a turned piece on.
    const long long w = width, d = depth;
    long long x0 = x, z0 = z, across = w, along = d;
    switch (turn % 360) {
    case 90: z0 -= w, across = d, along = w; break;
    case 180: x0 -= w, z0 -= d; break;
    case 270: x0 -= d, across = d, along = w; break;
    default: break;
    }
    return CellBox{x0, z0, x0 + across, z0 + along};
}

// The map starts empty, so the queries work before the first build().
StageOccupancy::StageOccupancy(GridDataManager& pieces) : pieces_(pieces), map_(std::make_unique<Stage>()) {}

StageOccupancy::~StageOccupancy() = default;

void StageOccupancy::build(const StageDescription& stage) {
    // A fresh map with cleared records, so an earlier take-back record can never restore cells on
    // the new map; last_piece_ is kept, since it only caches a lookup.
    map_ = std::make_unique<Stage>();
    placed_.clear();
    added_.clear();
    skipped_ = 0;
    for (const StageLine& line : stage.lines) stamp(line);
}

void StageOccupancy::add_last_line(const StageDescription& stage) {
    // Anything but exactly one new line since the last stamp falls back to a full build, which
    // also drops the take-back history.
    if (stage.lines.size() != placed_.size() + 1) {
        build(stage);
        return;
    }
    Stamped record;
    stamp(stage.lines.back(), &record);
    added_.push_back(std::move(record));
}

bool StageOccupancy::take_back_last_line() {
    if (added_.empty() || placed_.empty()) return false;
    const Stamped& record = added_.back();
    std::size_t i = 0;
    // Cells come back in the row-by-row order stamp() saved them in, so i walks record.cells in
    // step; the high byte is the height, the low byte the bound. A piece that did not fit recorded
    // an empty box, so nothing is written back.
    for (long long z = record.box.z0; z < record.box.z1; ++z) {
        for (long long x = record.box.x0; x < record.box.x1; ++x, ++i) {
            GridCell& cell = map_->get_cell(static_cast<int>(x), static_cast<int>(z));
            cell.height = static_cast<std::uint8_t>(record.cells[i] >> 8);
            cell.bound = static_cast<std::uint8_t>(record.cells[i] & 0xFF);
        }
    }
    // Only a piece the map refused was counted in skipped_, so only that one is uncounted.
    if (record.piece && !record.placed) --skipped_;
    placed_.pop_back();
    added_.pop_back();
    return true;
}

void StageOccupancy::stamp(const StageLine& line, Stamped* record) {
    // Every line gets an entry, false for lines that are not pieces, so placed_ stays parallel to
    // stage.lines.
    placed_.push_back(false);
    if (line.kind != StageLineKind::piece) return;
    const PieceValues v = piece_values(line);
    // Pieces come in runs of the same name: the last one found is asked first.
    if (!last_piece_ || last_piece_->get_name() != v.name) last_piece_ = pieces_.get_grid_data(v.name.c_str());
    if (record) record->piece = true;
    // Cells are saved only for a piece that lies on the field; one outside it keeps an empty box.
    if (record && map_->fits_inside(v.x, v.z, v.turn, *last_piece_)) {
        // The cells it may build on, kept to be put back.
        record->box = footprint_of(v.x, v.z, v.turn, last_piece_->get_width(), last_piece_->get_depth());
        for (long long z = record->box.z0; z < record->box.z1; ++z) {
            for (long long x = record->box.x0; x < record->box.x1; ++x) {
                const GridCell& cell = map_->get_cell(static_cast<int>(x), static_cast<int>(z));
                record->cells.push_back(static_cast<std::uint16_t>(cell.height << 8 | cell.bound));
            }
        }
    }
    // The map's put() gives the verdict on placing, after the old cells were saved.
    placed_.back() = map_->put(v.x, v.y, v.z, v.turn, *last_piece_);
    if (record) record->placed = placed_.back();
    if (!placed_.back()) ++skipped_;
}

// Turns the lookup's exception into null, so piece_at() passes over a line whose piece file is
// missing instead of throwing.
const GridData* StageOccupancy::find_piece(const std::string& name) {
    try {
        return pieces_.get_grid_data(name.c_str());
    } catch (const common::exception<std::string>&) {
        return nullptr;
    }
}

// Only the field's bounds, not the cells already built on; an unknown name is not caught here.
bool StageOccupancy::fits_field(const std::string& name, int x, int z, int turn) {
    return map_->fits_inside(x, z, turn, *pieces_.get_grid_data(name.c_str()));
}

bool StageOccupancy::would_place(const std::string& name, int x, int z, int turn) {
    const GridData& piece = *pieces_.get_grid_data(name.c_str());
    if (!map_->fits_inside(x, z, turn, piece)) return false;
    // A piece with no width or depth covers no cell, so once it fits it is placed.
    if (piece.get_width() < 1 || piece.get_depth() < 1) return true;
    const CellBox box = footprint_of(x, z, turn, piece.get_width(), piece.get_depth());
    for (long long cz = box.z0; cz < box.z1; ++cz) {
        for (long long cx = box.x0; cx < box.x1; ++cx) {
            // Any covered cell with height above 0 counts as built on.
            if (map_->get_cell(static_cast<int>(cx), static_cast<int>(cz)).height > 0) return false;
        }
    }
    return true;
}

std::optional<std::size_t> StageOccupancy::piece_at(const StageDescription& stage, int x, int z) {
    // Walks back from the last stamped line, so the latest placed piece over the cell wins; the
    // min guards a stage whose length changed since it was stamped.
    for (std::size_t i = std::min(stage.lines.size(), placed_.size()); i-- > 0;) {
        if (!placed_[i]) continue;
        const PieceValues v = piece_values(stage.lines[i]);
        const GridData* piece = find_piece(v.name);
        if (!piece) continue;
        if (footprint_of(v.x, v.z, v.turn, piece->get_width(), piece->get_depth()).contains(x, z)) return i;
    }
    return std::nullopt;
}

int StageOccupancy::height_at(int x, int z) const { return map_->get_cell(x, z).height; }

}  // namespace pinwheel
