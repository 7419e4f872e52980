/*
 * Renders single notes by adding up sines sample by sample. Each engine sizes its buffer from the
 * envelope's length, so the release fits, then fills it at a raw level and multiplies the envelope
 * and gain in at the end. The named instruments only choose settings for an engine, apart from the
 * flute, which turns its note into a VoiceLine first. Partials at or above kPartialLimitHz are
 * left out, and FM depth is capped, to keep high notes from aliasing. Random start phases come
 * from the note's seed.
 */
#include "tools/sound_synth/instruments.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/sound_synth/filters.h"

namespace sound_synth {

namespace {

struct Partial {
    double multiple;   // of the fundamental
    double amplitude;
    double offset;     // start phase, cycles
};

// Scales amplitudes to unit total power, so instruments with many or few harmonics sit
// at comparable levels and part gains mean the same thing everywhere.
void to_unit_power(std::vector<Partial>& partials) {
    // Amplitudes 1 and 0.5 have power 1.25 and are scaled by about 0.894. An empty or all-zero set
    // returns early, which avoids dividing by zero and leaves the note silent.
    double power = 0.0;
    for (const Partial& partial : partials) power += partial.amplitude * partial.amplitude;
    if (power <= 0.0) return;
    const double scale = 1.0 / std::sqrt(power);
    for (Partial& partial : partials) partial.amplitude *= scale;
}

// `held` must be the value the buffer was sized with, or the release would be cut off or followed
// by needless silence.
void apply_envelope(Buffer& buffer, const Adsr& envelope, double held, double gain) {
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        buffer[i] *= gain * envelope.level(static_cast<double>(i) / kSampleRate, held);
    }
}

}  // namespace

// Sums the voices one after another into the same buffer, each with its own partials, phases and
// vibrato start, so they do not move in step.
Buffer render_pad(const NoteVoice& note, const PadStyle& style) {
    Buffer out(samples_for(style.envelope.length(note.held)), 0.0);
    Random random(note.seed);
    const int voices = std::max(1, style.voices);
    for (int voice = 0; voice < voices; ++voice) {
        // Spreads the voices evenly from -1 to 1: three voices get -1, 0 and 1. A single voice is
        // handled apart because voices - 1 would be zero.
        const double spread = voices == 1 ? 0.0 : 2.0 * voice / (voices - 1) - 1.0;
        // There are 1200 cents to an octave, so 6 cents at 440 Hz puts the outer voices near 438.5
        // and 441.5 Hz.
        const double hz = note.hz * std::pow(2.0, spread * style.detune_cents / 1200.0);
        // Outer voices a little quieter, so their slow beating against the centre is a
        // shimmer rather than a tremolo.
        const double weight = 1.0 - 0.35 * std::abs(spread);
        std::vector<Partial> partials;
        for (int k = 1; k <= style.harmonics; ++k) {
            if (style.odd_only && k % 2 == 0) continue;
            if (k * hz >= kPartialLimitHz) break;
            // Random phases keep the summed wave from forming tall, harsh peaks.
            partials.push_back({static_cast<double>(k), 1.0 / std::pow(k, style.rolloff), random.uniform()});
        }
        // Must follow the loop above, so that only the partials actually kept count towards the
        // power.
        to_unit_power(partials);
        Phasor phase(random.uniform());
        const double vibrato_start = random.uniform();
        for (std::size_t i = 0; i < out.size(); ++i) {
            double bend = 1.0;
            if (style.vibrato_semitones > 0.0) {
                const double t = static_cast<double>(i) / kSampleRate;
                bend = std::pow(2.0, style.vibrato_semitones / 12.0 * sine(vibrato_start + style.vibrato_hz * t));
            }
            const double p = phase.next(hz * bend);
            double sum = 0.0;
            for (const Partial& partial : partials) sum += partial.amplitude * sine(partial.multiple * p + partial.offset);
            out[i] += weight * sum;
        }
    }
    // Detuned voices add roughly in power, not amplitude, so four voices are divided by 2 rather
    // than 4.
    apply_envelope(out, style.envelope, note.held, note.velocity / std::sqrt(static_cast<double>(voices)));
    return out;
}

