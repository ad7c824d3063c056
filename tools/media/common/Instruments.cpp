/*
 * Synthesizes one note of each instrument as a mono buffer of float samples at the given rate,
 * using the oscillator, noise, filter and envelope helpers from Audio.h. Each function sizes its
 * buffer from the held time plus a tail for the release or ring, and fills it sample by sample at
 * time t = i / rate. It may then filter the whole buffer, and it always finishes by passing the
 * buffer through ended(). Most pitched voices advance a phase counted in cycles, so a pitch that
 * moves over time stays continuous. The drums draw their noise from the caller's Random, so the
 * same generator state gives the same hit.
 */
#include "Instruments.h"

#include <cmath>
#include <utility>

namespace media::instrument {

namespace {
// Truncates toward zero: at 44100 Hz, 0.35 s gives 15435 samples.
size_t length(int rate, double seconds) { return static_cast<size_t>(seconds * rate); }

// Every note ends on silence: whatever still rings when its buffer ends is
// faded out over a few milliseconds rather than cut (a cut clicks).
Samples ended(Samples s, int rate) {
    fade_edges(s, rate, 0.0, 0.015);
    return s;
}
}  // namespace

Samples kick(int rate) {
    Samples s(length(rate, 0.35));
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        // The pitch drops from 155 Hz at the start toward 45 Hz; at t = 0.1 s it is about 45 +
        // 110·e^−2.8 ≈ 51.7 Hz.
        const double f = 45 + 110 * std::exp(-t * 28);
        // Phase is summed per sample rather than computed as f·t, because f changes over time and
        // f·t would jump the waveform.
        phase += f / rate;
        // The added click starts at 0.4 and falls linearly to nothing by 4 ms.
        s[i] = static_cast<float>(std::sin(2 * M_PI * phase) * std::exp(-t * 9) + (t < 0.004 ? 0.4 * (1 - t / 0.004) : 0));
    }
    return ended(std::move(s), rate);
}

Samples snare(int rate, Random& random) {
    Samples body = noise(rate, 0.22, random);
    band_pass(body, rate, 2500, 0.7);
    // The output has the same length as the 0.22 s noise body, so the two can be mixed index by
    // index.
    Samples s(body.size());
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        // The tone under the noise slides from 240 Hz down toward 180 Hz.
        phase += (180 + 60 * std::exp(-t * 40)) / rate;
        s[i] = static_cast<float>(body[i] * 1.6 * std::exp(-t * 16) + 0.5 * std::sin(2 * M_PI * phase) * std::exp(-t * 25));
    }
    return ended(std::move(s), rate);
}

Samples hat(int rate, Random& random, bool open) {
    // An open hat lasts 0.3 s and decays at rate 10; a closed one lasts 0.08 s and decays at rate
    // 55.
    Samples s = noise(rate, open ? 0.3 : 0.08, random);
    high_pass(s, rate, 7000, 0.8);
    for (size_t i = 0; i < s.size(); ++i) s[i] *= static_cast<float>(std::exp(-double(i) / rate * (open ? 10 : 55)));
    return ended(std::move(s), rate);
}

Samples clap(int rate, Random& random) {
    Samples s = noise(rate, 0.25, random);
    band_pass(s, rate, 1400, 1.2);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        // For the first 30 ms there is a 10 ms period: each period is full for 4 ms and at 0.3 for
        // the rest, giving three bursts. After that the tail decays from 1 at 30 ms.
        const double bursts = t < 0.03 ? (std::fmod(t, 0.01) < 0.004 ? 1.0 : 0.3) : std::exp(-(t - 0.03) * 18);
        s[i] *= static_cast<float>(bursts * 1.8);
    }
    return ended(std::move(s), rate);
}

Samples lead(int rate, int note, double seconds) {
    const double f = note_frequency(note);
    // The buffer holds 0.25 s past the held time, which leaves room for the envelope's 0.18 s
    // release.
    Samples s(length(rate, seconds + 0.25));
    const Envelope envelope{0.01, 0.15, 0.7, 0.18};
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        // Pitch wobbles by ±0.6% at 5.5 Hz, with a depth that grows from zero over the first 0.3
        // s.
        const double vibrato = 1 + 0.006 * std::sin(2 * M_PI * 5.5 * t) * std::min(1.0, t / 0.3);
        phase += f * vibrato / rate;
        // The triangle runs 0.2% sharp of the pulse, so the two beat slowly against each other.
        const double wave = 0.6 * oscillator(Wave::pulse25, phase) + 0.4 * oscillator(Wave::triangle, phase * 1.002);
        s[i] = static_cast<float>(wave * envelope.at(t, seconds));
    }
    // The cutoff follows the pitch: 440 Hz gives 3080 Hz. The 9000 Hz cap applies once f reaches
    // 3400 Hz.
    low_pass(s, rate, std::min(2200.0 + f * 2, 9000.0), 0.8);
    return ended(std::move(s), rate);
}

