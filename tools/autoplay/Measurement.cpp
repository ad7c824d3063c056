/*
 * Measures a run of frames. Construction notes the monotonic wall clock, the process and
 * main-thread CPU clocks and the draw counters. frame_ended is called once after each frame and
 * records that frame's wall time, its CPU time and the scale it was drawn at. The three per-frame
 * vectors always grow together. report averages the totals over the frame count and ranks the
 * frame wall times; write_frames writes one row per frame.
 */
#include "Measurement.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace autoplay {
namespace {

double seconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    // The result of clock_gettime is not checked; the zeroed timespec stays zero if it fails.
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double peak_memory_megabytes() {
    rusage usage{};
    // The peak is over the whole process so far, not only the measured frames.
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// The smallest of `sorted` (ascending) that `percent` of them do not exceed
// (the nearest rank); 0 for none.
double percentile(const std::vector<double>& sorted, double percent) {
    if (sorted.empty()) return 0.0;
    // Nearest rank: for 10 times, 95 gives ceil(9.5) = 10, the largest, and 50 gives 5, the fifth.
    // The clamp makes 0 percent give the smallest.
    const auto rank = static_cast<size_t>(std::ceil(percent / 100.0 * static_cast<double>(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

Measurement::Measurement(int scale_percent)
    : wall_start_(seconds(CLOCK_MONOTONIC)), frame_start_(wall_start_), cpu_start_(seconds(CLOCK_PROCESS_CPUTIME_ID)),
      main_cpu_start_(seconds(CLOCK_THREAD_CPUTIME_ID)), drawn_start_(platform::draw_statistics()),
      frame_cpu_start_(cpu_start_), scale_percent_(scale_percent) {}

void Measurement::frame_ended(int scale_percent) {
    const double now = seconds(CLOCK_MONOTONIC);
    frame_times_.push_back(now - frame_start_);
    frame_start_ = now;
    const double cpu_now = seconds(CLOCK_PROCESS_CPUTIME_ID);
    frame_cpu_times_.push_back(cpu_now - frame_cpu_start_);
    frame_cpu_start_ = cpu_now;
    // The stored scale is the one the ended frame was drawn at; the scale passed in applies to the
    // frame about to start.
    frame_scales_.push_back(scale_percent_);
    scale_percent_ = scale_percent;
}

bool Measurement::write_frames(const std::string& path) const {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return false;
    std::fprintf(file, "frame wall_ms cpu_ms scale\n");
    for (size_t i = 0; i < frame_times_.size(); ++i) {
        // Rows are numbered from 1 and times are in milliseconds.
        std::fprintf(file, "%zu %.3f %.3f %d\n", i + 1, frame_times_[i] * 1000.0, frame_cpu_times_[i] * 1000.0,
                     frame_scales_[i]);
    }
    // Write errors that happen during the final flush show up in fclose's result.
    return std::fclose(file) == 0;
}

std::string Measurement::report(int frames) const {
    // The measured frames end where the last of them ended, if any did.
    const double wall = (frame_times_.empty() ? seconds(CLOCK_MONOTONIC) : frame_start_) - wall_start_;
    // CPU time runs up to now, so unlike wall it includes the time since the last frame ended.
    const double cpu = seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu_start_;
    const double main_cpu = seconds(CLOCK_THREAD_CPUTIME_ID) - main_cpu_start_;
    const platform::DrawStatistics drawn = platform::draw_statistics();
    // With 0 frames every average comes out as 0 instead of dividing by zero.
    const double per_frame = frames > 0 ? 1.0 / frames : 0.0;
    std::vector<double> sorted = frame_times_;
    std::sort(sorted.begin(), sorted.end());
    char line[384];
    // snprintf cuts the line off to fit the buffer if it would be longer.
    std::snprintf(line, sizeof line,
                  "measure: %d frames; a frame: wall %.3f ms, cpu %.3f ms (main thread %.3f ms), draws %.1f, "
                  "triangles %.0f; peak memory %.1f MB; frame time p50 %.3f ms, p95 %.3f ms, p99 %.3f ms, max %.3f ms",
                  frames, wall * 1000.0 * per_frame, cpu * 1000.0 * per_frame, main_cpu * 1000.0 * per_frame,
                  static_cast<double>(drawn.draws - drawn_start_.draws) * per_frame,
                  static_cast<double>(drawn.triangles - drawn_start_.triangles) * per_frame, peak_memory_megabytes(),
                  percentile(sorted, 50) * 1000.0, percentile(sorted, 95) * 1000.0, percentile(sorted, 99) * 1000.0,
                  sorted.empty() ? 0.0 : sorted.back() * 1000.0);
    return line;
}

}  // namespace autoplay
