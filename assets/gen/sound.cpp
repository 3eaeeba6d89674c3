/*
 * Parses a line-based description of a sound and renders it into a complete WAV file in memory.
 * Settings for the whole sound must come before the first voice line; after it, each setting
 * belongs to the latest voice. Each voice runs through oscillator, filter and envelope, and its
 * repeats are added to one shared mix, which is then scaled to the wanted peak and written as
 * samples. The noise generator is shared by the voices, so their order decides which noise each
 * one gets, while the same text gives the same noise.
 */
#include "sound.h"
#include "bytes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <sstream>
#include <stdexcept>

namespace assetgen {

namespace {

enum class Wave { Sine, Square, Saw, Triangle, Noise };
enum class FilterKind { None, Lowpass, Highpass, Bandpass };

// Times are in seconds and frequencies in hertz. f0 to f1 and fc0 to fc1 are glides over the
// voice's length. A decay of 0 means no decay, and the release lies inside the length, not after
// it.
struct Voice {
    Wave wave = Wave::Sine;
    double start = 0, length = 0.1, amp = 1;
    double f0 = 440, f1 = 440;
    bool expGlide = true;
    double attack = 0.002, decay = 0, release = 0.005;
    FilterKind filter = FilterKind::None;
    double fc0 = 1000, fc1 = 1000, q = 0.7;
    double vibRate = 0, vibDepth = 0;
    int repeat = 1;
    double interval = 0;
    double duty = 0.5;
    double fmRatio = 0, fmIndex = 0;
};

struct Sfx {
    int rate = 22050;
    double length = 0.5, peak = 0.8;
    std::uint32_t seed = 1;
    std::vector<Voice> voices;
};

[[noreturn]] void fail(int line, const std::string& why) {
    throw std::runtime_error("sound line " + std::to_string(line) + ": " + why);
}

Sfx parse(const std::string& text) {
    Sfx s;
    std::istringstream in(text);
    std::string raw;
    int line = 0;
    // Null until the first voice line, which is how the loop tells global settings from voice
    // settings. It is taken anew after each emplace_back, since growing the vector can move the
    // voices.
    Voice* v = nullptr;
    while (std::getline(in, raw)) {
        ++line;
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
        std::istringstream ls(raw);
        std::string key;
        if (!(ls >> key)) continue;
        std::vector<std::string> args;
        for (std::string a; ls >> a;)
            args.push_back(a);
        // The whole word must be a number, so "12x" is refused.
        auto num = [&](std::size_t i) {
            if (i >= args.size()) fail(line, key + ": value missing");
            char* e = nullptr;
            double d = std::strtod(args[i].c_str(), &e);
            if (*e) fail(line, key + ": '" + args[i] + "' is not a number");
            return d;
        };
        // Only a missing value takes the default; one that is present but malformed still fails.
        auto opt = [&](std::size_t i, double def) { return i < args.size() ? num(i) : def; };
        if (key == "voice") {
            s.voices.emplace_back();
            v = &s.voices.back();
            continue;
        }
        // "length" is valid in both modes: here it sets the whole sound, further down a single
        // voice.
        if (!v) {
            if (key == "rate")
                s.rate = static_cast<int>(num(0));
            else if (key == "length")
                s.length = num(0);
            else if (key == "peak")
                s.peak = num(0);
            else if (key == "seed")
                s.seed = static_cast<std::uint32_t>(num(0));
            else
                fail(line, "unknown setting " + key);
            continue;
        }
        if (key == "wave") {
            if (args.empty()) fail(line, "wave: kind missing");
            const std::string& w = args[0];
            // fail throws, so the value after the comma only gives the expression its type.
            v->wave = w == "sine"       ? Wave::Sine
                      : w == "square"   ? Wave::Square
                      : w == "saw"      ? Wave::Saw
                      : w == "triangle" ? Wave::Triangle
                      : w == "noise"    ? Wave::Noise
                                        : (fail(line, "unknown wave " + w), Wave::Sine);
        } else if (key == "start")
            v->start = num(0);
        else if (key == "length")
            v->length = num(0);
        else if (key == "amp")
            v->amp = num(0);
        else if (key == "freq") {
            v->f0 = num(0);
            v->f1 = opt(1, v->f0);
        } else if (key == "glide") {
            if (args.empty() || (args[0] != "exp" && args[0] != "lin"))
                fail(line, "glide exp or lin");
            v->expGlide = args[0] == "exp";
        } else if (key == "attack")
            v->attack = num(0);
        else if (key == "decay")
            v->decay = num(0);
        else if (key == "release")
            v->release = num(0);
        else if (key == "filter") {
            if (args.empty()) fail(line, "filter: kind missing");
            const std::string& f = args[0];
            v->filter = f == "lowpass"    ? FilterKind::Lowpass
                        : f == "highpass" ? FilterKind::Highpass
                        : f == "bandpass" ? FilterKind::Bandpass
                                          : (fail(line, "unknown filter " + f), FilterKind::None);
            // Argument 0 is the kind, so numbers start at 1: "lowpass 800 200" sweeps from 800 to
            // 200 with q 0.7.
            v->fc0 = num(1);
            v->fc1 = opt(2, v->fc0);
            v->q = opt(3, 0.7);
        } else if (key == "vibrato") {
            v->vibRate = num(0);
            v->vibDepth = num(1);
        } else if (key == "repeat") {
            v->repeat = static_cast<int>(num(0));
            v->interval = num(1);
        } else if (key == "duty")
            v->duty = num(0);
        else if (key == "fm") {
            v->fmRatio = num(0);
            v->fmIndex = num(1);
        } else
            fail(line, "unknown voice setting " + key);
    }
    if (s.rate < 8000 || s.rate > 96000) fail(0, "rate out of range");
    if (s.length <= 0 || s.length > 10) fail(0, "length out of range");
    return s;
}

// Zavalishin's trapezoidal state-variable filter.
struct Svf {
    // Filter memory from one sample to the next, so samples must be fed in order and each sound
    // needs its own instance.
    double ic1 = 0, ic2 = 0;
    double run(double x, double fc, double q, int rate, FilterKind kind) {
        // The tangent grows without bound towards half the sample rate, so the cutoff stops at
        // 0.45 of the rate: 9922.5 Hz at 22050.
        fc = std::clamp(fc, 10.0, rate * 0.45);
        // k is the damping; the floor on q avoids a division by zero and keeps k at 20 or less.
        double g = std::tan(std::numbers::pi * fc / rate), k = 1 / std::max(q, 0.05);
        double a1 = 1 / (1 + g * (g + k)), a2 = g * a1, a3 = g * a2;
        double v3 = x - ic2, v1 = a1 * ic1 + a2 * v3, v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        switch (kind) {
        case FilterKind::Lowpass:
            return v2;
        case FilterKind::Highpass:
            // The highpass is what remains of the input after the damped band and the low part are
            // taken away.
            return x - k * v1 - v2;
        case FilterKind::Bandpass:
            return v1;
        case FilterKind::None:
            break;
        }
        return x;
    }
};

// Copies exactly four characters, so the blank in "fmt " counts.
void tag(std::vector<std::uint8_t>& b, const char* t) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>(t[i]));
}

} // namespace

