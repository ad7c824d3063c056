/*
 * Walks one index through an optional sign, digits, an optional point and fraction, then an
 * optional exponent, and accepts only if the walk ends exactly at the text's end.
 */
#include "platform/number_text.h"

namespace platform {

bool is_decimal_number(std::string_view t) {
    size_t p = 0, digits = 0;
    auto digit = [&] { return p < t.size() && t[p] >= '0' && t[p] <= '9'; };
    if (p < t.size() && (t[p] == '-' || t[p] == '+')) ++p;
    for (; digit(); ++p) ++digits;
    if (p < t.size() && t[p] == '.')
        for (++p; digit(); ++p) ++digits;
    // Digits before and after the point count together, so "5." and ".5" pass, while "", "-" and
    // "." fail here.
    if (digits == 0) return false;
    if (p < t.size() && (t[p] == 'e' || t[p] == 'E')) {
        ++p;
        if (p < t.size() && (t[p] == '-' || t[p] == '+')) ++p;
        if (!digit()) return false;
        while (digit()) ++p;
    }
    return p == t.size();
}

}  // namespace platform
