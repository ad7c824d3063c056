#pragma once

// What a stage may name, as the editor offers it in its palette and lists:
// the pieces of media/object/, the skies and the music of media/, the lenses.

#include <string>
#include <vector>

namespace pinwheel {

// Every piece file of "media/object/", by name in byte order.
std::vector<std::string> piece_names();
// Every sky whose six faces are in "media/model/" as NAME-front.EXT and so
// on, as "NAME EXT"; "none" (the default sky) first.
std::vector<std::string> sky_choices();
// Every "media/music/*.ogg", by name without the extension.
std::vector<std::string> music_names();
// "", "fish-eye" and "crazy": no lens and the two the game knows.
std::vector<std::string> lens_names();

}  // namespace pinwheel
