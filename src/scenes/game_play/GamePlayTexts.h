#pragma once

// The words over a stage, in both languages (see Labels.h): the replay's
// and the clear's, and those of the race against the ghost.

#include "scenes/shared/Labels.h"

namespace pinwheel::text {

inline constexpr Label replay{"REPLAY", "\x83\x8A\x83\x76\x83\x8C\x83\x43"};  // リプレイ
inline constexpr Label time{"TIME", "\x83\x5E\x83\x43\x83\x80"};               // タイム
inline constexpr Label new_best{
    "NEW BEST!", "\x8E\xA9\x8C\xC8\x83\x78\x83\x58\x83\x67\x8D\x58\x90\x56\x81\x49"};  // 自己ベスト更新！
inline constexpr Label best{"BEST", "\x83\x78\x83\x58\x83\x67"};  // ベスト
inline constexpr Label ahead{"AHEAD", "\x90\xE6\x8D\x73"};        // 先行
inline constexpr Label behind{"BEHIND", "\x92\x78\x82\xEA"};      // 遅れ
inline constexpr Label even{"EVEN", "\x8C\xDD\x8A\x70"};          // 互角

}  // namespace pinwheel::text
