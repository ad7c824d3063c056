// Makes the game's music (media/music/*.ogg) and the goal jingle
// (media/sound/fin.ogg). Each piece is written out of a chord progression,
// a composed melody and standard band parts; looping pieces are mixed in a
// loop so their end runs into their start.
#include <iostream>

#include "Composer.h"
#include "Output.h"

namespace media {
namespace {

using Progression = std::vector<Chord>;

Progression slice(const Progression& p, size_t from, size_t count) {
    return Progression(p.begin() + static_cast<long>(from), p.begin() + static_cast<long>(from + count));
}

// A 16-bar melody in the form A A' B A | A A' C ending, over `chords`.
std::vector<Note> song_melody(const Progression& chords, int first_bar, int key, bool minor_key, int low, int high,
                              int style, std::uint64_t seed) {
    MelodyWriter a(key, minor_key, low, high, seed), b(key, minor_key, low, high, seed + 1), c(key, minor_key, low, high, seed + 2);
    a.new_motif(style);
    b.new_motif(style == 2 ? 2 : 1 - style);
    c.new_motif(style);
    std::vector<Note> notes;
    const size_t phrases = chords.size() / 2;
    for (size_t k = 0; k < phrases; ++k) {
        const double beat = (first_bar + 2.0 * k) * 4;
        const bool last = k + 1 == phrases;
        MelodyWriter& writer = (k % 4 == 2) ? (k >= 4 ? c : b) : a;
        const std::vector<Note> part = writer.phrase(beat, chords[2 * k], chords[2 * k + 1], last || k % 4 == 3);
        notes.insert(notes.end(), part.begin(), part.end());
    }
    return notes;
}

std::string finish(Song& song, float reverb) {
    song.mix().apply_reverb(reverb, 0.78f);
    song.mix().normalize(0.72f);  // music stays under the effects
    return encode_ogg(song.mix().samples(), song.mix().channels(), song.mix().rate(), 0.35f);
}

// The title: a quiet start, the second logo at 9.5 s (bar 4), the full band
// with the zoom at 19 s (bar 8), then the tune and a closing chord.
std::string title() {
    const double bpm = 16 * 60 / 9.5;  // sixteen beats to 9.5 s
    const int F = 53, C = 48, D = 50, B = 58, A = 57;
    const Progression intro = {major(F), minor(D), major(B), major(C)};
    const Progression rise = {major(F), minor(A), major(B), seventh(C)};
    const Progression main = {major(F), major(C), minor(D), major(B), major(F), major(C), major(B), seventh(C),
                              minor(D), major(B), seventh(C), major(F)};
    Song song(bpm, (8 + 12 + 3) * 4 * 60 / bpm + 3.5, false);
    pads(song, intro, 0, 60, 72, 0.35f);
    arpeggio(song, intro, 0, instrument::bell, 72, 0.5, 0.22f, 0.4f);
    pads(song, rise, 4, 60, 72, 0.35f);
    arpeggio(song, rise, 4, instrument::pluck, 65, 0.5, 0.16f, 0.5f);
    bass_line(song, rise, 4, 3, 0.5f);
    drums(song, 4, 4, 3, 0.5f);
    MelodyWriter opening(65, false, 67, 81, 11);
    opening.new_motif(2);
    for (int k = 0; k < 2; ++k) song.melody(instrument::piano, opening.phrase((4 + 2 * k) * 4.0, rise[2 * k], rise[2 * k + 1], k == 1), 0.3f);
    // The full band from 19 s.
    pads(song, main, 8, 60, 72, 0.22f);
    bass_line(song, main, 8, 0, 0.55f);
    drums(song, 8, 12, 0, 0.7f);
    comping(song, main, 8, instrument::pluck, 60, 72, 0.14f);
    song.melody(instrument::lead, song_melody(main, 8, 65, false, 69, 84, 0, 12), 0.3f, -0.05f);
    arpeggio(song, slice(main, 4, 8), 12, instrument::bell, 84, 1.0, 0.08f, 0.6f);
    // The closing chord.
    song.chord(instrument::pad, major(F), 57, 72, 20 * 4, 8, 0.5f);
    song.chord(instrument::bell, major(F), 72, 84, 20 * 4, 2, 0.3f);
    song.note(instrument::bass, 41, 20 * 4, 6, 0.5f);
    song.play(instrument::kick(music_rate), 20 * 4, 0.6f);
    song.play(instrument::hat(music_rate, song.random(), true), 20 * 4, 0.3f);
    return finish(song, 0.25f);
}

std::string stage_1() {
    // Bright and bouncy, in G major.
    const int G = 55, D = 50, E = 52, C = 48;
    const Progression p = {major(G), major(D), minor(E), major(C), major(G), major(D), major(C), major(D),
                           minor(E), major(C), major(G), major(D), major(C), major(D), major(G), major(G)};
    const double bpm = 126;
    Song song(bpm, 16 * 4 * 60 / bpm, true);
    drums(song, 0, 16, 0, 0.75f);
    bass_line(song, p, 0, 0, 0.55f);
    comping(song, p, 0, instrument::pluck, 59, 71, 0.16f);
    pads(song, p, 0, 55, 67, 0.12f);
    song.melody(instrument::lead, song_melody(p, 0, 67, false, 67, 83, 1, 21), 0.3f);
    arpeggio(song, slice(p, 8, 8), 8, instrument::bell, 79, 0.5, 0.07f, 0.6f);
    return finish(song, 0.18f);
}

std::string stage_2() {
    // A funky groove in D minor.
    const int D = 50, Bb = 46, C = 48, A = 45, G = 55;
    const Progression p = {minor(D), major(Bb), major(C), minor(A), minor(D), major(Bb), minor(G), seventh(A),
                           major(Bb), major(C), minor(D), minor(D), minor(G), major(C), seventh(A), seventh(A)};
    const double bpm = 108;
    Song song(bpm, 16 * 4 * 60 / bpm, true);
    drums(song, 0, 16, 2, 0.8f);
    bass_line(song, p, 0, 2, 0.6f);
    comping(song, p, 0, instrument::piano, 57, 69, 0.18f);
    song.melody(instrument::brass, song_melody(p, 0, 62, true, 62, 77, 0, 31), 0.26f);
    pads(song, slice(p, 8, 8), 8, 57, 69, 0.12f);
    return finish(song, 0.2f);
}

std::string stage_3() {
    // Fast and driving, in E minor.
    const int E = 52, C = 48, D = 50, B = 47;
    const Progression p = {minor(E), major(C), major(D), minor(B), minor(E), major(C), major(D), seventh(B),
                           major(C), major(D), minor(E), minor(E), major(C), major(D), seventh(B), seventh(B)};
    const double bpm = 148;
    Song song(bpm, 16 * 4 * 60 / bpm, true);
    drums(song, 0, 16, 1, 0.7f);
    bass_line(song, p, 0, 1, 0.5f);
    arpeggio(song, p, 0, instrument::pluck, 64, 0.25, 0.1f, 0.5f);
    pads(song, p, 0, 55, 67, 0.14f);
    song.melody(instrument::lead, song_melody(p, 0, 64, true, 64, 81, 0, 41), 0.3f);
    return finish(song, 0.15f);
}

std::string story_1() {
    // A gentle tale in C major: piano, pad and a bell tune.
    const int C = 48, A = 57, F = 53, G = 55, E = 52;
    const Progression p = {major(C), minor(A), major(F), major(G), major(C), minor(E), major(F), major(G),
                           minor(A), major(F), major(C), major(G), major(F), major(G), major(C), major(C)};
    const double bpm = 84;
    Song song(bpm, 16 * 4 * 60 / bpm, true);
    arpeggio(song, p, 0, instrument::piano, 60, 0.5, 0.2f, 0.3f);
    pads(song, p, 0, 55, 67, 0.2f);
    bass_line(song, p, 0, 3, 0.45f);
    song.melody(instrument::bell, song_melody(p, 0, 60, false, 72, 86, 2, 51), 0.22f);
    return finish(song, 0.3f);
}

std::string story_2() {
    // A warm homecoming in B-flat major, with a soft beat.
    const int Bb = 46, G = 55, Eb = 51, F = 53, D = 50, C = 48;
    const Progression p = {major(Bb), minor(G), major(Eb), major(F), major(Bb), minor(D), major(Eb), seventh(F),
                           minor(G), major(Eb), major(Bb), major(F), minor(C), seventh(F), major(Bb), major(Bb)};
    const double bpm = 92;
    Song song(bpm, 16 * 4 * 60 / bpm, true);
    drums(song, 0, 16, 3, 0.6f);
    comping(song, p, 0, instrument::piano, 58, 70, 0.2f);
    bass_line(song, p, 0, 0, 0.45f);
    pads(song, p, 0, 53, 65, 0.12f);
    song.melody(instrument::lead, song_melody(p, 0, 58, false, 65, 82, 2, 61), 0.24f);
    return finish(song, 0.28f);
}

// The goal jingle: a fanfare of four bars and a long closing chord, eleven
// seconds in all (the goal sequence plays the door from 6 s and ends at 9 s).
std::string fin() {
    const double bpm = 120;
    Song song(bpm, 11.0, false);
    const std::vector<Note> tune = {{0, 0.45, 67}, {0.5, 0.45, 72}, {1, 0.45, 76}, {1.5, 1.4, 79}, {3, 0.45, 76}, {3.5, 0.45, 79},
                                    {4, 0.9, 81}, {5, 0.45, 79}, {5.5, 0.45, 77}, {6, 0.9, 76}, {7, 0.9, 74},
                                    {8, 0.45, 76}, {8.5, 0.45, 77}, {9, 0.9, 79}, {10, 1.4, 84}, {11.5, 0.45, 83},
                                    {12, 8, 84}};
    song.melody(instrument::brass, tune, 0.4f);
    std::vector<Note> harmony;
    for (const Note& n : tune) harmony.push_back({n.beat, n.length, n.pitch - (n.pitch % 12 == 0 || n.pitch % 12 == 7 ? 5 : 3)});
    song.melody(instrument::brass, harmony, 0.22f, 0.3f);
    const Progression p = {major(48), major(53), major(53), major(48)};
    for (int bar = 0; bar < 3; ++bar) song.chord(instrument::pad, p[bar], 55, 67, bar * 4.0, 3.9, 0.3f);
    song.chord(instrument::pad, major(48), 52, 72, 12, 8, 0.45f);
    bass_line(song, slice(p, 0, 3), 0, 0, 0.5f);
    song.note(instrument::bass, 36, 12, 8, 0.55f);
    Random& r = song.random();
    for (int k = 0; k < 8; ++k) song.play(instrument::snare(music_rate, r), 11 + k * 0.125, 0.05f + 0.015f * k);
    for (double beat : {0.0, 4.0, 8.0, 12.0}) song.play(instrument::kick(music_rate), beat, 0.7f);
    song.play(instrument::hat(music_rate, r, true), 12, 0.2f);
    for (int k = 0; k < 6; ++k) song.note(instrument::bell, 84 + (k % 3) * 4, 12 + k * 0.25, 0.5, 0.15f, k % 2 ? 0.5f : -0.5f);
    Mix& mix = song.mix();
    mix.apply_reverb(0.3f, 0.8f);
    mix.normalize(0.89f);
    // Let the last chord fade out gently toward the end.
    Samples faded = mix.samples();
    const size_t frames = mix.frames(), fade = static_cast<size_t>(2.5 * music_rate);
    for (size_t i = 0; i < fade; ++i)
        for (int c = 0; c < 2; ++c) faded[(frames - 1 - i) * 2 + c] *= static_cast<float>(i) / fade;
    return encode_ogg(faded, 2, music_rate, 0.4f);
}

}  // namespace
}  // namespace media

int main(int argc, char** argv) {
    try {
        const std::filesystem::path root = media::output_root(argc, argv);
        media::write_output(root / "music" / "title.ogg", media::title());
        media::write_output(root / "music" / "stage-1.ogg", media::stage_1());
        media::write_output(root / "music" / "stage-2.ogg", media::stage_2());
        media::write_output(root / "music" / "stage-3.ogg", media::stage_3());
        media::write_output(root / "music" / "story-1.ogg", media::story_1());
        media::write_output(root / "music" / "story-2.ogg", media::story_2());
        media::write_output(root / "sound" / "fin.ogg", media::fin());
    } catch (const std::exception& e) {
        std::cerr << "media-music: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
