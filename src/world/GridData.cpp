#include "world/GridData.h"

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/Exception.h"
#include "graphics/Direct3D9Mesh.h"

namespace pinwheel {

namespace {

constexpr const char* module_name = "GridData";
// A piece is stamped into a 1000 × 1000 stage; anything this large is a broken
// file, refused before it asks for the memory.
constexpr long long max_cell_count = 4000LL * 4000LL;

GridCell& empty_cell() {
    static GridCell cell;
    cell = GridCell{};  // nobody may leave anything in the ground outside a grid
    return cell;
}

// A decimal integer with an optional sign, the whole token; nothing otherwise.
bool parse_int(const std::string& token, int& value) {
    const char* first = token.data();
    const char* last = first + token.size();
    // One sign at most: "+3" and "-3" are numbers, "+-3" is not.
    if (first != last && *first == '+') {
        ++first;
        if (first == last || *first == '-') return false;
    }
    if (first == last || *first == '+') return false;
    auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last;
}

std::vector<std::string> tokens_of(const std::string& line) {
    std::vector<std::string> tokens;
    std::istringstream stream(line);
    for (std::string token; stream >> token;) tokens.push_back(token);
    return tokens;
}

[[noreturn]] void fail(int line, const std::string& message) {
    throw common::exception<std::string>(module_name, line, message);
}

}  // namespace

GridData::GridData(int width, int depth) : width_(width), depth_(depth) {
    if (width_ >= 1 && depth_ >= 1) cell_list_.assign(static_cast<std::size_t>(width_) * depth_, GridCell{});
}

GridData::~GridData() = default;

GridCell& GridData::get_cell(int x, int z) {
    if (!contains(x, z)) return empty_cell();
    return cell_list_[static_cast<std::size_t>(x) + static_cast<std::size_t>(z) * width_];
}

const GridCell& GridData::get_cell(int x, int z) const { return const_cast<GridData*>(this)->get_cell(x, z); }

Direct3D9Mesh* GridData::get_mesh(int lod) const { return lod == 0 || lod == 1 ? mesh_list_[lod].get() : nullptr; }

const std::string& GridData::get_mesh_file(int lod) const {
    static const std::string none;
    return lod == 0 || lod == 1 ? mesh_file_list_[lod] : none;
}

// Reads one grid-data file line by line into a grid data.
class GridData::Reader {
public:
    Reader(const std::string& path, const MeshLoader& load_mesh) : path_(path), load_mesh_(load_mesh) {}

    std::unique_ptr<GridData> read() {
        // A folder opens as a stream on some systems but is no grid-data file.
        if (std::filesystem::is_directory(path_)) fail(63, open_failed());
        file_.open(path_, std::ios::binary);
        if (!file_) fail(63, open_failed());

        for (std::string line; next_line(line);) {
            std::vector<std::string> tokens = tokens_of(line);
            if (!tokens.empty()) act_on(tokens);
            if (grid_->cell_list_.empty() && grid_->width_ >= 1 && grid_->depth_ >= 1) create_cells();
        }

        std::vector<std::string> pieces;
        boost::algorithm::split(pieces, path_, boost::algorithm::is_any_of("\\/"));
        grid_->name_ = pieces.back();
        return std::move(grid_);
    }

private:
    std::string open_failed() const { return "load grid data file \"" + path_ + "\" failed."; }

    bool next_line(std::string& line) {
        if (!std::getline(file_, line)) return false;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    }

    void act_on(const std::vector<std::string>& tokens) {
        const std::string& key = tokens[0];
        bool have_cells = !grid_->cell_list_.empty();
        int value = 0;
        if (key == "width") {
            // Once the cells exist the size is fixed, so a late size line is ignored.
            if (!have_cells && tokens.size() > 1 && parse_int(tokens[1], value)) grid_->width_ = value;
        } else if (key == "depth") {
            if (!have_cells && tokens.size() > 1 && parse_int(tokens[1], value)) grid_->depth_ = value;
        } else if (key == "mesh") {
            read_mesh(tokens);
        } else if (key == "height") {
            if (!have_cells) fail(118, size_missing());
            read_block(&GridCell::height);
        } else if (key == "bound") {
            if (!have_cells) fail(142, size_missing());
            read_block(&GridCell::bound);
        }
    }

    std::string size_missing() const { return "\"width\" or \"depth\" is zero, in " + path_; }

    void create_cells() {
        if (static_cast<long long>(grid_->width_) * grid_->depth_ > max_cell_count) {
            fail(110, "\"width\" or \"depth\" is too large, in " + path_);
        }
        grid_->cell_list_.assign(static_cast<std::size_t>(grid_->width_) * grid_->depth_, GridCell{});
    }

