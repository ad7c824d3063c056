/*
 * Turns chords and motifs into timed notes. Chord lists its tones within a pitch range.
 * MelodyWriter turns a random two-bar rhythm and step contour into notes fitted to chords and
 * scale. Song mixes instrument sounds placed by beat. Each part writer puts bar k at beat
 * (first_bar + k) * 4 and goes through Song::note, chord or play. MelodyWriter::phrase reads the
 * rhythm and steps that new_motif sets, so new_motif must come first; last_pitch_ carries the tune
 * from one phrase into the next.
 */
#include "Composer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace media {

// Each interval is tried in octaves -5 to +5 and only pitches in range are kept; sorting merges
// octaves, e.g. major(48).tones(60, 72) gives 60, 64, 67, 72.
std::vector<int> Chord::tones(int low, int high) const {
    std::vector<int> out;
    for (int octave = -5; octave <= 5; ++octave)
        for (int interval : intervals) {
            const int pitch = root + interval + 12 * octave;
            if (pitch >= low && pitch <= high) out.push_back(pitch);
        }
    std::sort(out.begin(), out.end());
    return out;
}
Chord major(int root) { return {root, {0, 4, 7}}; }
Chord minor(int root) { return {root, {0, 3, 7}}; }
Chord seventh(int root) { return {root, {0, 4, 7, 10}}; }

namespace {
// Stock two-bar rhythms (start beat, length), by style: 0 flowing, 1 bouncy, 2 calm.
const std::vector<std::vector<std::pair<double, double>>> rhythms = {
    {{0, 1}, {1, 0.5}, {1.5, 0.5}, {2, 1}, {3, 1}, {4, 1.5}, {5.5, 0.5}, {6, 2}},
    {{0, 0.5}, {0.5, 0.5}, {1, 1}, {2, 0.5}, {2.5, 0.5}, {3, 1}, {4, 2}, {6, 1}, {7, 1}},
    {{0, 1.5}, {1.5, 0.5}, {2, 0.5}, {2.5, 0.5}, {3, 1}, {4, 1}, {5, 1}, {6, 1.5}, {7.5, 0.5}},
    {{0, 0.75}, {0.75, 0.75}, {1.5, 0.5}, {2, 2}, {4, 0.5}, {4.5, 0.5}, {5, 0.5}, {5.5, 0.5}, {6, 2}},
    {{0, 2}, {2, 1}, {3, 1}, {4, 3}, {7, 1}},
    {{0, 1}, {1, 1}, {2, 1.5}, {3.5, 0.5}, {4, 2}, {6, 2}},
};
}  // namespace

MelodyWriter::MelodyWriter(int key_root, bool minor_key, int low, int high, std::uint64_t seed)
    : key_root_(key_root), minor_(minor_key), low_(low), high_(high), random_(seed), last_pitch_((low + high) / 2) {}

void MelodyWriter::new_motif(int rhythm_style) {
    // Each style selects a run of stock rhythms {first, last}: style 0 uses rhythms 0–3, style 1
    // uses 1–3, style 2 uses 4–5; out-of-range styles are clamped.
    static const int pools[3][2] = {{0, 3}, {1, 3}, {4, 5}};
    const int* pool = pools[std::clamp(rhythm_style, 0, 2)];
    rhythm_ = rhythms[pool[0] + random_.below(pool[1] - pool[0] + 1)];
    steps_.clear();
    for (size_t i = 0; i < rhythm_.size(); ++i) {
        // One contour step per rhythm note, weighted toward small moves: ±1 appears twice, while
        // 0, ±2 and ±3 appear once each.
        static const int choices[] = {-2, -1, -1, 1, 1, 2, 0, 3, -3};
        steps_.push_back(choices[random_.below(9)]);
    }
}

// Finds the key note at or below pitch, adds every scale degree over three octaves and keeps the
// closest; e.g. key 67 in major with pitch 68 gives 67 and 69 at equal distance, and the lower one
// wins.
int MelodyWriter::fit_scale(int pitch) const {
    static const int major_scale[7] = {0, 2, 4, 5, 7, 9, 11};
    static const int minor_scale[7] = {0, 2, 3, 5, 7, 8, 10};
    const int* scale = minor_ ? minor_scale : major_scale;
    std::vector<int> candidates;
    for (int octave = -1; octave <= 1; ++octave)
        for (int k = 0; k < 7; ++k) candidates.push_back(pitch - ((pitch - key_root_) % 12 + 12) % 12 + scale[k] + 12 * octave);
    return nearest(candidates, pitch);
}

// Ties keep the earlier candidate because the comparison is strict; an empty list is not handled.
int MelodyWriter::nearest(const std::vector<int>& candidates, int pitch) const {
    int best = candidates.front();
    for (int c : candidates)
        if (std::abs(c - pitch) < std::abs(best - pitch)) best = c;
    return best;
}

