// Filters applied to whole buffers: a gentle low-pass and a small room reverb.
//
// Loops are filtered "around the circle": the filter first runs once over the buffer to
// reach the state it would have after a full pass, then runs again for real. The output is
// then periodic, so the end of a loop flows into its start without a click.
#pragma once

#include <array>
#include <vector>

#include "tools/sound_synth/oscillator.h"

namespace sound_synth {

// How a buffer is treated at its ends.
enum class Edges {
    kSilent,    // silence before the start (one-off sounds)
    kCircular,  // the buffer repeats (music loops)
};

// First-order low-pass; `cutoff_hz` is the -3 dB point.
class OnePoleLowPass {
public:
    explicit OnePoleLowPass(double cutoff_hz);
    double process(double in);

private:
    double coefficient_;
    double state_ = 0.0;
};

// Schroeder-style room: four damped feedback combs in parallel, then two all-passes.
// `room` 0..1 sets the tail length, `damping` 0..1 how quickly its highs fade.
class Reverb {
public:
    Reverb(double room, double damping);
    // Returns the wet signal only.
    double process(double in);

private:
    struct Comb {
        std::vector<double> line;
        std::size_t at = 0;
        double low = 0.0;
    };
    struct AllPass {
        std::vector<double> line;
        std::size_t at = 0;
    };
    std::array<Comb, 4> combs_;
    std::array<AllPass, 2> all_passes_;
    double feedback_;
    double damping_;
};

// Low-passes `buffer` in place through two one-pole stages (12 dB/octave).
void low_pass(Buffer& buffer, double cutoff_hz, Edges edges);

// Mixes `wet` (0..1) of a reverb of `buffer` back into it.
void add_reverb(Buffer& buffer, double wet, double room, double damping, Edges edges);

}  // namespace sound_synth
