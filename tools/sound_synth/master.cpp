/*
 * Scales a finished buffer to a peak level, fades its ends and rounds it to 16-bit samples. Fading
 * after normalising can lower the peak when the loudest sample lies inside a fade.
 */
#include "tools/sound_synth/master.h"

#include <algorithm>
#include <cmath>

#include "tools/sound_synth/envelope.h"

namespace sound_synth {

void normalise_peak(Buffer& buffer, double peak_dbfs) {
    double peak = 0.0;
    for (double sample : buffer) peak = std::max(peak, std::abs(sample));
    if (peak <= 0.0) return;
    // At -1 dBFS the target is about 0.891, so a buffer peaking at 0.5 is multiplied by about
    // 1.78.
    const double scale = std::pow(10.0, peak_dbfs / 20.0) / peak;
    for (double& sample : buffer) sample *= scale;
}

void fade_edges(Buffer& buffer, double in_seconds, double out_seconds) {
    const std::size_t n = buffer.size();
    // A fade longer than the buffer is cut to its length; the two fades may then overlap, and
    // their gains multiply.
    const std::size_t fade_in = std::min(n, samples_for(in_seconds));
    const std::size_t fade_out = std::min(n, samples_for(out_seconds));
    // Measured so that the very first and very last samples are exactly zero.
    for (std::size_t i = 0; i < fade_in; ++i) buffer[i] *= smooth_step(static_cast<double>(i) / fade_in);
    for (std::size_t i = 0; i < fade_out; ++i) {
        buffer[n - 1 - i] *= smooth_step(static_cast<double>(i) / fade_out);
    }
}

std::vector<std::int16_t> to_pcm16(const Buffer& buffer) {
    std::vector<std::int16_t> pcm(buffer.size());
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        const double scaled = std::clamp(buffer[i], -1.0, 1.0) * 32767.0;
        pcm[i] = static_cast<std::int16_t>(std::lround(scaled));
    }
    return pcm;
}

}  // namespace sound_synth
