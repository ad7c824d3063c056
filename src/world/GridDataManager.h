#pragma once

#include <map>
#include <string>

#include "world/GridData.h"

namespace pinwheel {

// The catalogue of grid data by name for one game-play scene; owns them.
class GridDataManager {
public:
    explicit GridDataManager(MeshLoader load_mesh = {});
    ~GridDataManager();

    GridDataManager(const GridDataManager&) = delete;
    GridDataManager& operator=(const GridDataManager&) = delete;

    // The grid data of "media/object/" + name, read on first request. Names
    // come from stage files that players download, so one that would leave
    // that folder is refused like a missing file.
    GridData* get_grid_data(const char* name);
    void clear();

    void set_mesh_loader(MeshLoader load_mesh) { load_mesh_ = std::move(load_mesh); }

private:
    std::map<std::string, GridData*> grid_data_map_;
    MeshLoader load_mesh_;
};

}  // namespace pinwheel
