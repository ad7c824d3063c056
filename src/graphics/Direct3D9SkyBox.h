#pragma once

// The sky around a stage: the shared model "media/model/sky-box.x" dressed
// with the face pictures of one sky, "media/model/NAME-FACE.EXTENSION".

#include <string>

#include "graphics/Direct3D9Mesh.h"

class Direct3D9SkyBox : public Direct3D9Mesh {
public:
    Direct3D9SkyBox(Direct3D9* direct_3d, const char* name, const char* extension);

    std::string get_texture_file_path(const char* texture_name) override;
    void render();

private:
    std::string name_;
    std::string extension_;
};
