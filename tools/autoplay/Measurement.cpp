#include "Measurement.h"

#include <sys/resource.h>

#include <cstdio>
#include <ctime>

namespace autoplay {
namespace {

double seconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double peak_memory_megabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

}  // namespace

Measurement::Measurement()
    : wall_start_(seconds(CLOCK_MONOTONIC)), cpu_start_(seconds(CLOCK_PROCESS_CPUTIME_ID)),
      main_cpu_start_(seconds(CLOCK_THREAD_CPUTIME_ID)), drawn_start_(platform::draw_statistics()) {}

std::string Measurement::report(int frames) const {
    const double wall = seconds(CLOCK_MONOTONIC) - wall_start_;
    const double cpu = seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu_start_;
    const double main_cpu = seconds(CLOCK_THREAD_CPUTIME_ID) - main_cpu_start_;
    const platform::DrawStatistics drawn = platform::draw_statistics();
    const double per_frame = frames > 0 ? 1.0 / frames : 0.0;
    char line[256];
    std::snprintf(line, sizeof line,
                  "measure: %d frames; a frame: wall %.3f ms, cpu %.3f ms (main thread %.3f ms), draws %.1f, "
                  "triangles %.0f; peak memory %.1f MB",
                  frames, wall * 1000.0 * per_frame, cpu * 1000.0 * per_frame, main_cpu * 1000.0 * per_frame,
                  static_cast<double>(drawn.draws - drawn_start_.draws) * per_frame,
                  static_cast<double>(drawn.triangles - drawn_start_.triangles) * per_frame, peak_memory_megabytes());
    return line;
}

}  // namespace autoplay
