/*
 * Measures and formats run times and reads best times from the save data. A frame is 15 ms, and
 * times are shown as m:ss.cc. The length of the opening fade is found once by replaying the
 * brightness steps.
 */
#include "replay/RunTime.h"

#include <charconv>
#include <cstdio>

#include "graphics/approach.h"
#include "settings/Config.h"

namespace pinwheel {

namespace {
// At 15 ms a frame, 4000 frames make one minute.
constexpr int frame_milliseconds = 15;
}  // namespace

int fade_in_frames() {
    // The scene's brightness steps from 1 to its resting 0, rounded to single
    // precision as the update rounds it.
    static const int frames = [] {
        int count = 0;
        // The loop ends only when approach returns exactly 0.0f; the count is worked out once and
        // cached in the static.
        for (float brightness = 1.0f; brightness != 0.0f; ++count) {
            brightness = approach(brightness, 0.0f, brightness_settle_step);
        }
        return count;
    }();
    return frames;
}

std::string format_run_time(int frames) {
    // Negative frames show as 0:00.00, and long long keeps the milliseconds from overflowing. For
    // example, 4567 frames are 68505 ms, which shows as 1:08.50.
    const long long milliseconds = static_cast<long long>(frames < 0 ? 0 : frames) * frame_milliseconds;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", milliseconds / 60000, milliseconds / 1000 % 60,
                  milliseconds % 1000 / 10);
    return text;
}

std::string format_time_difference(int frames) {
    // The sign comes from the input and the magnitude is formatted; zero gets "+".
    return (frames < 0 ? "-" : "+") + format_run_time(frames < 0 ? -frames : frames);
}

std::string best_time_key(const std::string& record_key) { return "time." + record_key; }

std::optional<int> read_best_time(const game::Config& save_data, const std::string& record_key) {
    const auto found = save_data.entries().find(best_time_key(record_key));
    if (found == save_data.entries().end()) return std::nullopt;
    const std::string& text = found->second;
    int frames = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), frames);
    // Rejects trailing text such as "12x", and negative values.
    if (error != std::errc() || end != text.data() + text.size() || frames < 0) return std::nullopt;
    return frames;
}

}  // namespace pinwheel
