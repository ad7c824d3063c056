#pragma once

// What the game tells the player, in both languages: English, and Japanese
// as Shift-JIS bytes (the game's font reads that code page). Either may
// hold several lines.

#include <string>

namespace pinwheel {

struct Message {
    std::string english;
    std::string japanese;
    bool empty() const { return english.empty(); }
};

}  // namespace pinwheel
