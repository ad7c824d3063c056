/*
 * Caches grid data by name. get_grid_data returns the stored one, or else builds the path under
 * the object folder, refuses a name that leaves the media folder, loads the file with the
 * manager's mesh loader, names the result by its key and stores it. The manager owns every stored
 * pointer, and clear deletes them all, as the destructor does.
 */
#include "world/GridDataManager.h"

#include <memory>
#include <vector>

#include "base/Exception.h"
#include "base/MediaPath.h"

namespace pinwheel {

namespace {
constexpr const char* object_folder = "media/object/";
}  // namespace

GridDataManager::GridDataManager(MeshLoader load_mesh) : load_mesh_(std::move(load_mesh)) {}

GridDataManager::~GridDataManager() { clear(); }

GridData* GridDataManager::get_grid_data(const char* name) {
    // A null name is looked up as the empty key.
    std::string key = name ? name : "";
    auto found = grid_data_map_.find(key);
    if (found != grid_data_map_.end()) return found->second;

    std::string path = object_folder + key;
    if (leaves_media_folder(key)) {
        throw common::exception<std::string>("GridData", 63, "load grid data file \"" + path + "\" failed.");
    }
    // load throws on bad input, so the map is left unchanged and a later request tries the file
    // again.
    std::unique_ptr<GridData> grid_data(GridData::load(path, load_mesh_));
    grid_data->set_name(key);
    GridData* stored = grid_data.get();
    grid_data_map_.emplace(key, grid_data.release());
    return stored;
}

void GridDataManager::clear() {
    for (auto& [name, grid_data] : grid_data_map_) delete grid_data;
    grid_data_map_.clear();
}

}  // namespace pinwheel