std::vector<Note> MelodyWriter::phrase(double beat, const Chord& first, const Chord& second, bool ending) {
    std::vector<Note> notes;
    // Starts from where the last phrase ended, or from the middle of the range for a new writer
    // (67–83 starts at 75).
    int pitch = last_pitch_;
    for (size_t i = 0; i < rhythm_.size(); ++i) {
        const double at = rhythm_[i].first;
        const Chord& chord = at < 4 ? first : second;
        // A contour step is about a whole tone; the pitch is then fitted to
        // the chord (strong beats) or the scale.
        int target = pitch + steps_[i] * 2;
        // Folds targets back inward near either edge, so a contour that keeps climbing turns
        // around instead of leaving [low, high].
        if (target > high_ - 2) target -= 5;
        if (target < low_ + 2) target += 5;
        // Beats 0, 2, 4 and 6 of the two bars count as strong and land on chord tones; every other
        // note only snaps to the scale.
        const bool strong = std::fmod(at, 2.0) == 0.0;
        const int previous = pitch;
        pitch = strong ? nearest(chord.tones(low_, high_), target) : fit_scale(target);
        // A step that snapped back onto the same note moves on instead, so
        // the tune keeps walking where its contour says it should.
        if (pitch == previous && steps_[i] != 0) {
            const int direction = steps_[i] > 0 ? 1 : -1;
            const int moved = strong ? nearest(chord.tones(low_, high_), previous + 4 * direction)
                                     : fit_scale(previous + 2 * direction);
            if (moved >= low_ && moved <= high_) pitch = moved;
        }
        double length = rhythm_[i].second;
        if (ending && i + 1 == rhythm_.size()) {
            std::vector<int> home;
            for (int p = low_; p <= high_; ++p)
                if ((p - key_root_) % 12 == 0) home.push_back(p);
            pitch = nearest(home, pitch);
            // The closing note is stretched to the end of the second bar, e.g. a note at beat 6
            // lasts 2 beats.
            length = 8 - at;
        }
        // Each note sounds for 92% of its slot, which leaves a small gap before the next note.
        notes.push_back({beat + at, length * 0.92, pitch});
    }
    last_pitch_ = pitch;
    return notes;
}

Song::Song(double bpm, double seconds, bool looping, int channels)
    : bpm_(bpm), lead_in_(looping ? 0.05 : 0.0), mix_(music_rate, channels, seconds, looping), random_(static_cast<std::uint64_t>(bpm * 1000)) {}

void Song::note(Samples (*instrument)(int, int, double), int pitch, double beat, double beats, float gain, float pan) {
    play(instrument(music_rate, pitch, seconds_at(beats)), beat, gain, pan);
}

void Song::melody(Samples (*instrument)(int, int, double), const std::vector<Note>& notes, float gain, float pan) {
    for (const Note& n : notes) note(instrument, n.pitch, n.beat, n.length, gain, pan);
}

void Song::chord(Samples (*instrument)(int, int, double), const Chord& c, int low, int high, double beat, double beats,
                 float g) {
    const std::vector<int> tones = c.tones(low, high);
    // Gain is split by the square root of the tone count, e.g. four tones each play at g / 2. The
    // lowest tone sits in the centre and the others alternate right and left by 0.3.
    for (size_t k = 0; k < tones.size(); ++k)
        note(instrument, tones[k], beat, beats, g / std::sqrt(static_cast<float>(tones.size())),
             (k % 2 ? 0.3f : -0.3f) * (k > 0));
}

void bass_line(Song& song, const std::vector<Chord>& chords, int first_bar, int style, float gain) {
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        const double b = (first_bar + static_cast<int>(bar)) * 4.0;
        // Any chord root is moved into MIDI 36–47, e.g. D at 50 becomes 38, so every bass line
        // sits in one octave.
        const int root = chords[bar].root % 12 + 36;
        const int fifth = root + 7;
        if (style == 0) {  // roots and fifths
            song.note(instrument::bass, root, b, 1.5, gain);
            song.note(instrument::bass, root, b + 1.5, 0.5, gain * 0.8f);
            song.note(instrument::bass, fifth, b + 2, 1.5, gain);
            song.note(instrument::bass, root + 12, b + 3.5, 0.5, gain * 0.8f);
        } else if (style == 1) {  // driving eighths
            // On every fourth eighth the note jumps up an octave, and offbeat eighths play at
            // three quarters of the gain.
            for (int k = 0; k < 8; ++k) song.note(instrument::bass, k % 4 == 3 ? root + 12 : root, b + k * 0.5, 0.45, gain * (k % 2 ? 0.75f : 1.0f));
        } else if (style == 2) {  // syncopated funk
            const double hits[6][2] = {{0, 0.75}, {0.75, 0.25}, {1.5, 0.5}, {2.5, 0.5}, {3, 0.25}, {3.5, 0.5}};
            const int pitches[6] = {root, root + 12, root, fifth, root + 10, root + 12};
            for (int k = 0; k < 6; ++k) song.note(instrument::bass, pitches[k], b + hits[k][0], hits[k][1], gain);
        } else {  // long notes
            song.note(instrument::bass, root, b, 3.8, gain);
        }
    }
}

