/*
 * A sky box loads the shared sky-box model and names each face texture after the sky's own name
 * and extension.
 */
#include "graphics/Direct3D9SkyBox.h"

Direct3D9SkyBox::Direct3D9SkyBox(Direct3D9* direct_3d, const char* name, const char* extension)
    : Direct3D9Mesh(direct_3d), name_(name), extension_(extension) {
    load("media/model/sky-box.x");
}

std::string Direct3D9SkyBox::get_texture_file_path(const char* texture_name) {
    // For name "dusk", extension "png" and texture "top" this gives "media/model/dusk-top.png".
    return "media/model/" + name_ + "-" + texture_name + "." + extension_;
}

void Direct3D9SkyBox::render() { render_subsets("Direct3D9SkyBox", 30, 31, 33); }
