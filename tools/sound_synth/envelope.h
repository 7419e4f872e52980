// Amplitude envelopes. All of them start and end at exactly zero with a smooth slope, so a
// note never clicks on or off.
#pragma once

namespace sound_synth {

// Attack / decay / sustain / release, times in seconds, sustain level 0..1.
// Attack rises along a half cosine; decay falls exponentially towards the sustain level
// (time constant `decay`); release falls along a half cosine to zero. A sustain of 0 makes
// a plucked or struck note that dies away on its own.
struct Adsr {
    double attack = 0.01;
    double decay = 0.2;
    double sustain = 0.7;
    double release = 0.3;

    // Level at `t` seconds after note-on for a note held `held` seconds.
    double level(double t, double held) const;
    // Seconds from note-on until the level reaches zero.
    double length(double held) const { return held + release; }

private:
    double held_level(double t) const;
};

// 0 at x <= 0, 1 at x >= 1, a half cosine between (zero slope at both ends).
double smooth_step(double x);

}  // namespace sound_synth
