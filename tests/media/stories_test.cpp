// The story texts read well over their pictures: the text's colour stands out
// from every part of the picture it scrolls across, and no Japanese line
// touches the lines above and below it (the font's lines are 32 pixels apart,
// and Japanese glyphs fill nearly all of that).
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "MediaFiles.h"
#include "MediaNames.h"
#include "stages/StoryFile.h"

namespace media_test {
namespace {

std::vector<std::filesystem::path> story_files() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(media_folder() / "stage")) {
        const std::string name = entry.path().filename().string();
        for (const std::string ending : {".intro", ".outro"}) {
            if (name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
                files.push_back(entry.path());
        }
    }
    return files;
}

double linear(double channel) {
    channel /= 255.0;
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

struct Rgb {
    double r, g, b;
    double luminance() const { return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b); }
};

// The contrast ratio of two colours, 1 … 21, as the web's accessibility rules count it.
double contrast(const Rgb& a, const Rgb& b) {
    const double la = a.luminance(), lb = b.luminance();
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Large text (the story's is 32 pixels) needs 3 : 1 against what is behind it.
constexpr double least_contrast = 3.0;
constexpr int glyph = 32;

TEST(Stories, TextStandsOutFromEveryPartOfItsPicture) {
    const std::vector<std::filesystem::path> files = story_files();
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        const pinwheel::StoryFile story = pinwheel::load_story(file.string());
        ASSERT_TRUE(story.found_);
        const std::string image = story.bg_ ? *story.bg_ : "noise.jpg";
        const Picture picture = load_picture(media_folder() / "image" / image);
        ASSERT_FALSE(picture.rgba.empty()) << image;
        const int width = story.bg_ && story.background_width_ ? story.background_width_ : picture.width;
        const int height = story.bg_ && story.background_height_ ? story.background_height_ : picture.height;
        const double alpha = ((story.text_color_ >> 24) & 0xFF) / 255.0;
        const Rgb text{double((story.text_color_ >> 16) & 0xFF), double((story.text_color_ >> 8) & 0xFF),
                       double(story.text_color_ & 0xFF)};
        // Each glyph-sized patch of the part shown, as the text's pixels are blended over it.
        double worst = 21.0;
        int worst_x = 0, worst_y = 0;
        for (int top = 0; top + glyph <= std::min(height, picture.height); top += glyph / 2) {
            for (int left = 0; left + glyph <= std::min(width, picture.width); left += glyph / 2) {
                Rgb behind{0, 0, 0};
                for (int y = top; y < top + glyph; ++y) {
                    for (int x = left; x < left + glyph; ++x) {
                        const unsigned char* p = picture.at(x, y);
                        behind.r += p[0], behind.g += p[1], behind.b += p[2];
                    }
                }
                behind = {behind.r / (glyph * glyph), behind.g / (glyph * glyph), behind.b / (glyph * glyph)};
                const Rgb drawn{alpha * text.r + (1 - alpha) * behind.r, alpha * text.g + (1 - alpha) * behind.g,
                                alpha * text.b + (1 - alpha) * behind.b};
                const double ratio = contrast(drawn, behind);
                if (ratio < worst) worst = ratio, worst_x = left, worst_y = top;
            }
        }
        EXPECT_GE(worst, least_contrast) << "over " << image << " at (" << worst_x << ", " << worst_y << ")";
    }
}

TEST(Stories, JapaneseLinesHaveAnEmptyLineAboveAndBelow) {
    for (const auto& file : story_files()) {
        SCOPED_TRACE(file.filename().string());
        const pinwheel::StoryFile story = pinwheel::load_story(file.string());
        std::vector<std::string> lines;
        std::istringstream text(story.text_);
        for (std::string line; std::getline(text, line);) lines.push_back(line);
        auto japanese = [](const std::string& line) {
            for (unsigned char c : line) {
                if (c >= 0x80) return true;
            }
            return false;
        };
        auto empty = [&](size_t i) { return i >= lines.size() || lines[i].find_first_not_of(" \t\r") == std::string::npos; };
        for (size_t i = 0; i < lines.size(); ++i) {
            if (!japanese(lines[i])) continue;
            EXPECT_TRUE(i == 0 || empty(i - 1)) << "text line " << i + 1 << " touches the line above";
            EXPECT_TRUE(empty(i + 1)) << "text line " << i + 1 << " touches the line below";
        }
    }
}

}  // namespace
}  // namespace media_test
