#pragma once

class Direct3D9Mesh;

namespace pinwheel {

class GridData;

// One placed, drawable copy of a grid data: where it stands, how it is turned,
// its colour, and two fades the renderer drives once a frame — visibility and
// the cross-fade between the near and far meshes.
class GridObject {
public:
    GridObject(int x, int y, int z, int rotation, const GridData* grid_data);
    virtual ~GridObject() = default;

    // Moves visibility_ a hundredth toward 1 (in range) or 0 (out of range).
    void update_visibility(bool visible);
    // Chooses the level of detail to draw and advances the cross-fade.
    void set_lod(int lod);

    // The mesh a level draws: its own, else the near one, else none.
    Direct3D9Mesh* get_lod_mesh(int lod) const;
    void render();
    void render_last_lod();

    int get_x() const { return x_; }
    int get_y() const { return y_; }
    int get_z() const { return z_; }
    int get_rotation() const { return rotation_; }
    const GridData* get_grid_data() const { return grid_data_; }
    int get_lod() const { return lod_; }
    int get_last_lod() const { return last_lod_; }
    float get_visibility() const { return visibility_; }
    float get_lod_blend() const { return lod_blend_; }
    float* get_color() { return color_; }
    const float* get_color() const { return color_; }

    // Both fades and the colour as they stand, to be put back after a
    // picture that must leave no trace (one drawn ahead while a stage loads).
    struct Fades {
        int lod;
        int last_lod;
        float visibility;
        float lod_blend;
        float color[4];
    };
    Fades get_fades() const;
    void set_fades(const Fades& fades);

private:
    int x_;
    int y_;
    int z_;
    int rotation_;
    const GridData* grid_data_;
    int lod_ = 1;
    int last_lod_ = 1;
    float visibility_ = 0.0f;
    float lod_blend_ = 0.0f;
    float color_[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace pinwheel
