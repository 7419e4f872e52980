// Instruments: each renders one note into its own buffer, from note-on until it has
// faded to silence. Three engines (pad, plucked partials, two-operator FM) and a breathy
// lead; the named instruments below are settings of those engines.
#pragma once

#include <cstdint>
#include <functional>

#include "tools/sound_synth/envelope.h"
#include "tools/sound_synth/oscillator.h"

namespace sound_synth {

struct NoteVoice {
    double hz = 440.0;
    double held = 0.5;       // seconds between note-on and note-off
    double velocity = 1.0;   // 0..1, scales the level
    std::uint32_t seed = 1;  // picks the random start phases, so each note differs a little
};

using Instrument = Buffer (*)(const NoteVoice&);

// Several detuned copies of a soft band-limited wave: the detune is the chorus.
struct PadStyle {
    int voices = 3;
    double detune_cents = 8.0;
    int harmonics = 10;
    double rolloff = 1.3;  // harmonic k has amplitude 1 / k^rolloff
    bool odd_only = false; // hollow, clarinet-like colour
    double vibrato_hz = 0.0;
    double vibrato_semitones = 0.0;
    Adsr envelope{0.6, 1.0, 0.8, 1.2};
};
Buffer render_pad(const NoteVoice& note, const PadStyle& style);

// A struck or plucked string: harmonics that die away faster the higher they are.
struct PluckStyle {
    int harmonics = 12;
    double rolloff = 1.2;
    double strike_position = 0.2;  // 0..0.5 along the string; shapes the harmonic mix
    double ring = 1.2;             // seconds for the fundamental to fall by 1/e
    double high_damping = 0.5;     // how much faster each further harmonic fades
    double stretch = 0.0;          // inharmonicity (piano strings run slightly sharp)
    Adsr envelope{0.004, 0.0, 1.0, 0.25};
};
Buffer render_pluck(const NoteVoice& note, const PluckStyle& style);

// Two-operator FM: a modulator whose depth falls from `index_start` to `index_end`.
struct FmStyle {
    double carrier_ratio = 1.0;
    double modulator_ratio = 1.0;
    double index_start = 2.0;
    double index_end = 0.3;
    double index_fall = 0.3;  // seconds (time constant)
    double ring = 1.0;        // seconds (time constant of the amplitude)
    Adsr envelope{0.003, 0.0, 1.0, 0.2};
};
Buffer render_fm(const NoteVoice& note, const FmStyle& style);

// Named instruments used by the music and the interface sounds.
Buffer warm_pad(const NoteVoice& note);      // soft, round chord bed
Buffer string_pad(const NoteVoice& note);    // slow strings with vibrato
Buffer hollow_pad(const NoteVoice& note);    // odd harmonics, reedy and distant
Buffer harp(const NoteVoice& note);          // light pluck for arpeggios
Buffer felt_piano(const NoteVoice& note);    // muted, intimate piano
Buffer electric_piano(const NoteVoice& note);
Buffer celesta(const NoteVoice& note);       // bell-like melody
Buffer music_box(const NoteVoice& note);     // small, high and fragile
Buffer glass(const NoteVoice& note);         // short bright ping for buttons
Buffer soft_bass(const NoteVoice& note);
Buffer cello(const NoteVoice& note);         // bowed low line
Buffer flute(const NoteVoice& note);         // breathy lead with delayed vibrato

// A breathy lead whose pitch follows `pitch_at(t)` (MIDI, fractional) — for glides and the
// sung "hmm?" and "aww" of the interface. Vibrato starts after `vibrato_delay` seconds.
struct VoiceLine {
    std::function<double(double)> pitch_at;
    double length = 1.0;  // seconds
    Adsr envelope{0.06, 0.3, 0.8, 0.25};
    double vibrato_hz = 5.0;
    double vibrato_semitones = 0.12;
    double vibrato_delay = 0.3;
    double breath = 0.04;  // level of the noise added to the tone
    std::uint32_t seed = 7;
};
Buffer render_voice_line(const VoiceLine& line);

}  // namespace sound_synth