std::vector<std::uint8_t> synthesizeWav(const std::string& source) {
    Sfx s = parse(source);
    const auto total = static_cast<std::size_t>(std::lround(s.length * s.rate));
    std::vector<double> mix(total, 0.0);
    // Shifts and xors never lead out of zero, so a seed of 0 would give constant noise.
    std::uint32_t noise = s.seed ? s.seed : 1;
    // A 32-bit xorshift step; dividing by 2^31 and subtracting 1 maps it to between -1 and 1, both
    // excluded.
    auto nextNoise = [&]() {
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        return static_cast<double>(noise) / 2147483648.0 - 1.0;
    };
    for (const Voice& v : s.voices) {
        // A repeat count of 0 or less still plays the voice once.
        for (int r = 0; r < std::max(1, v.repeat); ++r) {
            double begin = v.start + r * v.interval;
            auto first = static_cast<std::size_t>(std::lround(begin * s.rate));
            auto count = static_cast<std::size_t>(std::lround(v.length * s.rate));
            // Phases and filters start afresh for each repeat, but the noise sequence runs on, so
            // noisy repeats differ.
            double phase = 0, fmPhase = 0;
            Svf f1, f2;
            for (std::size_t i = 0; i < count && first + i < total; ++i) {
                double t = static_cast<double>(i) / s.rate, u = v.length > 0 ? t / v.length : 1;
                // The exponential glide moves in equal ratios: halfway from 440 to 880 is about
                // 622, against 660 for the linear one. It needs both ends above zero and otherwise
                // falls back to linear.
                double f = v.expGlide && v.f0 > 0 && v.f1 > 0 ? v.f0 * std::pow(v.f1 / v.f0, u)
                                                              : v.f0 + (v.f1 - v.f0) * u;
                // The depth is in semitones: 12 swings the pitch an octave up and down.
                if (v.vibDepth != 0)
                    f *= std::pow(2.0,
                                  v.vibDepth / 12 * std::sin(2 * std::numbers::pi * v.vibRate * t));
                // Attack rises linearly from 0, decay then falls to about 0.37 after each decay
                // time, and release multiplies in a linear drop to 0 at the end. Where they
                // overlap, their factors combine.
                double env = v.attack > 0 && t < v.attack ? t / v.attack : 1;
                if (v.decay > 0 && t >= v.attack) env *= std::exp(-(t - v.attack) / v.decay);
                double left = v.length - t;
                if (v.release > 0 && left < v.release) env *= std::max(0.0, left / v.release);
                double mod = 0;
                if (v.fmRatio > 0) {
                    fmPhase += f * v.fmRatio / s.rate;
                    // Scaling by the envelope makes the modulation fade along with the loudness.
                    // mod is in radians, while phase counts whole cycles.
                    mod = v.fmIndex * env * std::sin(2 * std::numbers::pi * fmPhase);
                }
                // Phase is summed step by step, not computed as f times t, so the wave stays
                // continuous while the pitch changes.
                phase += f / s.rate;
                phase -= std::floor(phase);
                double p = phase + mod / (2 * std::numbers::pi);
                // Modulation can push the phase outside 0 to 1, the range the wave shapes below
                // rely on.
                p -= std::floor(p);
                double x = 0;
                switch (v.wave) {
                case Wave::Sine:
                    x = std::sin(2 * std::numbers::pi * p);
                    break;
                case Wave::Square:
                    x = p < v.duty ? 1 : -1;
                    break;
                case Wave::Saw:
                    x = 2 * p - 1;
                    break;
                case Wave::Triangle:
                    // Rises from -1 at 0 to 1 at 0.5 and falls back to -1 at 1.
                    x = p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
                    break;
                case Wave::Noise:
                    x = nextNoise();
                    break;
                }
                if (v.filter != FilterKind::None) {
                    // The cutoff glides by ratio whatever the glide setting says, and stays at fc0
                    // unless both ends are above zero.
                    double fc = v.fc0 > 0 && v.fc1 > 0 ? v.fc0 * std::pow(v.fc1 / v.fc0, u) : v.fc0;
                    // Two stages for a steeper slope.
                    x = f2.run(f1.run(x, fc, v.q, s.rate, v.filter), fc, v.q, s.rate, v.filter);
                }
                mix[first + i] += x * env * v.amp;
            }
        }
    }
    double peak = 0;
    for (double x : mix)
        peak = std::max(peak, std::fabs(x));
    // Since the mix is normalised, amp only balances voices against each other: a mix peaking at 2
    // with peak 0.8 gets gain 0.4. A silent mix gets gain 0 instead of a division by zero.
    double gain = peak > 0 ? s.peak / peak : 0;
    // Short fades at both ends so that no effect starts or stops with a click.
    auto fade = static_cast<std::size_t>(s.rate / 1000);
    std::vector<std::uint8_t> b;
    const auto dataBytes = static_cast<std::uint32_t>(total * 2);
    tag(b, "RIFF");
    // The size field counts what follows it: 4 bytes for WAVE, 24 for the format chunk, 8 for the
    // data chunk's head, then the samples.
    put32(b, 36 + dataBytes);
    tag(b, "WAVE");
    tag(b, "fmt ");
    put32(b, 16);
    put16(b, 1); // PCM
    put16(b, 1); // mono
    put32(b, static_cast<std::uint32_t>(s.rate));
    put32(b, static_cast<std::uint32_t>(s.rate * 2));
    put16(b, 2);
    put16(b, 16);
    tag(b, "data");
    put32(b, dataBytes);
    for (std::size_t i = 0; i < total; ++i) {
        double x = mix[i] * gain;
        // The fade lasts a millisecond, 22 samples at 22050. The lowest accepted rate makes it 8,
        // so the divisor is not zero. The first and last samples become exactly 0.
        if (i < fade) x *= static_cast<double>(i) / static_cast<double>(fade);
        if (total - i <= fade) x *= static_cast<double>(total - i - 1) / static_cast<double>(fade);
        auto sample = static_cast<int>(std::lround(std::clamp(x, -1.0, 1.0) * 32767));
        // The mask keeps the low 16 bits in two's complement, so -1 is written as 0xffff.
        put16(b, static_cast<unsigned>(sample) & 0xffff);
    }
    return b;
}

} // namespace assetgen
