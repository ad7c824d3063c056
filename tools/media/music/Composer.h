#pragma once

#include <functional>
#include <vector>

#include "Audio.h"
#include "Instruments.h"

namespace media {

constexpr int music_rate = 44100;

// A chord: its root as a MIDI note and the intervals above it.
struct Chord {
    int root;
    std::vector<int> intervals;
    std::vector<int> tones(int low, int high) const;  // every chord tone in [low, high]
};
Chord major(int root);
Chord minor(int root);
Chord seventh(int root);  // dominant seventh

struct Note {
    double beat, length;
    int pitch;
};

// Melodies made the way a songwriter sketches them: a two-bar motif (a rhythm
// and a contour of scale steps) that is stated, answered over new chords,
// contrasted and brought home to the key note.
class MelodyWriter {
public:
    MelodyWriter(int key_root, bool minor_key, int low, int high, std::uint64_t seed);
    // A new motif: a rhythm picked from the stock ones and a fresh contour.
    void new_motif(int rhythm_style);
    // The motif laid over two bars starting at `beat`, fitted to the chords
    // (one chord a bar); `ending` lands the last note on the key note.
    std::vector<Note> phrase(double beat, const Chord& first, const Chord& second, bool ending);

private:
    int fit_scale(int pitch) const;
    int nearest(const std::vector<int>& candidates, int pitch) const;

    int key_root_;
    bool minor_;
    int low_, high_;
    Random random_;
    std::vector<std::pair<double, double>> rhythm_;
    std::vector<int> steps_;
    int last_pitch_;
};

// One piece of music being mixed: notes are placed by beat.
class Song {
public:
    Song(double bpm, double seconds, bool looping, int channels = 2);
    // A looping piece starts a moment before its first beat, so the seam
    // falls in the ringing of the last bar rather than on a drum hit.
    double seconds_at(double beat) const { return beat * 60.0 / bpm_ + lead_in_; }
    void play(const Samples& sound, double beat, float gain, float pan = 0) { mix_.add(sound, seconds_at(beat), gain, pan); }
    // An instrument note: instrument(rate, pitch, held seconds).
    void note(Samples (*instrument)(int, int, double), int pitch, double beat, double beats, float gain, float pan = 0);
    void melody(Samples (*instrument)(int, int, double), const std::vector<Note>& notes, float gain, float pan = 0);
    void chord(Samples (*instrument)(int, int, double), const Chord& chord, int low, int high, double beat, double beats,
               float gain);
    Mix& mix() { return mix_; }
    Random& random() { return random_; }

private:
    double bpm_;
    double lead_in_;
    Mix mix_;
    Random random_;
};

// Standard parts over a chord list (one chord a bar).
void bass_line(Song& song, const std::vector<Chord>& chords, int first_bar, int style, float gain);
void drums(Song& song, int first_bar, int bars, int style, float gain);
void arpeggio(Song& song, const std::vector<Chord>& chords, int first_bar, Samples (*instrument)(int, int, double), int low,
              double step, float gain, float pan);
void comping(Song& song, const std::vector<Chord>& chords, int first_bar, Samples (*instrument)(int, int, double), int low,
             int high, float gain);
void pads(Song& song, const std::vector<Chord>& chords, int first_bar, int low, int high, float gain);

}  // namespace media
