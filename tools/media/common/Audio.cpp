/*
 * Builds sound effects and music for the media tools and writes them out as Ogg Vorbis. tone and
 * noise make mono samples; the filters, envelope shaping, gain and fades change them in place;
 * add_into and Mix::add combine them; encode_ogg turns a finished interleaved buffer into bytes. A
 * Mix holds frames_ × channels floats, interleaved left then right when stereo. apply_reverb and
 * normalize work on that whole buffer after the sounds are added, and calling normalize after
 * reverb keeps the chosen peak. Every filter comes from one shared biquad design whose state
 * carries from sample to sample.
 */
#include "Audio.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <vorbis/vorbisenc.h>

namespace media {

// frames_ truncates seconds × rate, so 1.5 s at 44100 Hz gives 66150 frames. data_ is sized from
// frames_, which works because members are initialised in declaration order and data_ is declared
// after frames_.
Mix::Mix(int rate, int channels, double seconds, bool looping)
    : rate_(rate), channels_(channels), frames_(static_cast<size_t>(seconds * rate)), looping_(looping),
      data_(frames_ * channels, 0.0f) {}

void Mix::add(const Samples& mono, double seconds, float gain, float pan) {
    // The start frame is rounded and may be negative. In a looping mix those early samples wrap to
    // the end.
    const long long start = std::llround(seconds * rate_);
    // Constant-power pan: pan 0 gives each side gain × sqrt(0.5), about 0.707 × gain, while pan 1
    // gives left 0 and right the full gain. A mono mix ignores pan and uses the plain gain.
    const float left = gain * std::sqrt(0.5f * (1 - pan)), right = gain * std::sqrt(0.5f * (1 + pan));
    for (size_t i = 0; i < mono.size(); ++i) {
        long long frame = start + static_cast<long long>(i);
        // The double modulo also maps negative frames: with 100 frames, frame −3 gives (−3 % 100 +
        // 100) % 100 = 97 and frame 205 gives 5. Without looping, samples outside the buffer are
        // dropped instead.
        if (looping_) frame = ((frame % static_cast<long long>(frames_)) + frames_) % frames_;
        else if (frame < 0 || frame >= static_cast<long long>(frames_)) continue;
        // Any channel count other than 1 is treated as stereo, with frame f at indices 2f and 2f +
        // 1.
        if (channels_ == 1) data_[frame] += mono[i] * gain;
        else {
            data_[frame * 2] += mono[i] * left;
            data_[frame * 2 + 1] += mono[i] * right;
        }
    }
}

void Mix::apply_reverb(float amount, float room) {
    // Four feedback combs and two all-passes a channel (Schroeder), slightly
    // different lengths left and right for width. A looping mix runs twice
    // so the tail of the end is already in the start.
    static const int comb_ms[4] = {29, 37, 41, 43};
    static const int allpass_ms[2] = {5, 2};
    Samples wet(data_.size(), 0.0f);
    for (int c = 0; c < channels_; ++c) {
        std::vector<Samples> combs, allpasses;
        // Comb lengths in samples, with c 0 for left and 1 for right: at 44100 Hz the 29 ms comb
        // is 1278 samples on the left and (29 + 1.3) ms = 1336 on the right.
        for (int k = 0; k < 4; ++k) combs.emplace_back(static_cast<size_t>((comb_ms[k] + c * 1.3) * rate_ / 1000), 0.0f);
        // At 44100 Hz the all-passes are 220 and 88 samples on the left and 251 and 119 on the
        // right.
        for (int k = 0; k < 2; ++k) allpasses.emplace_back(static_cast<size_t>((allpass_ms[k] + c * 0.7) * rate_ / 1000), 0.0f);
        // Ring positions and contents carry over between passes. The second pass of a looping mix
        // therefore starts with delay lines already full from the first.
        std::vector<size_t> comb_pos(4, 0), allpass_pos(2, 0);
        const int passes = looping_ ? 2 : 1;
        for (int pass = 0; pass < passes; ++pass)
            for (size_t i = 0; i < frames_; ++i) {
                const float in = data_[i * channels_ + c];
                float out = 0;
                for (int k = 0; k < 4; ++k) {
                    // Each comb outputs what it stored one length ago, then stores the input plus
                    // that output times room. With room below 1, each echo is quieter than the one
                    // before.
                    float& cell = combs[k][comb_pos[k]];
                    out += cell;
                    cell = in + cell * room;
                    comb_pos[k] = (comb_pos[k] + 1) % combs[k].size();
                }
                // Averaging the four combs keeps their sum near the input level.
                out *= 0.25f;
                for (int k = 0; k < 2; ++k) {
                    float& cell = allpasses[k][allpass_pos[k]];
                    const float buffered = cell;
                    // An all-pass with gain 0.5 smears the echoes in time without colouring their
                    // overall level.
                    cell = out + buffered * 0.5f;
                    out = buffered - out * 0.5f;
                    allpass_pos[k] = (allpass_pos[k] + 1) % allpasses[k].size();
                }
                // Earlier passes only fill the delay lines; wet is written once for each sample.
                if (pass == passes - 1) wet[i * channels_ + c] = out;
            }
    }
    // The dry signal is kept, and amount scales the wet part added on top. All of wet is computed
    // from the untouched dry data first, so one channel's reverb never feeds the other.
    for (size_t i = 0; i < data_.size(); ++i) data_[i] += wet[i] * amount;
}

// Scales every sample so the largest absolute value equals peak, which raises quiet mixes as well
// as lowering loud ones: a highest value of 2.0 with peak 0.9 scales by 0.45. A silent mix is left
// as it is, so there is no division by zero.
void Mix::normalize(float peak) {
    float highest = 0;
    for (float v : data_) highest = std::max(highest, std::fabs(v));
    if (highest > 0)
        for (float& v : data_) v *= peak / highest;
}

std::string encode_ogg(const Samples& interleaved, int channels, int rate, float quality) {
    vorbis_info info;
    vorbis_info_init(&info);
    // A channel count, rate or quality the encoder rejects throws std::runtime_error.
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) throw std::runtime_error("vorbis set-up failed");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "pinwheel media tools");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x70696e77);  // a fixed serial keeps the bytes the same on every run

    std::string out;
    // Each page is written as its header bytes followed by its body bytes, which is how pages lie
    // in an Ogg file.
    auto write_page = [&](const ogg_page& page) {
        out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
    };
    ogg_packet header, header_comment, header_code;
    // The three Vorbis header packets must lead the stream. Flushing right after them puts them on
    // their own pages, so the audio starts on a fresh page.
    vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &header_comment);
    ogg_stream_packetin(&stream, &header_code);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page)) write_page(page);

    // Only whole frames are encoded; leftover samples short of a full frame are ignored.
    const size_t frames = interleaved.size() / channels;
    const size_t chunk = 4096;
    bool done = false;
    for (size_t start = 0; !done;) {
        // Input is fed in slices of up to 4096 frames. Once everything is fed, count is 0, and
        // vorbis_analysis_wrote with 0 marks the end of input so the encoder emits its last
        // packets and the end-of-stream page.
        const size_t count = std::min(chunk, frames - start);
        if (count == 0) {
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            // De-interleaves into libvorbis's one-buffer-per-channel layout, clamping each sample
            // to −1…1.
            for (size_t i = 0; i < count; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = std::clamp(interleaved[(start + i) * channels + c], -1.0f, 1.0f);
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            start += count;
        }
        // Before more input is fed, this drains every ready block, then every packet the bit-rate
        // stage releases, then every full page.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) {
                    write_page(page);
                    if (ogg_page_eos(&page)) done = true;
                }
            }
        }
        // The loop also ends after the empty write, even if no end page appeared in this round;
        // the flush that follows writes whatever is left.
        if (count == 0) done = true;
    }
    while (ogg_stream_flush(&stream, &page)) write_page(page);
    // Encoder state is released in the reverse order of its set-up.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// ADSR level: a linear rise to 1 over attack, a linear fall to sustain over decay, then sustain
