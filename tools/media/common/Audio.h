#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Random.h"

namespace media {

using Samples = std::vector<float>;

// A stereo (or mono) buffer that sounds are mixed into. In a looping buffer
// whatever rings past the end is folded back onto the start, so the last
// sample runs into the first without a seam.
class Mix {
public:
    Mix(int rate, int channels, double seconds, bool looping);

    int rate() const { return rate_; }
    int channels() const { return channels_; }
    size_t frames() const { return frames_; }
    // Adds a mono sound at `seconds`, with gain and pan (−1 left … 1 right).
    void add(const Samples& mono, double seconds, float gain, float pan = 0);
    void apply_reverb(float amount, float room);  // a light room echo
    void normalize(float peak);
    // Interleaved samples.
    const Samples& samples() const { return data_; }

private:
    int rate_, channels_;
    size_t frames_;
    bool looping_;
    Samples data_;
};

// Ogg Vorbis bytes of interleaved float samples (−1 … 1).
std::string encode_ogg(const Samples& interleaved, int channels, int rate, float quality);

// Sound building blocks, all at the given rate, returning mono samples.
struct Envelope {
    double attack = 0.005, decay = 0.1, sustain = 0.7, release = 0.1;
    double at(double t, double held) const;  // level at time t of a note held for `held` seconds
};

enum class Wave { sine, triangle, square, saw, pulse25 };
double oscillator(Wave wave, double phase);  // phase in cycles

// A tone whose frequency moves from `from` to `to` (exponentially) over its length.
Samples tone(int rate, Wave wave, double from, double to, double seconds, const Envelope& envelope, double held);
Samples noise(int rate, double seconds, Random& random);

// Filters run in place.
void low_pass(Samples& s, int rate, double cutoff, double resonance = 0.707);
void high_pass(Samples& s, int rate, double cutoff, double resonance = 0.707);
void band_pass(Samples& s, int rate, double center, double q);
// Sweeping low-pass: cutoff moves from `from` to `to` over the sound.
void sweep_low_pass(Samples& s, int rate, double from, double to, double resonance = 0.9);
void shape(Samples& s, const Envelope& envelope, double held, int rate);
void gain(Samples& s, float g);
void fade_edges(Samples& s, int rate, double in_seconds, double out_seconds);
Samples& add_into(Samples& into, const Samples& from, size_t offset, float g = 1);

double note_frequency(int midi_note);

}  // namespace media
