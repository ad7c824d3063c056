#pragma once

// The one form of a decimal number the game's text files use: an optional
// sign, digits with an optional point and fraction (at least one digit in
// all), then an optional exponent with digits. Words a converter would also
// take ("nan", "inf", "infinity", hexadecimal) are not numbers here.

#include <string_view>

namespace platform {

bool is_decimal_number(std::string_view text);

}  // namespace platform