// until held. After held the level falls linearly to 0 over release. With the defaults and held
// 0.05, the level at held is 1 − 0.3 × 0.045 / 0.1 = 0.865, so at t 0.1, halfway through the
// release, this returns 0.4325.
double Envelope::at(double t, double held) const {
    if (t < 0) return 0;
    double level;
    if (t < attack) level = t / attack;
    else if (t < attack + decay) level = 1 - (1 - sustain) * (t - attack) / decay;
    else level = sustain;
    if (t > held) {
        const double released = t - held;
        // at_release applies the same attack, decay and sustain rule at the moment held, so a note
        // let go during its attack fades from the level it had reached, not from 1.
        const double at_release = held < attack ? held / attack
                                  : held < attack + decay ? 1 - (1 - sustain) * (held - attack) / decay
                                                          : sustain;
        level = released >= release ? 0 : at_release * (1 - released / release);
    }
    return level;
}

// Phase is wrapped to 0…1 first, so any number of cycles works, negative ones included. Each shape
// spans −1…1: triangle is −1 at p 0 and 1 at 0.5, and pulse25 is high for a quarter of each cycle.
double oscillator(Wave wave, double phase) {
    const double p = phase - std::floor(phase);
    switch (wave) {
        case Wave::sine: return std::sin(2 * M_PI * p);
        case Wave::triangle: return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
        case Wave::square: return p < 0.5 ? 1 : -1;
        case Wave::saw: return 2 * p - 1;
        case Wave::pulse25: return p < 0.25 ? 1 : -1;
    }
    return 0;
}

// The frequency glides exponentially: at time t it is from × (to/from)^(t/seconds), so 220 to 880
// Hz over 1 s passes 440 Hz at 0.5 s. Phase is summed from the current frequency on each sample,
// so the wave stays continuous while its pitch changes.
Samples tone(int rate, Wave wave, double from, double to, double seconds, const Envelope& envelope, double held) {
    const size_t n = static_cast<size_t>(seconds * rate);
    Samples out(n);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / rate;
        const double f = from * std::pow(to / from, t / seconds);
        out[i] = static_cast<float>(oscillator(wave, phase) * envelope.at(t, held));
        phase += f / rate;
    }
    // Hard waves alias; a gentle low-pass keeps them round.
    if (wave == Wave::square || wave == Wave::saw || wave == Wave::pulse25) low_pass(out, rate, std::min(rate * 0.4, 9000.0));
    return out;
}

