// Makes the game's sound effects (media/sound/*.ogg): synthesized, mono so
// that positional playback works for any of them, 44.1 kHz.
#include <cmath>
#include <functional>
#include <iostream>
#include <map>

#include "Audio.h"
#include "Instruments.h"
#include "Output.h"

namespace media {
namespace {

// Samples per second for every generator, filter and the encoder; at() and silence() turn seconds
// into sample counts with it.
constexpr int rate = 44100;

// The count is truncated, so silence(0.7) holds 30870 zero samples.
Samples silence(double seconds) { return Samples(static_cast<size_t>(seconds * rate), 0.0f); }
// Truncates, so at(0.42) is sample 18522.
size_t at(double seconds) { return static_cast<size_t>(seconds * rate); }

// Scales the whole sound so its largest absolute sample equals peak: a highest value of 0.5 with
// peak 0.85 gives a gain of 1.7. An all-zero sound keeps highest at 0 and is left untouched, which
// also avoids dividing by zero.
void normalize(Samples& s, float peak) {
    float highest = 0;
    for (float v : s) highest = std::max(highest, std::fabs(v));
    if (highest > 0) gain(s, peak / highest);
}

// A loop: the sound's tail is cross-faded into its head so that the last
// sample runs smoothly into the first.
Samples loop(const Samples& sound, double loop_seconds, double fade_seconds) {
    // The sound must hold at least loop_seconds of samples, since the copy below takes the first n
    // of them. The tail past n supplies the blend.
    const size_t n = at(loop_seconds), fade = at(fade_seconds);
    Samples out(sound.begin(), sound.begin() + static_cast<long>(n));
    // At i = 0, t is 0, so out[0] becomes sound[n], the sample that follows the cut, and the wrap
    // from out[n-1] to out[0] continues the original waveform. The blend stops early if the tail
    // is shorter than the fade.
    for (size_t i = 0; i < fade && n + i < sound.size(); ++i) {
        // Rises from 0 toward 1: with a 441-sample fade, i = 220 gives about 0.499.
        const float t = float(i) / fade;
        out[i] = out[i] * t + sound[n + i] * (1 - t);
    }
    return out;
}

// Note k starts at step * k seconds, as a bell at 0.7 and a shorter pluck twelve note numbers
// higher at 0.25. For "ok", {84, 91} with step 0.08 puts the second note at sample 3528.
Samples chime(const std::vector<int>& notes, double step, double hold) {
    Samples s;
    for (size_t k = 0; k < notes.size(); ++k) {
        Samples note = instrument::bell(rate, notes[k], hold);
        Samples shimmer = instrument::pluck(rate, notes[k] + 12, hold * 0.5);
        add_into(s, note, at(step * k), 0.7f);
        add_into(s, shimmer, at(step * k), 0.25f);
    }
    return s;
}

// Weight multiplies the thump's first frequency and divides the scuff's band-pass centre: weight
// 0.75 gives 90 and 2400, so heavier steps sound lower.
Samples footstep(Random& random, double weight) {
    Samples thump = tone(rate, Wave::sine, 120 * weight, 60, 0.12, {0.002, 0.05, 0.2, 0.05}, 0.05);
    Samples scuff = noise(rate, 0.09, random);
    band_pass(scuff, rate, 1800 / weight, 1.2);
    shape(scuff, {0.004, 0.05, 0.15, 0.03}, 0.05, rate);
    Samples s = thump;
    add_into(s, scuff, 0, 0.9f);
    return s;
}

// Three steps at 0, period and 2 * period. The middle one has 1.08 times the weight and 0.85 of
// the level, so the pair does not repeat exactly. The third step sits exactly at the loop length,
// so loop() blends its start over the head.
Samples steps(double period, double weight, std::uint64_t seed) {
    Random random(seed);
    // The extra 0.3 s gives loop() a tail longer than its 0.01 s fade: for walk, 50274 samples
    // with the cut at 37044.
    Samples s = silence(period * 2 + 0.3);
    add_into(s, footstep(random, weight), 0, 1.0f);
    add_into(s, footstep(random, weight * 1.08), at(period), 0.85f);
    add_into(s, footstep(random, weight), at(period * 2), 1.0f);
    return loop(s, period * 2, 0.01);
}

// Band-passed noise around center, with a little high-passed hiss. The envelope times scale with
// seconds, so short and long breaths keep the same shape.
Samples breath(Random& random, double seconds, double center) {
    Samples s = noise(rate, seconds, random);
    band_pass(s, rate, center, 1.5);
    Samples air = noise(rate, seconds, random);
    high_pass(air, rate, 3000);
    add_into(s, air, 0, 0.15f);
    shape(s, {seconds * 0.25, seconds * 0.3, 0.5, seconds * 0.4}, seconds * 0.55, rate);
    return s;
}

// Maps each output name to a generator that runs only when main calls it. Each generator that uses
// noise makes its own Random with its own seed, so no effect depends on another's draws. std::map
// hands main the names in sorted order.
std::map<std::string, std::function<Samples()>> effects() {
    std::map<std::string, std::function<Samples()>> list;
    list["ok"] = [] { return chime({84, 91}, 0.08, 0.15); };
    list["click"] = [] {
        Random random(2);
        Samples s = noise(rate, 0.03, random);
        high_pass(s, rate, 2500);
        shape(s, {0.001, 0.01, 0.0, 0.01}, 0.005, rate);
        add_into(s, tone(rate, Wave::sine, 1800, 1200, 0.04, {0.001, 0.02, 0.0, 0.01}, 0.01), 0, 0.5f);
        return s;
    };
    list["enemy"] = [] {
        // A creature's warbling growl.
        Samples s = silence(0.7);
        // Phase counts cycles, f / rate per sample. Summing it keeps the wave continuous while f
        // changes, which evaluating the oscillator at f * t would not.
        double phase = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            const double t = double(i) / rate;
            // Starts at 170, falls 70 per second to a base of 121 at 0.7 s, and wobbles ±25 at 13
            // Hz.
            const double f = 170 - 70 * t + 25 * std::sin(2 * M_PI * 13 * t);
            phase += f / rate;
            s[i] = static_cast<float>(oscillator(Wave::square, phase) * Envelope{0.03, 0.2, 0.7, 0.2}.at(t, 0.45));
        }
        band_pass(s, rate, 700, 0.9);
        Samples chirp = tone(rate, Wave::triangle, 600, 1100, 0.12, {0.005, 0.05, 0.6, 0.05}, 0.08);
        add_into(s, chirp, 0, 0.5f);
        return s;
    };
    // Run has a shorter period and lighter steps than walk; the seeds differ, so the loops are not
    // copies.
    list["walk"] = [] { return steps(0.42, 1.0, 3); };
    list["run"] = [] { return steps(0.27, 0.85, 4); };
    list["clamber"] = [] {
        Random random(5);
        Samples s = silence(0.5);
        // Three steps 0.08 s apart with weights 0.8, 0.9 and 1.0. The breath starts at 0.12 s and
        // shares the same Random.
        for (int k = 0; k < 3; ++k) add_into(s, footstep(random, 0.8 + 0.1 * k), at(0.08 * k), 0.7f);
        add_into(s, breath(random, 0.22, 750), at(0.12), 0.6f);
        return s;
    };
    list["collision-wall"] = [] {
        Random random(6);
        Samples s = tone(rate, Wave::sine, 110, 55, 0.3, {0.002, 0.1, 0.2, 0.1}, 0.1);
        Samples knock = noise(rate, 0.12, random);
        low_pass(knock, rate, 900);
        shape(knock, {0.001, 0.05, 0.1, 0.05}, 0.03, rate);
        add_into(s, knock, 0, 1.2f);
        return s;
    };
    list["jump"] = [] {
        Samples s = tone(rate, Wave::square, 260, 720, 0.2, {0.005, 0.08, 0.6, 0.08}, 0.12);
        low_pass(s, rate, 2500);
        return s;
    };
    list["super-jump"] = [] {
        // A spring: a wobbling rise.
        Samples s = silence(0.75);
        double phase = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            const double t = double(i) / rate;
            // Rises from 180 by a factor of 7 to 1260 at 0.45 s, then holds, because min clamps
            // the exponent at 1. The 12% wobble at 18 Hz decays with exp(-3t), leaving about 26%
            // of it at 0.45 s.
            const double f = 180 * std::pow(7.0, std::min(t / 0.45, 1.0)) * (1 + 0.12 * std::sin(2 * M_PI * 18 * t) * std::exp(-t * 3));
            phase += f / rate;
            // A triangle at twice the phase, and so twice the frequency, is mixed under the sine.
            s[i] = static_cast<float>((0.7 * oscillator(Wave::sine, phase) + 0.3 * oscillator(Wave::triangle, phase * 2)) *
                                      Envelope{0.005, 0.2, 0.6, 0.25}.at(t, 0.45));
        }
        add_into(s, instrument::bell(rate, 96, 0.2), at(0.35), 0.25f);
        return s;
    };
    list["land"] = [] {
        Random random(7);
        Samples s = footstep(random, 0.75);
        add_into(s, footstep(random, 0.9), at(0.03), 0.6f);
        return s;
    };
    list["short-breath"] = [] {
        Random random(8);
        Samples s = breath(random, 0.22, 900);
        add_into(s, breath(random, 0.3, 700), at(0.3), 0.8f);
        return s;
    };
    list["dead"] = [] {
        // A falling, wobbling tone and a soft thud: the classic "oh no".
        Samples s = silence(1.6);
        double phase = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            const double t = double(i) / rate;
            // Falls from 660 to 660 * 0.12 = 79.2 over 1.2 s, then holds, with a 3% vibrato at 7
            // Hz.
            const double f = 660 * std::pow(0.12, std::min(t / 1.2, 1.0)) * (1 + 0.03 * std::sin(2 * M_PI * 7 * t));
            phase += f / rate;
            s[i] = static_cast<float>(oscillator(Wave::square, phase) * Envelope{0.01, 0.3, 0.7, 0.3}.at(t, 1.2));
        }
        low_pass(s, rate, 1800);
        // The thud lands at 1.1 s, just before the fall ends.
        add_into(s, tone(rate, Wave::sine, 90, 40, 0.5, {0.002, 0.2, 0.2, 0.2}, 0.2), at(1.1), 1.0f);
        return s;
    };
    list["balloon-get"] = [] {
        Samples s = chime({72, 76, 79, 84}, 0.07, 0.12);
        Samples squeak = tone(rate, Wave::triangle, 900, 1500, 0.15, {0.01, 0.05, 0.5, 0.05}, 0.1);
        add_into(s, squeak, 0, 0.3f);
        return s;
    };
    list["balloon-burst"] = [] {
        Random random(9);
        Samples s = noise(rate, 0.25, random);
        high_pass(s, rate, 400);
        // Decays at 30 per second, halving about every 23 ms; by 0.1 s only exp(-3), about 5%, is
        // left.
        for (size_t i = 0; i < s.size(); ++i) s[i] *= static_cast<float>(std::exp(-double(i) / rate * 30));
        add_into(s, tone(rate, Wave::sine, 200, 60, 0.15, {0.001, 0.05, 0.2, 0.05}, 0.05), 0, 0.8f);
        return s;
    };
    list["rocket-get"] = [] {
        Samples s = tone(rate, Wave::saw, 180, 1400, 0.5, {0.01, 0.1, 0.8, 0.1}, 0.45);
        sweep_low_pass(s, rate, 600, 5000, 1.2);
        // Lowers the sweep so the chime added at full level stands out.
        gain(s, 0.6f);
        add_into(s, chime({79, 83, 86, 91}, 0.06, 0.1), at(0.3), 1.0f);
        return s;
    };
    list["rocket"] = [] {
        // The engine's roar, looping.
        Random random(10);
        Samples roar = noise(rate, 2.2, random);
        low_pass(roar, rate, 700, 0.8);
        Samples hiss = noise(rate, 2.2, random);
        band_pass(hiss, rate, 3000, 0.7);
        Samples s = roar;
        add_into(s, hiss, 0, 0.25f);
        for (size_t i = 0; i < s.size(); ++i) {
            const double t = double(i) / rate;
            // Level from 0.7 to 1.0. At t = 2.0 both sines are back at zero, as at t = 0, so the
            // loop point falls where the swell repeats.
            s[i] *= static_cast<float>(0.85 + 0.15 * std::sin(2 * M_PI * 9 * t) * std::sin(2 * M_PI * 0.5 * t));
        }
        // The 2.2 s sound leaves a 0.2 s tail: 97020 samples, cut at 88200, with an 8820-sample
        // fade that uses all of it.
        return loop(s, 2.0, 0.2);
    };
    list["rocket-burst"] = [] {
        Random random(11);
        Samples s = noise(rate, 1.4, random);
        sweep_low_pass(s, rate, 4000, 120, 0.8);
        // A slower decay than the balloon burst: 3.5 per second, about 0.03 by 1 s.
        for (size_t i = 0; i < s.size(); ++i) s[i] *= static_cast<float>(std::exp(-double(i) / rate * 3.5));
        add_into(s, tone(rate, Wave::sine, 80, 30, 0.8, {0.002, 0.3, 0.3, 0.3}, 0.3), 0, 1.2f);
        return s;
    };
    list["umbrella-get"] = [] {
        Random random(12);
        Samples swish = noise(rate, 0.3, random);
        sweep_low_pass(swish, rate, 400, 5000, 2.0);
        shape(swish, {0.05, 0.1, 0.5, 0.12}, 0.15, rate);
        Samples s = swish;
        add_into(s, chime({77, 81, 84}, 0.08, 0.12), at(0.15), 1.0f);
        return s;
    };
    list["medal-get"] = [] {
        // A coin's two blips and a sparkle.
        Samples s = silence(1.0);
        add_into(s, tone(rate, Wave::square, note_frequency(83), note_frequency(83), 0.08, {0.002, 0.02, 0.8, 0.02}, 0.07), 0, 0.4f);
        add_into(s, tone(rate, Wave::square, note_frequency(88), note_frequency(88), 0.4, {0.002, 0.1, 0.6, 0.2}, 0.25), at(0.08), 0.4f);
        add_into(s, chime({96, 100, 103, 108}, 0.05, 0.08), at(0.2), 0.7f);
        return s;
    };
    list["door"] = [] {
        // A heavy door: a creak, then the latch and a thud.
        Random random(13);
        Samples s = silence(1.3);
        double phase = 0;
        // The creak fills only the first 0.8 s; the rest stays silent until the latch.
        for (size_t i = 0; i < at(0.8); ++i) {
            const double t = double(i) / rate;
            // Rises from 70 by 60 per second to 118 at 0.8 s, with ±15 at 3 Hz.
            const double f = 70 + 60 * t + 15 * std::sin(2 * M_PI * 3 * t);
            phase += f / rate;
            // Stick-slip: a pulse train with jittering strength.
            const double pulse = std::fmod(phase, 1.0) < 0.08 ? random.uniform(0.4, 1.0) : 0.0;
            s[i] = static_cast<float>(pulse * Envelope{0.1, 0.3, 0.8, 0.2}.at(t, 0.6));
        }
        band_pass(s, rate, 1100, 2.5);
        // Boosts the sparse filtered pulse train before the latch and thud are mixed in.
        gain(s, 3.0f);
        Samples latch = noise(rate, 0.05, random);
        high_pass(latch, rate, 2000);
        shape(latch, {0.001, 0.02, 0.0, 0.02}, 0.01, rate);
        // The latch comes at 0.85 s and the thud at 0.87 s, after the creak's 0.8 s.
        add_into(s, latch, at(0.85), 0.8f);
        add_into(s, tone(rate, Wave::sine, 100, 50, 0.35, {0.002, 0.1, 0.3, 0.15}, 0.1), at(0.87), 1.0f);
        return s;
    };
    return list;
}

}  // namespace
}  // namespace media

int main(int argc, char** argv) {
    try {
        const std::filesystem::path root = media::output_root(argc, argv);
        // Loudness by kind: steps and the engine loop for long stretches and
        // sit back; pick-ups and bursts stand out.
        const std::map<std::string, float> peaks = {{"walk", 0.45f}, {"run", 0.5f}, {"rocket", 0.55f}, {"click", 0.6f},
                                                    {"short-breath", 0.6f}, {"clamber", 0.65f}, {"land", 0.7f}};
        for (auto& [name, make] : media::effects()) {
            media::Samples s = make();
            // Loops are already seamless; everything else ends on silence.
            if (name != "walk" && name != "run" && name != "rocket") media::fade_edges(s, media::rate, 0.0, 0.02);
            const auto peak = peaks.find(name);
            // Names missing from peaks are normalized to 0.85.
            media::normalize(s, peak == peaks.end() ? 0.85f : peak->second);
            // One channel, matching the mono sounds built above.
            media::write_output(root / "sound" / (name + ".ogg"), media::encode_ogg(s, 1, media::rate, 0.4f));
        }
    } catch (const std::exception& e) {
        std::cerr << "media-sounds: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