Samples bell(int rate, int note, double seconds) {
    const double f = note_frequency(note);
    // The bell always rings at least 1.4 s. Its held time only lengthens the buffer, because the
    // decay depends on t alone.
    const double ring = std::max(seconds, 0.6) + 0.8;
    Samples s(length(rate, ring));
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        // The modulation depth falls from 2.2 toward 0, so the inharmonic 3.5× partials fade and
        // leave a near-pure sine.
        const double index = 2.2 * std::exp(-t * 6);
        const double modulator = std::sin(2 * M_PI * f * 3.5 * t) * index;
        const double attack = std::min(1.0, t / 0.002);
        s[i] = static_cast<float>(std::sin(2 * M_PI * f * t + modulator) * std::exp(-t * 3.2) * attack);
    }
    return ended(std::move(s), rate);
}

Samples pad(int rate, int note, double seconds) {
    const double f = note_frequency(note);
    Samples s(length(rate, seconds + 0.6));
    const Envelope envelope{0.35, 0.3, 0.85, 0.6};
    // The phases start at different offsets so the saws do not line up at t = 0. p3 runs at half
    // frequency, an octave below.
    double p1 = 0, p2 = 0.3, p3 = 0.6;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        p1 += f * 0.997 / rate;
        p2 += f * 1.003 / rate;
        p3 += f * 0.5 / rate;
        const double wave = (oscillator(Wave::saw, p1) + oscillator(Wave::saw, p2)) * 0.4 + oscillator(Wave::triangle, p3) * 0.3;
        s[i] = static_cast<float>(wave * envelope.at(t, seconds));
    }
    low_pass(s, rate, 1300, 0.6);
    return ended(std::move(s), rate);
}

Samples bass(int rate, int note, double seconds) {
    const double f = note_frequency(note);
    Samples s(length(rate, seconds + 0.1));
    const Envelope envelope{0.005, 0.2, 0.6, 0.08};
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        phase += f / rate;
        // The saw part decays at rate 8, so the note settles into a mostly triangle tone.
        const double wave = 0.7 * oscillator(Wave::triangle, phase) + 0.3 * oscillator(Wave::saw, phase) * std::exp(-t * 8);
        s[i] = static_cast<float>(wave * envelope.at(t, seconds));
    }
    low_pass(s, rate, 900, 0.9);
    return ended(std::move(s), rate);
}

Samples pluck(int rate, int note, double seconds) {
    const double f = note_frequency(note);
    // Notes shorter than 0.25 s still get a 0.45 s buffer. Beyond that, the held time only sets
    // the length, since the decay depends on t alone.
    Samples s(length(rate, std::max(seconds, 0.25) + 0.2));
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        phase += f / rate;
        s[i] = static_cast<float>((0.6 * oscillator(Wave::triangle, phase) + 0.4 * oscillator(Wave::square, phase)) *
                                  std::exp(-t * 9) * std::min(1.0, t / 0.002));
    }
    // The sweep runs from 5000 to 900, the reverse of brass's 800 to 3000, so the pluck gets
    // darker as it decays.
    sweep_low_pass(s, rate, 5000, 900, 0.9);
    return ended(std::move(s), rate);
}

Samples brass(int rate, int note, double seconds) {
    const double f = note_frequency(note);
    Samples s(length(rate, seconds + 0.2));
    const Envelope envelope{0.04, 0.2, 0.8, 0.15};
    double p1 = 0, p2 = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        const double vibrato = 1 + 0.004 * std::sin(2 * M_PI * 5 * t) * std::min(1.0, t / 0.4);
        p1 += f * vibrato / rate;
        p2 += f * 1.004 * vibrato / rate;
        s[i] = static_cast<float>((oscillator(Wave::saw, p1) + oscillator(Wave::saw, p2)) * 0.5 * envelope.at(t, seconds));
    }
    // A filter that opens with the attack gives the horn its "blat".
    Samples shaped = s;
    sweep_low_pass(shaped, rate, 800, 3000, 1.0);
    return ended(std::move(shaped), rate);
}

Samples piano(int rate, int note, double seconds) {
    const double f = note_frequency(note);
    Samples s(length(rate, seconds + 0.5));
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        // After the held time, the release decays at rate 10. At the buffer's end, 0.5 s later, it
        // is e^−5 ≈ 0.007.
        const double release = t > seconds ? std::exp(-(t - seconds) * 10) : 1.0;
        // The tine is a 14× frequency-modulated partial whose depth dies quickly, giving a brief
        // metallic strike.
        const double tine = std::sin(2 * M_PI * f * t + 0.8 * std::exp(-t * 10) * std::sin(2 * M_PI * f * 14 * t));
        const double body = std::sin(2 * M_PI * f * t) * 0.6 + std::sin(2 * M_PI * f * 2 * t) * 0.2 * std::exp(-t * 3);
        s[i] = static_cast<float>((tine * 0.5 + body * 0.6) * std::exp(-t * 1.8) * release * std::min(1.0, t / 0.003));
    }
    return ended(std::move(s), rate);
}

}  // namespace media::instrument
