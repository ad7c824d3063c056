#pragma once

// Texts the screens show in both languages: English, and Japanese as
// Shift-JIS bytes (the game's font reads that code page; the Japanese is in
// the comment beside each, since the source files are UTF-8).

#include <string>

#include "base/Message.h"

namespace pinwheel {

struct Label {
    const char* english;
    const char* japanese;
};

inline Message to_message(const Label& label) { return Message{label.english, label.japanese}; }

namespace text {

// The corner buttons' labels.
inline constexpr Label options{"Options", "\x83\x49\x83\x76\x83\x56\x83\x87\x83\x93"};  // オプション
inline constexpr Label back{"Back", "\x96\xDF\x82\xE9"};  // 戻る
// The stage select's ways into the stage editor.
inline constexpr Label new_stage{"New stage", "\x90\x56\x82\xB5\x82\xA2\x83\x58\x83\x65\x81\x5B\x83\x57"};  // 新しいステージ
inline constexpr Label edit{"Edit", "\x95\xD2\x8F\x57"};  // 編集

}  // namespace text

}  // namespace pinwheel
