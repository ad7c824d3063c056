#pragma once

#include "Mesh.h"

namespace media {

// A round rod from a to b (its own little cylinder with caps).
void rod(MeshBuilder& mesh, Vec3 a, Vec3 b, float radius, int material, int segments = 8);
// Runs `build` with the builder's transform preceded by `local`.
template <class F>
void with_transform(MeshBuilder& mesh, const Transform& local, F build) {
    const Transform saved = mesh.transform;
    mesh.transform = local.then(saved);
    build();
    mesh.transform = saved;
}

}  // namespace media
