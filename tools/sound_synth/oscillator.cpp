#include "tools/sound_synth/oscillator.h"

#include <cmath>

namespace sound_synth {

double midi_to_hz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

std::size_t samples_for(double seconds) {
    return seconds <= 0.0 ? 0 : static_cast<std::size_t>(std::lround(seconds * kSampleRate));
}

double Phasor::next(double hz) {
    const double now = cycles_;
    cycles_ += hz / kSampleRate;
    // Keep the accumulator small so precision does not drift over long notes.
    cycles_ -= std::floor(cycles_);
    return now;
}

double sine(double cycles) { return std::sin(kTwoPi * cycles); }

Random::Random(std::uint32_t seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {
    // A few rounds so that neighbouring seeds give unrelated first values.
    for (int i = 0; i < 4; ++i) next_u32();
}

std::uint32_t Random::next_u32() {
    std::uint32_t x = state_;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    state_ = x;
    return x;
}

double Random::uniform() { return static_cast<double>(next_u32()) / 4294967296.0; }

double Random::bipolar() { return 2.0 * uniform() - 1.0; }

}  // namespace sound_synth