    void read_mesh(const std::vector<std::string>& tokens) {
        int lod = -1;
        bool is_number = tokens.size() > 1 && parse_int(tokens[1], lod);
        if (!is_number || lod < 0) fail(96, "\"mesh lod\" is not valid, in " + path_);
        if (lod > 1) fail(100, "\"mesh lod\" is not valid, in " + path_);
        if (mesh_defined_[lod]) fail(104, "\"mesh " + std::to_string(lod) + "\" is already defined, in " + path_);
        mesh_defined_[lod] = true;
        std::string file = tokens.size() > 2 ? tokens[2] : std::string();
        grid_->mesh_file_list_[lod] = file;
        if (load_mesh_) grid_->mesh_list_[lod] = load_mesh_("media/model/" + file);
    }

    // The rows of a block run from z = depth - 1 down to z = 0, like a map.
    // A block sets every cell of its layer: a value a row does not give (a
    // short row, a word and everything after it, a row past the end of the
    // file) is 0, also where an earlier block of the same layer had set it.
    void read_block(std::uint8_t GridCell::*field) {
        bool file_ended = false;
        for (int z = grid_->depth_ - 1; z >= 0; --z) {
            std::string line;
            if (!file_ended && !next_line(line)) file_ended = true;
            std::vector<std::string> tokens = file_ended ? std::vector<std::string>{} : tokens_of(line);
            bool row_ended = false;
            for (int x = 0; x < grid_->width_; ++x) {
                int value = 0;
                if (!row_ended && (x >= static_cast<int>(tokens.size()) || !parse_int(tokens[x], value))) {
                    row_ended = true;
                }
                grid_->get_cell(x, z).*field = row_ended ? 0 : static_cast<std::uint8_t>(value & 0xFF);
            }
        }
    }

    std::string path_;
    const MeshLoader& load_mesh_;
    std::ifstream file_;
    std::unique_ptr<GridData> grid_ = std::make_unique<GridData>(0, 0);
    bool mesh_defined_[2] = {false, false};
};

GridData* GridData::load(const std::string& path, const MeshLoader& load_mesh) {
    return Reader(path, load_mesh).read().release();
}

bool GridData::fits_inside(int x, int z, int rotation, const GridData& piece) const {
    if (piece.cell_list_.empty()) return true;
    // The rectangle the piece covers, worked out in 64 bits: a corner near
    // the int limit would overflow the cell arithmetic of put().
    const long long w = piece.width_, d = piece.depth_;
    long long x0 = x, z0 = z, across = w, along = d;  // across x, along z
    switch (rotation % 360) {
    case 90: z0 -= w, across = d, along = w; break;
    case 180: x0 -= w, z0 -= d; break;
    case 270: x0 -= d, across = d, along = w; break;
    default: break;
    }
    return x0 >= 0 && z0 >= 0 && x0 + across <= width_ && z0 + along <= depth_;
}

bool GridData::put(int x, int y, int z, int rotation, const GridData& piece) {
    // A piece without cells (a width or depth below 1) covers nothing, however
    // large its other side: nothing to walk over, and nothing in the way.
    if (piece.cell_list_.empty()) return true;
    // Checked first, so that every cell worked out below lies inside this grid.
    if (!fits_inside(x, z, rotation, piece)) return false;
    int r = rotation % 360;
    auto target_of = [&](int i, int j, int& tx, int& tz) {
        switch (r) {
        case 90: tx = x + j; tz = z - 1 - i; break;
        case 180: tx = x - 1 - i; tz = z - 1 - j; break;
        case 270: tx = x - 1 - j; tz = z + i; break;
        default: tx = x + i; tz = z + j; break;
        }
    };

    for (int j = 0; j < piece.depth_; ++j) {
        for (int i = 0; i < piece.width_; ++i) {
            int tx = 0, tz = 0;
            target_of(i, j, tx, tz);
            if (get_cell(tx, tz).height > 0) return false;
        }
    }
    for (int j = 0; j < piece.depth_; ++j) {
        for (int i = 0; i < piece.width_; ++i) {
            int tx = 0, tz = 0;
            target_of(i, j, tx, tz);
            const GridCell& source = piece.get_cell(i, j);
            GridCell& target = get_cell(tx, tz);
            // Any lift may be asked for: the sum is taken in 64 bits and kept in 8.
            const long long raised = static_cast<long long>(source.height) + y;
            if (target.height > raised) continue;
            target.bound = source.bound;
            target.height = static_cast<std::uint8_t>(raised & 0xFF);
        }
    }
    return true;
}

}  // namespace pinwheel
