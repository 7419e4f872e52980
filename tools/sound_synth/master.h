// Final touches before a sound is written: level and edges, then 16-bit samples.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/sound_synth/oscillator.h"

namespace sound_synth {

// Every file peaks here (dBFS): loud enough, and safely clear of clipping.
inline constexpr double kPeakDbfs = -1.0;

// Scales `buffer` so its largest magnitude sits at `peak_dbfs`. Silence is left alone.
void normalise_peak(Buffer& buffer, double peak_dbfs = kPeakDbfs);

// Smooth fades over the first `in_seconds` and the last `out_seconds`, so a one-off sound
// starts and stops at exactly zero.
void fade_edges(Buffer& buffer, double in_seconds, double out_seconds);

// Rounds to 16-bit; anything beyond ±1 is held at ±32767 rather than wrapping.
std::vector<std::int16_t> to_pcm16(const Buffer& buffer);

}  // namespace sound_synth