// Gives each partial its own exponential decay, so the tone grows duller as it rings; the envelope
// then adds the attack and the release.
Buffer render_pluck(const NoteVoice& note, const PluckStyle& style) {
    Buffer out(samples_for(style.envelope.length(note.held)), 0.0);
    // Higher strings ring for less time.
    const double ring = style.ring * std::clamp(std::sqrt(261.63 / note.hz), 0.4, 1.6);
    Random random(note.seed);
    std::vector<Partial> partials;
    std::vector<double> fall;  // per-sample amplitude factor of each partial
    for (int k = 1; k <= style.harmonics; ++k) {
        // Stretch grows with k: at 0.0003 the tenth partial sits at about 10.15 times the
        // fundamental instead of 10.
        const double multiple = k * std::sqrt(1.0 + style.stretch * k * k);
        if (multiple * note.hz >= kPartialLimitHz) break;
        // Partials with a node at the strike point drop out: at position 0.2, k = 5 gives sin(pi),
        // which is practically zero.
        const double shape = std::abs(std::sin(kPi * k * style.strike_position));
        partials.push_back({multiple, shape / std::pow(k, style.rolloff), 0.02 * random.uniform()});
        // With `high_damping` 0.6 the first partial keeps the full ring and the sixth gets a
        // quarter of it.
        const double time_constant = ring / (1.0 + style.high_damping * (k - 1));
        // Multiplying by this once per sample reaches 1/e after `time_constant` seconds without an
        // exp() call in the inner loop. Entries must stay index-matched with `partials`.
        fall.push_back(std::exp(-1.0 / (time_constant * kSampleRate)));
    }
    to_unit_power(partials);
    std::vector<double> level(partials.size(), 1.0);
    Phasor phase;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double p = phase.next(note.hz);
        double sum = 0.0;
        for (std::size_t k = 0; k < partials.size(); ++k) {
            sum += level[k] * partials[k].amplitude * sine(partials[k].multiple * p + partials[k].offset);
            level[k] *= fall[k];
        }
        out[i] = sum;
    }
    apply_envelope(out, style.envelope, note.held, note.velocity);
    return out;
}

// Bends the phase of one sine with another; the brightness and the loudness decay separately,
// through `index_fall` and `ring`.
Buffer render_fm(const NoteVoice& note, const FmStyle& style) {
    Buffer out(samples_for(style.envelope.length(note.held)), 0.0);
    // Sidebands reach about (carrier + modulator·(index + 1))·f; keep them below the limit.
    const double max_index = std::max(0.0, (kPartialLimitHz / note.hz - style.carrier_ratio) / style.modulator_ratio - 1.0);
    const double amplitude_fall = std::exp(-1.0 / (style.ring * kSampleRate));
    const double index_fall = std::exp(-1.0 / (style.index_fall * kSampleRate));
    double amplitude = 1.0;
    // Only the part above `index_end` decays. From 1.8 to 0.25 the excess is 1.55, so after one
    // time constant the index is about 0.82.
    double index_excess = style.index_start - style.index_end;
    Phasor phase;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double p = phase.next(note.hz);
        const double index = std::min(max_index, style.index_end + index_excess);
        // The index is in radians while sine() takes cycles, hence the division.
        const double modulator = index * sine(style.modulator_ratio * p) / kTwoPi;
        out[i] = amplitude * sine(style.carrier_ratio * p + modulator);
        amplitude *= amplitude_fall;
        index_excess *= index_fall;
    }
    apply_envelope(out, style.envelope, note.held, note.velocity);
    return out;
}

// Asks `pitch_at` for a pitch at every sample, release included, so the function must be set and
// give sensible values up to almost `length` plus the release time.
Buffer render_voice_line(const VoiceLine& line) {
    Buffer out(samples_for(line.envelope.length(line.length)), 0.0);
    // A reed-less, breathy tone: mostly fundamental, a little octave and twelfth.
    static constexpr double kHarmonics[] = {1.0, 0.28, 0.12, 0.05};
    Random random(line.seed);
    OnePoleLowPass breath_high(2600.0);
    OnePoleLowPass breath_low(500.0);
    Phasor phase;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Depth is zero until the delay has passed and full 0.4 s later; a delay of 0.25 s gives
        // full vibrato at 0.65 s.
        const double depth = line.vibrato_semitones * smooth_step((t - line.vibrato_delay) / 0.4);
        const double pitch = line.pitch_at(t) + depth * sine(line.vibrato_hz * t);
        const double hz = midi_to_hz(pitch);
        const double p = phase.next(hz);
        double tone = 0.0;
        for (int k = 0; k < 4; ++k) {
            // Checked per sample because the pitch can glide across the limit during the line.
            if ((k + 1) * hz < kPartialLimitHz) tone += kHarmonics[k] * sine((k + 1) * p);
        }
        // Band-limited noise: the air around the note.
        const double noise = random.bipolar();
        // Both filters must see the same noise sample: subtracting them cancels the lows they
        // share and leaves roughly 500 to 2600 Hz.
        const double air = breath_high.process(noise) - breath_low.process(noise);
        out[i] = 0.9 * tone + line.breath * 6.0 * air;
    }
    apply_envelope(out, line.envelope, line.length, 1.0);
    return out;
}

