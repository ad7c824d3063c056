/*
 * Builds the two-language messages the options screen shows while a binding is awaited, after two
 * bindings swap, and when a key is refused. Each English text is joined from fixed words and the
 * row or key names passed in. Each Japanese text puts a row's Japanese name between corner
 * brackets and joins it to fixed Shift-JIS byte runs, so the parts must stay in that encoding.
 */
#include "scenes/options/OptionsTexts.h"

namespace pinwheel {
namespace {

// Japanese corner brackets around a name: 「name」
std::string quoted(const char* japanese) { return std::string("\x81\x75") + japanese + "\x81\x76"; }

}  // namespace

// The quoted Japanese row name comes first, with the fixed text after it.
Message press_key_message(const Label& row) {
    // 「row」のキーを押してください（Escで取り消し）
    return Message{std::string("Press a key for ") + row.english + ".  Esc cancels.",
                   quoted(row.japanese) +
                       "\x82\xCC\x83\x4C\x81\x5B\x82\xF0\x89\x9F\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2"
                       "\x81\x69\x45\x73\x63\x82\xC5\x8E\xE6\x82\xE8\x8F\xC1\x82\xB5\x81\x6A"};
}

Message press_joystick_button_message(const Label& row) {
    // 「row」のボタンを押してください（Escで取り消し）
    return Message{std::string("Press a joystick button for ") + row.english + ".  Esc cancels.",
                   quoted(row.japanese) +
                       "\x82\xCC\x83\x7B\x83\x5E\x83\x93\x82\xF0\x89\x9F\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3"
                       "\x82\xA2\x81\x69\x45\x73\x63\x82\xC5\x8E\xE6\x82\xE8\x8F\xC1\x82\xB5\x81\x6A"};
}

// Unlike the key and joystick messages, the English text also names Back as a way to cancel.
Message press_pad_button_message(const Label& row) {
    // 「row」のボタンをパッドで押してください（EscかBackで取り消し）
    return Message{std::string("Press a button on the pad for ") + row.english + ".  Esc or Back cancels.",
                   quoted(row.japanese) +
                       "\x82\xCC\x83\x7B\x83\x5E\x83\x93\x82\xF0\x83\x70\x83\x62\x83\x68\x82\xC5\x89\x9F"
                       "\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81\x69\x45\x73\x63\x82\xA9\x42"
                       "\x61\x63\x6B\x82\xC5\x8E\xE6\x82\xE8\x8F\xC1\x82\xB5\x81\x6A"};
}

// Only the other row is named; the row that took the key is not.
Message swapped_message(const Label& other) {
    // 「other」と入れ替えました
    return Message{std::string("Swapped with ") + other.english + ".",
                   quoted(other.japanese) + "\x82\xC6\x93\xFC\x82\xEA\x91\xD6\x82\xA6\x82\xDC\x82\xB5\x82\xBD"};
}

// The English text leads with the key's name, while the Japanese text leaves key_name out and
// names only the row.
Message cannot_use_message(const std::string& key_name, const Label& row) {
    // このキーは「row」に使えません
    return Message{key_name + " cannot be used for " + row.english + ".",
                   "\x82\xB1\x82\xCC\x83\x4C\x81\x5B\x82\xCD" + quoted(row.japanese) +
                       "\x82\xC9\x8E\x67\x82\xA6\x82\xDC\x82\xB9\x82\xF1"};
}

// The other row is named twice in each language, and both key names are joined into the Japanese
// text as given, so they must already be text the font can draw.
Message refused_swap_message(const std::string& key_name, const Label& other, const std::string& old_key_name) {
    // このキーは「other」のキーです。「other」には old を渡せません
    return Message{key_name + " is " + other.english + "'s key, and " + other.english + " cannot take " +
                       old_key_name + " in exchange.",
                   "\x82\xB1\x82\xCC\x83\x4C\x81\x5B\x82\xCD" + quoted(other.japanese) +
                       "\x82\xCC\x83\x4C\x81\x5B\x82\xC5\x82\xB7\x81\x42" + quoted(other.japanese) +
                       "\x82\xC9\x82\xCD" + old_key_name + "\x82\xF0\x93\x6E\x82\xB9\x82\xDC\x82\xB9\x82\xF1"};
}

}  // namespace pinwheel
