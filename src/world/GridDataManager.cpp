#include "world/GridDataManager.h"

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>
#include <cctype>
#include <memory>
#include <vector>

#include "app/Exception.h"

namespace pinwheel {

namespace {

constexpr const char* object_folder = "media/object/";

// True when "media/object/" + name would name a file outside that folder: an
// absolute path, a drive letter or a ".." part, with either separator.
bool leaves_object_folder(const std::string& name) {
    if (!name.empty() && (name[0] == '/' || name[0] == '\\')) return true;
    if (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':') return true;
    std::vector<std::string> parts;
    boost::algorithm::split(parts, name, boost::algorithm::is_any_of("\\/"));
    for (const std::string& part : parts) {
        if (part == "..") return true;
    }
    return false;
}

}  // namespace

GridDataManager::GridDataManager(MeshLoader load_mesh) : load_mesh_(std::move(load_mesh)) {}

GridDataManager::~GridDataManager() { clear(); }

GridData* GridDataManager::get_grid_data(const char* name) {
    std::string key = name ? name : "";
    auto found = grid_data_map_.find(key);
    if (found != grid_data_map_.end()) return found->second;

    std::string path = object_folder + key;
    if (leaves_object_folder(key)) {
        throw common::exception<std::string>("GridData", 63, "load grid data file \"" + path + "\" failed.");
    }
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
