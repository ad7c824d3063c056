// Makes the game's 2-D pictures: media/image/ and the stage select's fallback
// preview media/stage/default.png.
#include <iostream>

#include "Images.h"
#include "Output.h"

// Writes the game's 2-D pictures under the output root taken from the command line, loading the
// font once for the title sheet and the default stage preview. Each file is written in turn, the
// noise background as JPEG at quality 90 and the others as PNG, with story backgrounds numbered 1
// to 3. Any exception stops the run, is reported on standard error and exits with status 1.
int main(int argc, char** argv) {
    try {
        const std::filesystem::path root = media::output_root(argc, argv);
        const media::Font font(media::font_file());
        media::write_output(root / "image" / "item.png", media::item_sheet().png());
        media::write_output(root / "image" / "title.png", media::title_sheet(font).png());
        media::write_output(root / "image" / "title-bg.png", media::title_background().png());
        media::write_output(root / "image" / "replay-button.png", media::replay_button().png());
        media::write_output(root / "image" / "noise.jpg", media::noise_background().jpeg(90));
        for (int look = 1; look <= 3; ++look)
            media::write_output(root / "image" / ("story-" + std::to_string(look) + ".png"),
                                media::story_background(look).png());
        media::write_output(root / "stage" / "default.png", media::default_preview(font).png());
    } catch (const std::exception& e) {
        std::cerr << "media-images: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
