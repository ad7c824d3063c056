// The pointer over a window that shows the back buffer scaled (a full-screen
// window on a display of another size): the game reads it in the back
// buffer's coordinates, as it would after a change of the display mode.

#include <gtest/gtest.h>

#include "platform/sdl/host.h"

namespace {

using platform::sdl::client_to_window;
using platform::sdl::ShownPicture;
using platform::sdl::window_to_client;

TEST(ShownPicture, ThePointerIsReadInTheBackBuffersCoordinates) {
    struct Case {
        const char* name;
        ShownPicture picture;
        POINT in_window;
        POINT in_client;
    };
    // 640 × 480 on a 1920 × 1080 display: 1440 × 1080, 240 pixels of black each side.
    const ShownPicture letterboxed{640, 480, 240, 0, 1440, 1080};
    const Case cases[] = {
        {"the picture's corner", letterboxed, {240, 0}, {0, 0}},
        {"its middle", letterboxed, {960, 540}, {320, 240}},
        {"its last pixel", letterboxed, {1679, 1079}, {639, 479}},
        {"left of it, in the black", letterboxed, {0, 0}, {-107, 0}},
        {"right of it", letterboxed, {1919, 540}, {746, 240}},
        {"shown as it is", ShownPicture{}, {17, 23}, {17, 23}},
        {"shown at its own size", ShownPicture{800, 600, 0, 0, 800, 600}, {799, 0}, {799, 0}},
    };
    for (const Case& c : cases) {
        const POINT client = window_to_client(c.picture, c.in_window);
        EXPECT_EQ(client.x, c.in_client.x) << c.name;
        EXPECT_EQ(client.y, c.in_client.y) << c.name;
    }
}

// The harness and the game's own pointer moves go from client to window and
// back: every point of the back buffer must come back to itself.
TEST(ShownPicture, AClientPointComesBackToItself) {
    const ShownPicture pictures[] = {{640, 480, 240, 0, 1440, 1080}, {1024, 768, 0, 28, 1280, 960},
                                     {800, 600, 0, 0, 800, 600}};
    for (const ShownPicture& picture : pictures) {
        for (POINT point : {POINT{0, 0}, POINT{1, 1}, POINT{319, 241}, POINT{picture.width - 1, picture.height - 1},
                            POINT{-5, -7}, POINT{picture.width + 3, 2}}) {
            const POINT back = window_to_client(picture, client_to_window(picture, point));
            EXPECT_EQ(back.x, point.x) << picture.width << ": " << point.x << "," << point.y;
            EXPECT_EQ(back.y, point.y) << picture.width << ": " << point.x << "," << point.y;
        }
    }
}

}  // namespace
