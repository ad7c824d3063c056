#pragma once

#include "Audio.h"

namespace media {

// The instruments of the game's music and jingles. Each returns one note as
// mono samples: `seconds` is how long the note is held; the sound may ring on
// past it.
namespace instrument {
Samples kick(int rate);
Samples snare(int rate, Random& random);
Samples hat(int rate, Random& random, bool open);
Samples clap(int rate, Random& random);
Samples lead(int rate, int note, double seconds);  // a soft square with vibrato
Samples bell(int rate, int note, double seconds);                           // FM bell
Samples pad(int rate, int note, double seconds);                            // slow detuned saws
Samples bass(int rate, int note, double seconds);                           // round plucked bass
Samples pluck(int rate, int note, double seconds);                          // short bright arpeggio note
Samples brass(int rate, int note, double seconds);                          // fanfare horn
Samples piano(int rate, int note, double seconds);                          // soft electric piano
}  // namespace instrument

}  // namespace media
