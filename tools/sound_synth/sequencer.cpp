/*
 * Turns a song into one mono buffer. Each part's notes are summed at their start samples and
 * optionally low-passed, then scaled by gain into a mix that may get reverb. Loop and one-off
 * renders share this path, differing in length and in the edge mode handed down to filter and
 * reverb.
 */
#include "tools/sound_synth/sequencer.h"

#include <cmath>

namespace sound_synth {

namespace {

Buffer render_part(const Part& part, std::size_t part_index, const Song& song, std::size_t length,
                   Edges edges) {
    Buffer out(length, 0.0);
    const double beat_seconds = seconds_per_beat(song);
    for (std::size_t n = 0; n < part.notes.size(); ++n) {
        const Note& note = part.notes[n];
        // The seed comes from position alone: part 0, note 1 gets 104746 on every run, and
        // reordering parts or notes changes it.
        const NoteVoice voice{.hz = midi_to_hz(note.pitch),
                              .held = note.beats * beat_seconds,
                              .velocity = note.velocity,
                              .seed = static_cast<std::uint32_t>(part_index * 7919u + n * 104729u + 17u)};
        const Buffer sound = part.instrument(voice);
        const std::size_t start = samples_for(note.beat * beat_seconds);
        for (std::size_t i = 0; i < sound.size(); ++i) {
            const std::size_t at = start + i;
            if (edges == Edges::kCircular) {
                // With length 100, a sound starting at 90 puts its sample 25 at 15.
                out[at % length] += sound[i];
            } else if (at < length) {
                out[at] += sound[i];
            }
        }
    }
    if (part.low_pass_hz > 0.0) low_pass(out, part.low_pass_hz, edges);
    return out;
}

Buffer render(const Song& song, std::size_t length, Edges edges) {
    Buffer mix(length, 0.0);
    // The circular branch of render_part takes a remainder by length, so zero must stop here.
    if (length == 0) return mix;
    for (std::size_t p = 0; p < song.parts.size(); ++p) {
        const Part& part = song.parts[p];
        const Buffer sound = render_part(part, p, song, length, edges);
        for (std::size_t i = 0; i < length; ++i) mix[i] += part.gain * sound[i];
    }
    if (song.reverb_wet > 0.0) add_reverb(mix, song.reverb_wet, song.reverb_room, song.reverb_damping, edges);
    return mix;
}

}  // namespace

double seconds_per_beat(const Song& song) { return 60.0 / song.bpm; }

// 32 beats at 96 BPM last 20 s, giving 441000 samples.
std::size_t song_samples(const Song& song) { return samples_for(song.beats * seconds_per_beat(song)); }

Buffer render_loop(const Song& song) { return render(song, song_samples(song), Edges::kCircular); }

Buffer render_once(const Song& song, double seconds) { return render(song, samples_for(seconds), Edges::kSilent); }

}  // namespace sound_synth