// Fields not named here keep the defaults in PadStyle. The envelope values go by position: attack,
// decay, sustain, release.
Buffer warm_pad(const NoteVoice& note) {
    return render_pad(note, {.voices = 3, .detune_cents = 6.0, .harmonics = 10, .rolloff = 1.6,
                             .envelope = {0.8, 1.5, 0.85, 1.5}});
}

Buffer string_pad(const NoteVoice& note) {
    return render_pad(note, {.voices = 4, .detune_cents = 10.0, .harmonics = 14, .rolloff = 1.2,
                             .vibrato_hz = 5.2, .vibrato_semitones = 0.06,
                             .envelope = {1.0, 2.0, 0.9, 1.4}});
}

Buffer hollow_pad(const NoteVoice& note) {
    return render_pad(note, {.voices = 3, .detune_cents = 4.0, .harmonics = 9, .rolloff = 1.4,
                             .odd_only = true, .envelope = {1.2, 2.0, 0.85, 1.8}});
}

// Decay 0 with sustain 1 holds the envelope flat after the attack, leaving the fade to the
// partials' own ring.
Buffer harp(const NoteVoice& note) {
    return render_pluck(note, {.harmonics = 10, .rolloff = 1.3, .strike_position = 0.23, .ring = 1.6,
                               .high_damping = 0.6, .envelope = {0.003, 0.0, 1.0, 0.6}});
}

Buffer felt_piano(const NoteVoice& note) {
    return render_pluck(note, {.harmonics = 12, .rolloff = 1.5, .strike_position = 0.12, .ring = 2.2,
                               .high_damping = 0.9, .stretch = 0.0003, .envelope = {0.008, 0.0, 1.0, 0.35}});
}

Buffer electric_piano(const NoteVoice& note) {
    return render_fm(note, {.carrier_ratio = 1.0, .modulator_ratio = 1.0, .index_start = 1.8, .index_end = 0.25,
                            .index_fall = 0.25, .ring = 1.5, .envelope = {0.003, 0.0, 1.0, 0.25}});
}

Buffer celesta(const NoteVoice& note) {
    return render_fm(note, {.carrier_ratio = 1.0, .modulator_ratio = 3.0, .index_start = 1.2, .index_end = 0.1,
                            .index_fall = 0.08, .ring = 0.9, .envelope = {0.002, 0.0, 1.0, 0.3}});
}

Buffer music_box(const NoteVoice& note) {
    return render_fm(note, {.carrier_ratio = 1.0, .modulator_ratio = 5.4, .index_start = 0.8, .index_end = 0.05,
                            .index_fall = 0.05, .ring = 0.7, .envelope = {0.002, 0.0, 1.0, 0.3}});
}

// With a ring of 0.12 s the amplitude is below 2% after half a second, so a longer hold adds
// little but near-silence.
Buffer glass(const NoteVoice& note) {
    return render_fm(note, {.carrier_ratio = 1.0, .modulator_ratio = 2.0, .index_start = 0.9, .index_end = 0.1,
                            .index_fall = 0.04, .ring = 0.12, .envelope = {0.002, 0.0, 1.0, 0.05}});
}

// One voice means no detune and no beating, which keeps the low end steady.
Buffer soft_bass(const NoteVoice& note) {
    return render_pad(note, {.voices = 1, .harmonics = 4, .rolloff = 2.2, .envelope = {0.02, 0.4, 0.7, 0.3}});
}

Buffer cello(const NoteVoice& note) {
    return render_pad(note, {.voices = 3, .detune_cents = 3.0, .harmonics = 12, .rolloff = 1.2,
                             .vibrato_hz = 5.0, .vibrato_semitones = 0.1, .envelope = {0.35, 1.0, 0.85, 0.8}});
}

Buffer flute(const NoteVoice& note) {
    // VoiceLine wants a MIDI pitch, so the frequency is converted back: 880 Hz becomes 81.
    const double pitch = 69.0 + 12.0 * std::log2(note.hz / 440.0);
    VoiceLine line{.pitch_at = [pitch](double) { return pitch; },
                   .length = note.held,
                   .envelope = {0.08, 0.5, 0.8, 0.3},
                   .vibrato_hz = 5.0,
                   .vibrato_semitones = 0.1,
                   .vibrato_delay = 0.25,
                   .breath = 0.04,
                   .seed = note.seed};
    Buffer out = render_voice_line(line);
    // VoiceLine carries no velocity, so it is applied here.
    for (double& sample : out) sample *= note.velocity;
    return out;
}

}  // namespace sound_synth
