#include "stage_editing/CursorRay.h"

#include <cmath>

namespace pinwheel {

std::optional<CursorCell> cursor_cell(const float eye[3], const float direction[3], float reach,
                                      const std::function<int(int x, int z)>& height_at, int field_size) {
    const float length = std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] +
                                   direction[2] * direction[2]);
    if (!(length > 0.0f)) return std::nullopt;
    // Steps of a tenth of a cell: no column is stepped over.
    constexpr float step = 0.1f;
    const float dx = direction[0] / length * step, dy = direction[1] / length * step, dz = direction[2] / length * step;
    float x = eye[0], y = eye[1], z = eye[2];
    for (float travelled = 0.0f; travelled < reach; travelled += step, x += dx, y += dy, z += dz) {
        if (x < 0.0f || z < 0.0f || x >= static_cast<float>(field_size) || z >= static_cast<float>(field_size)) {
            // Outside the field the line may still come onto it.
            if (y < 0.0f) return std::nullopt;
            continue;
        }
        const int cx = static_cast<int>(x), cz = static_cast<int>(z);
        const int height = height_at(cx, cz);
        if (y <= static_cast<float>(height)) return CursorCell{cx, cz, height};
    }
    return std::nullopt;
}

}  // namespace pinwheel
