/*
 * Turns the time since note-on into a gain: level() picks the stage, held_level() covers attack
 * and decay, and smooth_step() shapes both the rise and the release.
 */
#include "tools/sound_synth/envelope.h"

#include <algorithm>
#include <cmath>

#include "tools/sound_synth/oscillator.h"

namespace sound_synth {

double smooth_step(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return 0.5 - 0.5 * std::cos(kPi * x);
}

double Adsr::held_level(double t) const {
    if (t < attack) return smooth_step(t / attack);
    const double since = t - attack;
    if (decay <= 0.0) return sustain;
    return sustain + (1.0 - sustain) * std::exp(-since / decay);
}

double Adsr::level(double t, double held) const {
    if (t < 0.0) return 0.0;
    if (t < held) return held_level(t);
    if (release <= 0.0) return 0.0;
    const double released = (t - held) / release;
    if (released >= 1.0) return 0.0;
    // Release scales the level reached at note-off, so a note let go halfway up its attack fades
    // from 0.5 without a jump.
    return held_level(held) * (1.0 - smooth_step(released));
}

}  // namespace sound_synth
