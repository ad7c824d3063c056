// The draw counter behind platform::draw_statistics().

#include "platform/d3d9/internal.h"
#include "platform/draw_statistics.h"

namespace platform::d3d9 {
namespace {

// These totals grow for the life of the process; nothing here resets them. draw_statistics returns
// a copy of them.
DrawStatistics totals;

// Lists count whole triples, so 8 vertices give 2. Strips and fans count vertices minus two, so 5
// give 3. Any other mode counts no triangles.
std::uint64_t triangles_of(GLenum mode, GLsizei count) {
    switch (mode) {
        case GL_TRIANGLES: return static_cast<std::uint64_t>(count / 3);
        case GL_TRIANGLE_STRIP:
        case GL_TRIANGLE_FAN: return count >= 3 ? static_cast<std::uint64_t>(count - 2) : 0;
        default: return 0;
    }
}

}  // namespace

void count_draw(GLenum mode, GLsizei count, GLsizei instances) {
    ++totals.draws;
    // The count is multiplied by the number of instances: a 6-vertex list drawn 10 times adds 20.
    totals.triangles += triangles_of(mode, count) * static_cast<std::uint64_t>(instances);
}

}  // namespace platform::d3d9

platform::DrawStatistics platform::draw_statistics() { return d3d9::totals; }
