#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace front_end_test {

// A game folder for runs through the front-end screens: the game's media,
// but plain-coloured front-end pictures whose parts each have a colour of
// their own (so a screenshot shows which part landed where), and whatever
// stages and stories the test adds.
class FrontEndFolder {
public:
    FrontEndFolder();

    const test_support::TempFolder& folder() const { return folder_; }
    // A stage whose goal is six units straight ahead of the player.
    static constexpr const char* stage_with_goal_ahead = "player 500 0 500\ngoal 500 0 506\n";

    // A stage file (with its own preview picture when `preview` is true).
    void add_stage(const std::string& directory, const std::string& name, bool preview = true) const;
    void write(const std::string& name, const std::string& content) const { folder_.write(name, content); }

    // The colours the fixture pictures are painted in (0xRRGGBB).
    static constexpr std::uint32_t first_logo = 0xFF0000;
    static constexpr std::uint32_t second_logo = 0x00FF00;
    static constexpr std::uint32_t white_square = 0xFFFFFF;
    static constexpr std::uint32_t waiting_image = 0xFF00FF;
    static constexpr std::uint32_t pointer = 0xFFFF00;
    static constexpr std::uint32_t arrow = 0x0000FF;
    static constexpr std::uint32_t arrow_hover = 0x00FFFF;
    static constexpr std::uint32_t preview = 0x808000;
    static constexpr std::uint32_t default_preview = 0x008080;
    static constexpr std::uint32_t noise = 0x404040;

private:
    test_support::TempFolder folder_;
};

// Leaving the title for the stage select: one press skips the intro, the
// next one leaves (and the button is up for a frame before the next press can count).
constexpr const char* leave_title =
    "click left\n"
    "frames 1\n"
    "click left\n"
    "until scene stage_select 5\n"
    "frames 1\n";

// Writes a PNG of `width` × `height` in one colour with `mark` (a square of
// a quarter of the width) in its top-left corner, so mirroring shows.
void write_marked_png(const std::string& path, int width, int height, std::uint32_t color, std::uint32_t mark);

// The colour of a pixel of a screenshot (0xRRGGBB).
std::uint32_t pixel(const std::string& png_path, int x, int y);
// The pixels of the outermost `depth` rows and columns of a screenshot.
std::vector<std::uint32_t> edge_pixels(const std::string& png_path, int depth);
// Whether some pixel of the area (right and bottom outside) has the colour exactly.
bool area_has_color(const std::string& png_path, int left, int top, int right, int bottom, std::uint32_t color);

}  // namespace front_end_test
