#pragma once

#include <cstdint>
#include <string>

#include "support/TestSupport.h"

// A small stand-in for the game's media: plain coloured models, a two-tone
// sky, an item picture with one flat colour a region, short silent sounds and
// a few city pieces, so the game-play scene runs and its pictures can be read.
namespace stage_media {

// Colours as 0xAARRGGBB, as pictures are compared.
constexpr std::uint32_t sky_upper = 0xFF2040C0;   // upper half of the sky's sides, and its top
constexpr std::uint32_t sky_lower = 0xFFE0E0FF;   // lower half of the sides, and its bottom
constexpr std::uint32_t ground = 0xFF30A030;
constexpr std::uint32_t block = 0xFFE02020;       // the city piece "block"
constexpr std::uint32_t rocket_icon = 0xFFFF00FF;
constexpr std::uint32_t crosshair = 0xFFFFFF00;

// Writes media/ (with the game's effect file and font), save/ and log/.
// The "fin" jingle lasts ten seconds; every other sound a tenth of one.
void write(const test_support::TempFolder& folder);

// Red, green, blue of a colour, 0 … 255.
int red(std::uint32_t color);
int green(std::uint32_t color);
int blue(std::uint32_t color);
// True when every channel is within `tolerance` of the other colour's.
bool near(std::uint32_t a, std::uint32_t b, int tolerance = 24);

}  // namespace stage_media
