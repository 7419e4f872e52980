/*
 * Runs sample-by-sample filters over a whole buffer in place. low_pass() and add_reverb() build
 * fresh filters and hand them to run(), whose `apply` decides whether the filtered sample replaces
 * the dry one or is added to it. Memory of earlier samples lives in the filter object, so one
 * object must serve one signal, in order.
 */
#include "tools/sound_synth/filters.h"

#include <cmath>

namespace sound_synth {

namespace {

// Runs `filter` over `buffer` in place; see Edges for what happens at the ends.
template <typename Filter, typename Apply>
void run(Buffer& buffer, Filter& filter, Edges edges, Apply apply) {
    if (edges == Edges::kCircular) {
        // The results are dropped because only the filter's state is wanted; the buffer must stay
        // unfiltered for the pass below.
        for (double sample : buffer) filter.process(sample);
    }
    for (double& sample : buffer) sample = apply(sample, filter.process(sample));
}

}  // namespace

OnePoleLowPass::OnePoleLowPass(double cutoff_hz)
    : coefficient_(1.0 - std::exp(-kTwoPi * cutoff_hz / kSampleRate)) {}

double OnePoleLowPass::process(double in) {
    state_ += coefficient_ * (in - state_);
    return state_;
}

// Feedback runs from 0.70 to 0.98 over the `room` range, staying below 1 so the tail dies away.
Reverb::Reverb(double room, double damping)
    : feedback_(0.70 + 0.28 * room), damping_(damping) {
    // Mutually prime lengths (samples at 22050 Hz, about 25-36 ms) so the echoes do not
    // line up into a metallic ring.
    constexpr std::array<std::size_t, 4> comb_lengths = {557, 593, 641, 677};
    constexpr std::array<std::size_t, 2> all_pass_lengths = {277, 109};
    for (std::size_t i = 0; i < combs_.size(); ++i) combs_[i].line.assign(comb_lengths[i], 0.0);
    for (std::size_t i = 0; i < all_passes_.size(); ++i) {
        all_passes_[i].line.assign(all_pass_lengths[i], 0.0);
    }
}

double Reverb::process(double in) {
    double sum = 0.0;
    for (Comb& comb : combs_) {
        const double delayed = comb.line[comb.at];
        comb.low = delayed + damping_ * (comb.low - delayed);
        // The low-passed echo is what goes back in, so highs lose more than lows on each trip
        // round the line.
        comb.line[comb.at] = in + feedback_ * comb.low;
        comb.at = (comb.at + 1) % comb.line.size();
        sum += delayed;
    }
    double out = sum * 0.25;
    for (AllPass& pass : all_passes_) {
        const double delayed = pass.line[pass.at];
        pass.line[pass.at] = out + 0.5 * delayed;
        pass.at = (pass.at + 1) % pass.line.size();
        out = delayed - 0.5 * out;
    }
    return out;
}

void low_pass(Buffer& buffer, double cutoff_hz, Edges edges) {
    // Each stage needs its own state; under kCircular the second warms up on the first one's
    // output.
    for (int stage = 0; stage < 2; ++stage) {
        OnePoleLowPass filter(cutoff_hz);
        run(buffer, filter, edges, [](double, double filtered) { return filtered; });
    }
}

void add_reverb(Buffer& buffer, double wet, double room, double damping, Edges edges) {
    Reverb reverb(room, damping);
    run(buffer, reverb, edges, [wet](double dry, double reverbed) { return dry + wet * reverbed; });
}

}  // namespace sound_synth
