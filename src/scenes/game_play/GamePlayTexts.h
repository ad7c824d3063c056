#pragma once

// The words of the race against the ghost, in both languages (see Labels.h).

#include "scenes/shared/Labels.h"

namespace pinwheel::text {

inline constexpr Label best{"BEST", "\x83\x78\x83\x58\x83\x67"};  // ベスト
inline constexpr Label ahead{"AHEAD", "\x90\xE6\x8D\x73"};        // 先行
inline constexpr Label behind{"BEHIND", "\x92\x78\x82\xEA"};      // 遅れ
inline constexpr Label even{"EVEN", "\x8C\xDD\x8A\x70"};          // 互角

}  // namespace pinwheel::text
