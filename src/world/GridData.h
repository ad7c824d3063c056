#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "world/GridCell.h"

class Direct3D9Mesh;

namespace pinwheel {

// A mesh owned by a grid data, with the way to delete it that its loader chose.
using MeshHandle = std::unique_ptr<Direct3D9Mesh, void (*)(Direct3D9Mesh*)>;
// Loads the mesh file at a path ("media/model/" + name). An empty loader means
// no device: "mesh" lines are then checked and their file names kept, nothing
// is drawn.
using MeshLoader = std::function<MeshHandle(const std::string& path)>;

// The shape of one kind of city piece: width × depth cells, each a height and a
// springiness, plus a near and a far mesh. Read from "media/object/" files.
class GridData {
public:
    GridData(int width, int depth);
    virtual ~GridData();

    GridData(const GridData&) = delete;
    GridData& operator=(const GridData&) = delete;

    // Reads a grid-data file; throws common::exception<std::string> on bad input.
    static GridData* load(const std::string& path, const MeshLoader& load_mesh = {});

    const std::string& get_name() const { return name_; }
    void set_name(const std::string& name) { name_ = name; }
    int get_width() const { return width_; }
    int get_depth() const { return depth_; }

    // Outside the grid every cell reads {0, 0}: the world around a grid is flat
    // open ground.
    GridCell& get_cell(int x, int z);
    const GridCell& get_cell(int x, int z) const;

    Direct3D9Mesh* get_mesh(int lod) const;
    // The file a "mesh" line named for the level ("" when none).
    const std::string& get_mesh_file(int lod) const;

    // Whether every cell `piece` covers, with its corner at grid point (x, z)
    // and turned by `rotation` degrees, lies inside this grid. Any x and z
    // may be asked about: nothing here can overflow.
    bool fits_inside(int x, int z, int rotation, const GridData& piece) const;
    // Stamps `piece` with its corner at grid point (x, z), raised by y and
    // turned by `rotation` degrees; false, changing nothing, when it does not
    // fit inside this grid or a cell it covers is already built on. A piece
    // without cells covers nothing and is always put.
    bool put(int x, int y, int z, int rotation, const GridData& piece);

protected:
    std::string name_;
    int width_ = 0;
    int depth_ = 0;
    std::vector<GridCell> cell_list_;
    MeshHandle mesh_list_[2] = {MeshHandle(nullptr, nullptr), MeshHandle(nullptr, nullptr)};
    std::string mesh_file_list_[2];

private:
    class Reader;
    bool contains(int x, int z) const { return x >= 0 && x < width_ && z >= 0 && z < depth_ && !cell_list_.empty(); }
};

}  // namespace pinwheel
