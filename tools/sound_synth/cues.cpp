#include "tools/sound_synth/cues.h"

#include <cmath>

#include "tools/sound_synth/envelope.h"
#include "tools/sound_synth/filters.h"
#include "tools/sound_synth/instruments.h"
#include "tools/sound_synth/sequencer.h"

namespace sound_synth {

namespace {

// Beats are seconds in every cue (60 BPM), which keeps the timings readable.
Song cue_song(std::vector<Part> parts, double reverb_wet) {
    Song song;
    song.bpm = 60.0;
    song.parts = std::move(parts);
    song.reverb_wet = reverb_wet;
    song.reverb_room = 0.5;
    song.reverb_damping = 0.5;
    return song;
}

// The warm pad with a quicker swell, so a chord fits inside a short cue.
Buffer quick_pad(const NoteVoice& note) {
    return render_pad(note, {.voices = 3, .detune_cents = 7.0, .harmonics = 8, .rolloff = 1.6,
                             .envelope = {0.15, 0.5, 0.8, 0.5}});
}

void mix_into(Buffer& mix, const Buffer& sound, double gain, double start_seconds = 0.0) {
    const std::size_t start = samples_for(start_seconds);
    for (std::size_t i = 0; i < sound.size() && start + i < mix.size(); ++i) mix[start + i] += gain * sound[i];
}

}  // namespace

Buffer btn_play_cue() {
    Song song = cue_song({{glass, 1.0, {{0.0, 0.05, 84, 0.8}, {0.06, 0.08, 91, 1.0}}, 0.0}}, 0.12);
    return render_once(song, 0.32);
}

Buffer btn_gameplay_cue() {
    // A sine whose pitch drops quickly, like a cork: soft, round and short.
    Buffer out(samples_for(0.14), 0.0);
    Phasor phase;
    Random random(3);
    OnePoleLowPass tap(1800.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double hz = 420.0 + 700.0 * std::exp(-t / 0.012);
        const double body = sine(phase.next(hz)) * std::exp(-t / 0.03);
        // A breath of filtered noise for the first few milliseconds gives it a touch point.
        const double touch = tap.process(random.bipolar()) * std::exp(-t / 0.003);
        out[i] = smooth_step(t / 0.0015) * (body + 0.5 * touch);
    }
    low_pass(out, 3000.0, Edges::kSilent);
    return out;
}

Buffer choose_cue() {
    Song song = cue_song({{celesta, 1.0, {{0.0, 0.12, 79, 0.8}, {0.08, 0.3, 86, 0.9}}, 6000.0},
                          {celesta, 0.35, {{0.08, 0.3, 74, 0.6}}, 4000.0}},
                         0.18);
    return render_once(song, 0.55);
}

Buffer start_question_cue() {
    // Two "syllables": a level hum, then a second that lifts like a question.
    const auto hum = [](double) { return 69.0; };
    const auto lift = [](double t) { return 71.0 + 5.0 * smooth_step(t / 0.28); };
    const VoiceLine first{.pitch_at = hum, .length = 0.16, .envelope = {0.04, 0.2, 0.85, 0.08},
                          .vibrato_semitones = 0.0, .breath = 0.03, .seed = 11};
    const VoiceLine second{.pitch_at = lift, .length = 0.36, .envelope = {0.05, 0.3, 0.85, 0.16},
                           .vibrato_hz = 6.0, .vibrato_semitones = 0.15, .vibrato_delay = 0.25, .breath = 0.03,
                           .seed = 12};
    Buffer out(samples_for(0.9), 0.0);
    mix_into(out, render_voice_line(first), 0.8);
    mix_into(out, render_voice_line(second), 1.0, 0.3);
    // A faint sparkle on top of the question.
    mix_into(out, celesta({.hz = midi_to_hz(88), .held = 0.2, .velocity = 0.2, .seed = 13}), 1.0, 0.5);
    low_pass(out, 3500.0, Edges::kSilent);
    add_reverb(out, 0.2, 0.5, 0.5, Edges::kSilent);
    return out;
}

Buffer true_gameplay_cue() {
    const std::vector<Note> arpeggio = {
        {0.00, 0.6, 72, 0.7}, {0.09, 0.6, 76, 0.75}, {0.18, 0.6, 79, 0.8}, {0.27, 0.7, 84, 1.0},
    };
    const std::vector<Note> chord = {{0.25, 0.5, 60, 0.7}, {0.25, 0.5, 64, 0.6}, {0.25, 0.5, 67, 0.6}};
    Song song = cue_song({{celesta, 0.8, arpeggio, 6000.0}, {harp, 0.6, arpeggio, 4000.0}, {quick_pad, 0.5, chord, 2000.0}},
                         0.22);
    return render_once(song, 1.35);
}

Buffer false_gameplay_cue() {
    // A sigh: a held note, then a lower one that sinks a semitone further as it fades.
    const auto first_pitch = [](double) { return 69.0; };
    const auto second_pitch = [](double t) { return 65.0 - 1.0 * smooth_step((t - 0.15) / 0.5); };
    const VoiceLine first{.pitch_at = first_pitch, .length = 0.28, .envelope = {0.05, 0.3, 0.85, 0.12},
                          .vibrato_semitones = 0.0, .breath = 0.03, .seed = 21};
    const VoiceLine second{.pitch_at = second_pitch, .length = 0.62, .envelope = {0.06, 0.4, 0.8, 0.28},
                           .vibrato_hz = 5.0, .vibrato_semitones = 0.12, .vibrato_delay = 0.2, .breath = 0.03,
                           .seed = 22};
    Buffer out(samples_for(1.35), 0.0);
    mix_into(out, render_voice_line(first), 0.85);
    mix_into(out, render_voice_line(second), 1.0, 0.36);
    // A soft minor chord underneath so the fall sounds kind rather than like an error.
    for (double pitch : {57.0, 60.0, 64.0}) {
        mix_into(out, quick_pad({.hz = midi_to_hz(pitch), .held = 0.45, .velocity = 0.25, .seed = 23}), 1.0, 0.3);
    }
    low_pass(out, 2400.0, Edges::kSilent);
    add_reverb(out, 0.25, 0.6, 0.5, Edges::kSilent);
    return out;
}

}  // namespace sound_synth
