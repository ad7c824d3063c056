/*
 * Turns a virtual-key code into the label the options screen shows. It tries letter and digit
 * codes first, then the numeric pad, the function keys, a table of named keys, and last a hex
 * fallback.
 */
#include "input/KeyNames.h"

#include <cstdio>

#include "platform/win32.h"

namespace pinwheel {
namespace {

struct NamedKey {
    int code;
    const char* name;
};

// key_name searches this table in order, so a code listed twice takes its first name. Codes caught
// by key_name's ranges never reach the table.
constexpr NamedKey named_keys[] = {
    {VK_LBUTTON, "Mouse L"},  {VK_RBUTTON, "Mouse R"},   {VK_MBUTTON, "Mouse M"},     {VK_XBUTTON1, "Mouse X1"},
    {VK_XBUTTON2, "Mouse X2"},       {VK_BACK, "Backspace"},    {VK_TAB, "Tab"},             {VK_RETURN, "Enter"},
    {VK_SHIFT, "Shift"},      {VK_CONTROL, "Ctrl"},      {VK_MENU, "Alt"},            {VK_PAUSE, "Pause"},
    {VK_CAPITAL, "Caps Lock"}, {VK_ESCAPE, "Esc"},       {VK_SPACE, "Space"},         {VK_PRIOR, "Page Up"},
    {VK_NEXT, "Page Down"},   {VK_END, "End"},           {VK_HOME, "Home"},           {VK_LEFT, "Left"},
    {VK_UP, "Up"},            {VK_RIGHT, "Right"},       {VK_DOWN, "Down"},           {VK_INSERT, "Insert"},
    {VK_DELETE, "Delete"},    {VK_MULTIPLY, "Num *"},    {VK_ADD, "Num +"},           {VK_SEPARATOR, "Num ,"},     {VK_SUBTRACT, "Num -"},
    {VK_DECIMAL, "Num ."},    {VK_DIVIDE, "Num /"},      {VK_NUMLOCK, "Num Lock"},    {VK_SCROLL, "Scroll Lock"},
    {VK_LSHIFT, "L Shift"},   {VK_RSHIFT, "R Shift"},    {VK_LCONTROL, "L Ctrl"},     {VK_RCONTROL, "R Ctrl"},
    {VK_LMENU, "L Alt"},      {VK_RMENU, "R Alt"},       {VK_OEM_1, ";"},             {VK_OEM_PLUS, "="},
    {VK_OEM_COMMA, ","},      {VK_OEM_MINUS, "-"},       {VK_OEM_PERIOD, "."},        {VK_OEM_2, "/"},
    {VK_OEM_3, "`"},          {VK_OEM_4, "["},           {VK_OEM_5, "\\"},            {VK_OEM_6, "]"},
    {VK_OEM_7, "'"},
};

}  // namespace

std::string key_name(int virtual_key) {
    // These codes equal the ASCII of the character on the key, so the code itself is the label;
    // for example, 0x41 gives "A".
    if ((virtual_key >= 'A' && virtual_key <= 'Z') || (virtual_key >= '0' && virtual_key <= '9')) {
        return std::string(1, static_cast<char>(virtual_key));
    }
    if (virtual_key >= VK_NUMPAD0 && virtual_key <= VK_NUMPAD0 + 9) {
        return "Num " + std::to_string(virtual_key - VK_NUMPAD0);
    }
    // The F keys have consecutive codes, so VK_F1 + 4 gives "F5".
    if (virtual_key >= VK_F1 && virtual_key <= VK_F24) return "F" + std::to_string(virtual_key - VK_F1 + 1);
    for (const NamedKey& key : named_keys) {
        if (key.code == virtual_key) return key.name;
    }
    char text[16];
    // Writes two hex digits of the low byte; for example, 0xC1 gives "Key C1", and the 16-byte
    // buffer holds any such text.
    std::snprintf(text, sizeof text, "Key %02X", virtual_key & 0xFF);
    return text;
}

}  // namespace pinwheel
