// The keys and mouse buttons of the real devices: a binding in the settings
// names a virtual-key code, and the stand-in must poll the SDL key or button
// behind it.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/sdl/host.h"

namespace {

using platform::sdl::sdl_button_mask_of_virtual_key;
using platform::sdl::sdl_keys_of_virtual_key;
using platform::sdl::virtual_key_from_sdl;

bool polls(int virtual_key, SDL_Keycode key) {
    const std::vector<SDL_Keycode> keys = sdl_keys_of_virtual_key(virtual_key);
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// A key's messages and its polling agree on its code. The char bindings name
// the keypad by the lower-case letters: ` a … i for 0 … 9, j * k + l , m - n . o /.
TEST(Keys, EveryKeyIsPolledUnderTheCodeItsMessagesCarry) {
    struct Case {
        SDL_Keycode key;
        int virtual_key;
    };
    const Case cases[] = {
        {SDLK_KP_0, '`'},          {SDLK_KP_1, 'a'},           {SDLK_KP_5, 'e'},
        {SDLK_KP_9, 'i'},          {SDLK_KP_MULTIPLY, 'j'},    {SDLK_KP_PLUS, 'k'},
        {SDLK_KP_COMMA, 'l'},      {SDLK_KP_MINUS, 'm'},       {SDLK_KP_PERIOD, 'n'},
        {SDLK_KP_DIVIDE, 'o'},     {SDLK_KP_ENTER, VK_RETURN}, {SDLK_RETURN, VK_RETURN},
        {SDLK_q, 'Q'},             {SDLK_7, '7'},              {SDLK_F5, VK_F1 + 4},
        {SDLK_SPACE, VK_SPACE},    {SDLK_LSHIFT, VK_LSHIFT},   {SDLK_SEMICOLON, VK_OEM_1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(virtual_key_from_sdl(c.key), c.virtual_key) << SDL_GetKeyName(c.key);
        EXPECT_TRUE(polls(c.virtual_key, c.key)) << SDL_GetKeyName(c.key);
    }
    EXPECT_TRUE(polls(VK_SHIFT, SDLK_RSHIFT));
    EXPECT_TRUE(sdl_keys_of_virtual_key(0x07).empty());  // no key has that code
}

// The int bindings "input.key.a" and "input.key.b" may name any mouse button.
TEST(Keys, MouseButtonCodesPollTheirButtons) {
    struct Case {
        int virtual_key;
        Uint32 mask;
    };
    const Case cases[] = {
        {VK_LBUTTON, SDL_BUTTON_LMASK},   {VK_RBUTTON, SDL_BUTTON_RMASK},   {VK_MBUTTON, SDL_BUTTON_MMASK},
        {VK_XBUTTON1, SDL_BUTTON_X1MASK}, {VK_XBUTTON2, SDL_BUTTON_X2MASK}, {VK_CANCEL, 0},
        {'A', 0},
    };
    for (const Case& c : cases) EXPECT_EQ(sdl_button_mask_of_virtual_key(c.virtual_key), c.mask) << c.virtual_key;
}

}  // namespace
