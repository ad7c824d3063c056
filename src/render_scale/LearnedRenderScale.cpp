/*
 * Reads and writes the PERCENT@WIDTHxHEIGHT word. read moves one cursor through number, '@',
 * number, 'x', number, and gives nothing for trailing text, a zero size or a percent
 * RenderScaleController does not offer.
 */
#include "render_scale/LearnedRenderScale.h"

#include <cctype>

#include "render_scale/RenderScaleController.h"

namespace {

// A whole number of at most five digits at `at`, which is moved past it.
std::optional<int> read_number(const std::string& text, std::size_t& at) {
    const std::size_t begin = at;
    int value = 0;
    // Five digits cap the value at 99999, so it cannot overflow an int; in "123456@…" the sixth
    // digit is left where '@' is expected, and the read fails.
    while (at < text.size() && at - begin < 5 && std::isdigit(static_cast<unsigned char>(text[at]))) {
        value = value * 10 + (text[at++] - '0');
    }
    // Without a digit nothing is read and at stays where it was.
    if (at == begin) return std::nullopt;
    return value;
}

bool read_mark(const std::string& text, std::size_t& at, char mark) {
    if (at >= text.size() || text[at] != mark) return false;
    ++at;
    return true;
}

}  // namespace

std::optional<LearnedRenderScale> LearnedRenderScale::read(const std::string& text) {
    std::size_t at = 0;
    const auto percent = read_number(text, at);
    if (!percent || !read_mark(text, at, '@')) return std::nullopt;
    const auto width = read_number(text, at);
    if (!width || !read_mark(text, at, 'x')) return std::nullopt;
    const auto height = read_number(text, at);
    // "50@1280x720" ends exactly at the text's end; "50@1280x720 " fails here.
    if (!height || at != text.size()) return std::nullopt;
    if (!RenderScaleController::offers(*percent) || *width == 0 || *height == 0) return std::nullopt;
    return LearnedRenderScale{*percent, *width, *height};
}

std::string LearnedRenderScale::text() const {
    return std::to_string(percent) + "@" + std::to_string(width) + "x" + std::to_string(height);
}
