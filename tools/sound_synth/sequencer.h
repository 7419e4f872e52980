// A tiny sequencer: notes on a beat grid, grouped into parts that share an instrument,
// rendered either once (interface sounds) or as a seamless loop (music).
#pragma once

#include <vector>

#include "tools/sound_synth/filters.h"
#include "tools/sound_synth/instruments.h"

namespace sound_synth {

struct Note {
    double beat = 0.0;    // start, in beats from the beginning
    double beats = 1.0;   // how long it is held
    double pitch = 60.0;  // MIDI
    double velocity = 1.0;
};

struct Part {
    Instrument instrument = nullptr;
    double gain = 1.0;
    std::vector<Note> notes;
    double low_pass_hz = 0.0;  // 0 leaves the part unfiltered
};

struct Song {
    double bpm = 90.0;
    double beats = 32.0;  // loop length (or the length of a one-off sound)
    std::vector<Part> parts;
    double reverb_wet = 0.0;
    double reverb_room = 0.7;
    double reverb_damping = 0.4;
};

double seconds_per_beat(const Song& song);
std::size_t song_samples(const Song& song);

// Renders the song as a loop of exactly `song_samples` samples. Notes (and reverb) that
// ring past the end wrap round onto the start, as they do when the loop plays again, so
// the last sample flows into the first.
Buffer render_loop(const Song& song);

// Renders the song once into `seconds` of sound; anything still ringing then is cut (the
// caller fades the end).
Buffer render_once(const Song& song, double seconds);

}  // namespace sound_synth