void drums(Song& song, int first_bar, int bars, int style, float gain) {
    Random& r = song.random();
    // The kick is built once and reused, while snares, claps and hats are built anew for each hit
    // from the song's random source.
    const Samples kick = instrument::kick(music_rate);
    for (int bar = 0; bar < bars; ++bar) {
        const double b = (first_bar + bar) * 4.0;
        // The fourth bar of every group counts from first_bar, so the fills fall on bars 3, 7, 11
        // and so on of this part.
        const bool fill = bar % 4 == 3;
        if (style == 0) {  // pop: kick 1 and 3 with a push, snare 2 and 4, eighth hats
            song.play(kick, b, gain);
            song.play(kick, b + 2, gain);
            song.play(kick, b + 2.5, gain * 0.6f);
        } else if (style == 1) {  // four on the floor
            for (int k = 0; k < 4; ++k) song.play(kick, b + k, gain);
        } else if (style == 2) {  // half-time funk
            song.play(kick, b, gain);
            song.play(kick, b + 0.75, gain * 0.6f);
            song.play(kick, b + 2.5, gain * 0.8f);
        } else {  // soft: kick on 1, rim on 3, shaker
            song.play(kick, b, gain * 0.6f);
        }
        if (style <= 1) {
            song.play(instrument::snare(music_rate, r), b + 1, gain * 0.55f, 0.1f);
            song.play(instrument::clap(music_rate, r), b + 3, gain * 0.4f, -0.1f);
            song.play(instrument::snare(music_rate, r), b + 3, gain * 0.45f, 0.1f);
        } else if (style == 2) {
            song.play(instrument::snare(music_rate, r), b + 2, gain * 0.6f, 0.1f);
            song.play(instrument::snare(music_rate, r), b + 3.75, gain * 0.2f, 0.1f);
        } else {
            song.play(instrument::snare(music_rate, r), b + 2, gain * 0.2f, 0.2f);
        }
        for (int k = 0; k < 8; ++k) {
            const bool open = style == 1 && k % 2 == 1;
            // Offbeat hats are louder (0.22 against 0.14). Style 1 opens them, and the soft style
            // plays all hats at 60%.
            song.play(instrument::hat(music_rate, r, open), b + k * 0.5, gain * (k % 2 ? 0.22f : 0.14f) * (style == 3 ? 0.6f : 1.0f),
                      0.35f);
        }
        if (fill && style != 3)
            for (int k = 0; k < 4; ++k) song.play(instrument::snare(music_rate, r), b + 3 + k * 0.25, gain * (0.2f + 0.1f * k), -0.1f);
    }
}

void arpeggio(Song& song, const std::vector<Chord>& chords, int first_bar, Samples (*instrument)(int, int, double), int low,
              double step, float gain, float pan) {
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        const std::vector<int> tones = chords[bar].tones(low, low + 19);
        // With step 0.5 there are 8 notes a bar, and each note lasts one step.
        const int count = static_cast<int>(4 / step);
        for (int k = 0; k < count; ++k) {
            // Walks up and back down the tones with period 2n − 2. For four tones, k = 0…7 plays
            // 0, 1, 2, 3, 2, 1, 0, 1.
            const int index = k % (2 * static_cast<int>(tones.size()) - 2);
            const int t = index < static_cast<int>(tones.size()) ? index : 2 * static_cast<int>(tones.size()) - 2 - index;
            song.note(instrument, tones[t], (first_bar + static_cast<int>(bar)) * 4.0 + k * step, step, gain,
                      pan * (k % 2 ? 1.0f : -1.0f));
        }
    }
}

void comping(Song& song, const std::vector<Chord>& chords, int first_bar, Samples (*instrument)(int, int, double), int low,
             int high, float gain) {
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        const double b = (first_bar + static_cast<int>(bar)) * 4.0;
        // Short offbeat stabs on the "and" of each beat.
        for (double off : {0.5, 1.5, 2.5, 3.5}) song.chord(instrument, chords[bar], low, high, b + off, 0.35, gain);
    }
}

void pads(Song& song, const std::vector<Chord>& chords, int first_bar, int low, int high, float gain) {
    for (size_t bar = 0; bar < chords.size(); ++bar)
        song.chord(instrument::pad, chords[bar], low, high, (first_bar + static_cast<int>(bar)) * 4.0, 3.9, gain);
}

}  // namespace media