// Makes white noise with one uniform draw in −1…1 from random for each sample.
Samples noise(int rate, double seconds, Random& random) {
    Samples out(static_cast<size_t>(seconds * rate));
    for (float& v : out) v = static_cast<float>(random.uniform(-1, 1));
    return out;
}

namespace {
// A second-order filter with coefficients normalised so that a0 is 1. x1, x2, y1 and y2 hold the
// last two inputs and outputs and start at silence.
struct Biquad {
    double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    float run(float x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1; x1 = x; y2 = y1; y1 = y;
        return static_cast<float>(y);
    }
};
enum class Kind { low, high, band };
// w is the frequency in radians per sample, and alpha sets the bandwidth from q. The frequency is
// first clamped to 10 Hz…0.45 × rate, keeping it below half the rate; at 44100 Hz a request for
// 30000 Hz becomes 19845 Hz. The band-pass has a peak gain of 1.
Biquad design(Kind kind, int rate, double frequency, double q) {
    frequency = std::clamp(frequency, 10.0, rate * 0.45);
    const double w = 2 * M_PI * frequency / rate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
    double b0, b1, b2;
    switch (kind) {
        case Kind::low: b0 = (1 - c) / 2; b1 = 1 - c; b2 = (1 - c) / 2; break;
        case Kind::high: b0 = (1 + c) / 2; b1 = -(1 + c); b2 = (1 + c) / 2; break;
        default: b0 = alpha; b1 = 0; b2 = -alpha; break;
    }
    const double a0 = 1 + alpha;
    // Aggregate initialisation fills b0, b1, b2, a1 and a2 in order and leaves the state at zero.
    return {b0 / a0, b1 / a0, b2 / a0, -2 * c / a0, (1 - alpha) / a0};
}
}  // namespace

// Each filter starts from silence and keeps its state across the whole buffer. The default
// resonance of 0.707 gives no resonant peak at the cutoff.
void low_pass(Samples& s, int rate, double cutoff, double resonance) {
    Biquad f = design(Kind::low, rate, cutoff, resonance);
    for (float& v : s) v = f.run(v);
}
void high_pass(Samples& s, int rate, double cutoff, double resonance) {
    Biquad f = design(Kind::high, rate, cutoff, resonance);
    for (float& v : s) v = f.run(v);
}
void band_pass(Samples& s, int rate, double center, double q) {
    Biquad f = design(Kind::band, rate, center, q);
    for (float& v : s) v = f.run(v);
}
// The cutoff is recomputed every 32 samples along an exponential path like the one tone uses, so
// 2000 to 200 Hz passes about 632 Hz halfway through. Each new filter takes over the old one's
// state, so there is no click at the change.
void sweep_low_pass(Samples& s, int rate, double from, double to, double resonance) {
    Biquad f = design(Kind::low, rate, from, resonance);
    for (size_t i = 0; i < s.size(); ++i) {
        if (i % 32 == 0) {
            const double t = double(i) / std::max<size_t>(1, s.size());
            Biquad next = design(Kind::low, rate, from * std::pow(to / from, t), resonance);
            next.x1 = f.x1; next.x2 = f.x2; next.y1 = f.y1; next.y2 = f.y2;
            f = next;
        }
        s[i] = f.run(s[i]);
    }
}
// The envelope's time 0 is the first sample of s.
void shape(Samples& s, const Envelope& envelope, double held, int rate) {
    for (size_t i = 0; i < s.size(); ++i) s[i] *= static_cast<float>(envelope.at(double(i) / rate, held));
}
void gain(Samples& s, float g) {
    for (float& v : s) v *= g;
}
// Linear fades, each limited to the buffer length: a 0.01 s fade-in at 44100 Hz covers 441
// samples, and the first of them is multiplied by 0. The fade-out counts back from the last
// sample, which also becomes 0. A zero length leaves that edge alone.
void fade_edges(Samples& s, int rate, double in_seconds, double out_seconds) {
    const size_t in = std::min(s.size(), static_cast<size_t>(in_seconds * rate));
    const size_t out = std::min(s.size(), static_cast<size_t>(out_seconds * rate));
    for (size_t i = 0; i < in; ++i) s[i] *= float(i) / in;
    for (size_t i = 0; i < out; ++i) s[s.size() - 1 - i] *= float(i) / out;
}
// When from would run past the end of into, into is first grown with silence. Then from × g is
// added starting at offset, and into is returned so calls can chain.
Samples& add_into(Samples& into, const Samples& from, size_t offset, float g) {
    if (into.size() < offset + from.size()) into.resize(offset + from.size(), 0.0f);
    for (size_t i = 0; i < from.size(); ++i) into[offset + i] += from[i] * g;
    return into;
}

double note_frequency(int midi_note) { return 440.0 * std::pow(2.0, (midi_note - 69) / 12.0); }

}  // namespace media
