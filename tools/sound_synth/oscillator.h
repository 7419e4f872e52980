// Oscillator building blocks: pitch conversion, an integrating phase accumulator and a
// small deterministic random source (every run of the tool must write the same bytes).
#pragma once

#include <cstdint>
#include <vector>

namespace sound_synth {

// Every sound is rendered at this rate (samples a second).
inline constexpr int kSampleRate = 22050;
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;
// Partials above this frequency (Hz) are left out so nothing folds back as aliasing.
inline constexpr double kPartialLimitHz = 0.45 * kSampleRate;

// Mono signal, nominally within -1..1 before mastering.
using Buffer = std::vector<double>;

// Equal temperament, A4 = MIDI 69 = 440 Hz. Fractional pitches are allowed (glides).
double midi_to_hz(double midi);

// Number of samples in `seconds` (rounded to the nearest sample).
std::size_t samples_for(double seconds);

// Phase in cycles, advanced by a frequency every sample. Integrating the frequency (rather
// than computing f·t) keeps glides and vibrato free of phase jumps.
class Phasor {
public:
    explicit Phasor(double start_cycles = 0.0) : cycles_(start_cycles) {}
    // Returns the current phase (cycles, 0..1) and then advances by `hz` for one sample.
    double next(double hz);

private:
    double cycles_;
};

// sin(2π · cycles).
double sine(double cycles);

// xorshift32: tiny, fast and identical on every platform.
class Random {
public:
    explicit Random(std::uint32_t seed);
    std::uint32_t next_u32();
    // Uniform in 0..1.
    double uniform();
    // Uniform in -1..1.
    double bipolar();

private:
    std::uint32_t state_;
};

}  // namespace sound_synth
