#pragma once

// How loud a master volume sounds. The volume is linear in decibels (1 is
// full, 0.5 is 50 dB down, 0 silent); loudness is the share of full
// loudness a listener hears, which halves with every 10 dB down. Equal steps
// of loudness are heard as equal steps, so a volume slider moves in them.

namespace pinwheel {

// 0 for silence, 1 at full volume.
float loudness_of_volume(float volume);
// The volume that sounds that loud; 0 for loudness too faint to be heard.
float volume_of_loudness(float loudness);

}  // namespace pinwheel
