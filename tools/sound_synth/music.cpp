#include "tools/sound_synth/music.h"

#include <vector>

namespace sound_synth {

namespace {

using Pitches = std::vector<double>;

// A stretch of harmony: the pad voicing, the tones an arpeggio walks through (low to
// high) and the bass root.
struct Harmony {
    double beat;
    double beats;
    Pitches pad;
    Pitches broken;
    double root;
};

// A melody note written against the bar it falls in.
struct Tune {
    int bar;
    double beat;
    double beats;
    double pitch;
    double velocity = 0.8;
};

std::vector<Note> pad_notes(const std::vector<Harmony>& harmony, double velocity) {
    std::vector<Note> notes;
    for (const Harmony& span : harmony) {
        for (double pitch : span.pad) notes.push_back({span.beat, span.beats, pitch, velocity});
    }
    return notes;
}

// Walks each span's tones in `pattern` order, one every `step` beats; every note rings
// until the harmony changes. The first of each span is a little stronger.
std::vector<Note> broken_chords(const std::vector<Harmony>& harmony, double step, const std::vector<int>& pattern,
                                double velocity) {
    std::vector<Note> notes;
    for (const Harmony& span : harmony) {
        const int count = static_cast<int>(span.beats / step + 0.5);
        for (int i = 0; i < count; ++i) {
            const double offset = i * step;
            const int tone = pattern[static_cast<std::size_t>(i) % pattern.size()];
            const double accent = i == 0 ? 1.15 : (i % 2 == 0 ? 1.0 : 0.85);
            notes.push_back({span.beat + offset, span.beats - offset, span.broken[static_cast<std::size_t>(tone)],
                             velocity * accent});
        }
    }
    return notes;
}

// The root on each of the given beats within every span.
std::vector<Note> bass_notes(const std::vector<Harmony>& harmony, const std::vector<double>& beats, double length,
                             double velocity) {
    std::vector<Note> notes;
    for (const Harmony& span : harmony) {
        for (double beat : beats) {
            if (beat < span.beats) notes.push_back({span.beat + beat, length, span.root, velocity});
        }
    }
    return notes;
}

std::vector<Note> melody(const std::vector<Tune>& tune, double beats_per_bar) {
    std::vector<Note> notes;
    for (const Tune& t : tune) notes.push_back({t.bar * beats_per_bar + t.beat, t.beats, t.pitch, t.velocity});
    return notes;
}

// Harmony is written with `beat` counted in bars (7.5 = halfway through the eighth bar),
// which reads like the score; this turns it into beats.
std::vector<Harmony> bars(double beats_per_bar, std::vector<Harmony> spans) {
    for (Harmony& span : spans) span.beat *= beats_per_bar;
    return spans;
}

}  // namespace

// Warm and hopeful with a wistful turn: I – V/3 – vi – IV – I/3 – ii7 – IVmaj7 – Vsus4 V.
Song start_game_song() {
    constexpr double kBar = 4.0;
    const std::vector<Harmony> harmony = bars(kBar, {
        {0.0, 4, {57, 60, 65}, {53, 60, 65, 69}, 41},      // F
        {1.0, 4, {55, 60, 64}, {52, 55, 60, 64}, 40},      // C/E
        {2.0, 4, {57, 62, 65}, {50, 57, 62, 65}, 38},      // Dm
        {3.0, 4, {58, 62, 65}, {46, 53, 58, 62}, 46},      // Bb
        {4.0, 4, {57, 60, 65}, {45, 53, 57, 60}, 45},      // F/A
        {5.0, 4, {55, 58, 62, 65}, {43, 50, 53, 58}, 43},  // Gm7
        {6.0, 4, {58, 62, 65, 69}, {46, 53, 57, 62}, 46},  // Bbmaj7
        {7.0, 2, {55, 60, 65}, {48, 55, 60, 65}, 48},      // Csus4
        {7.5, 2, {55, 60, 64}, {48, 55, 60, 64}, 48},      // C
    });
    const std::vector<Tune> tune = {
        {0, 0.0, 0.5, 72, 0.7}, {0, 0.5, 0.5, 77}, {0, 1.0, 0.5, 79}, {0, 1.5, 2.5, 81, 0.9},
        {1, 0.0, 1.5, 79}, {1, 1.5, 0.5, 76, 0.7}, {1, 2.0, 2.0, 72},
        {2, 0.0, 0.5, 74, 0.7}, {2, 0.5, 0.5, 77}, {2, 1.0, 1.0, 81}, {2, 2.0, 1.5, 84, 0.9}, {2, 3.5, 0.5, 81, 0.7},
        {3, 0.0, 2.0, 82, 0.9}, {3, 2.0, 1.0, 81}, {3, 3.0, 1.0, 77, 0.7},
        {4, 0.0, 0.5, 72, 0.7}, {4, 0.5, 0.5, 77}, {4, 1.0, 0.5, 79}, {4, 1.5, 1.5, 81, 0.9}, {4, 3.0, 1.0, 84},
        {5, 0.0, 1.5, 82, 0.9}, {5, 1.5, 0.5, 81, 0.7}, {5, 2.0, 1.0, 79}, {5, 3.0, 1.0, 77},
        {6, 0.0, 1.0, 74}, {6, 1.0, 1.0, 77}, {6, 2.0, 2.0, 81, 0.85},
        {7, 0.0, 2.0, 79, 0.8}, {7, 2.0, 2.0, 76, 0.7},
    };
    Song song;
    song.bpm = 96.0;
    song.beats = 8 * kBar;
    song.parts = {
        {warm_pad, 0.24, pad_notes(harmony, 0.8), 1800.0},
        {harp, 0.28, broken_chords(harmony, 0.5, {0, 1, 2, 3, 2, 1, 2, 1}, 0.7), 3500.0},
        {celesta, 0.50, melody(tune, kBar), 5000.0},
        {soft_bass, 0.32, bass_notes(harmony, {0.0, 2.0}, 1.8, 0.8), 900.0},
    };
    song.reverb_wet = 0.30;
    song.reverb_room = 0.75;
    return song;
}

// Am – F – C – G – Am – Dm – F – E: the E at the end leans back into the opening Am.
Song sad1_song() {
    constexpr double kBar = 3.0;
    const std::vector<Harmony> harmony = bars(kBar, {
        {0.0, 3, {57, 60, 64}, {45, 52, 57, 60}, 45},  // Am
        {1.0, 3, {57, 60, 65}, {41, 48, 53, 57}, 41},  // F
        {2.0, 3, {55, 60, 64}, {48, 55, 60, 64}, 48},  // C
        {3.0, 3, {55, 59, 62}, {43, 50, 55, 59}, 43},  // G
        {4.0, 3, {57, 60, 64}, {45, 52, 57, 60}, 45},  // Am
        {5.0, 3, {57, 62, 65}, {50, 57, 62, 65}, 50},  // Dm
        {6.0, 3, {57, 60, 65}, {41, 48, 53, 57}, 41},  // F
        {7.0, 3, {56, 59, 64}, {40, 47, 52, 56}, 40},  // E
    });
    const std::vector<Tune> tune = {
        {0, 0.0, 1.5, 76, 0.85}, {0, 1.5, 0.5, 74, 0.6}, {0, 2.0, 1.0, 72, 0.7},
        {1, 0.0, 2.0, 69, 0.8}, {1, 2.0, 1.0, 72, 0.65},
        {2, 0.0, 1.0, 76, 0.8}, {2, 1.0, 1.0, 74, 0.7}, {2, 2.0, 1.0, 72, 0.65},
        {3, 0.0, 2.0, 71, 0.8}, {3, 2.0, 1.0, 74, 0.65},
        {4, 0.0, 1.5, 72, 0.85}, {4, 1.5, 0.5, 71, 0.6}, {4, 2.0, 1.0, 69, 0.7},
        {5, 0.0, 2.0, 77, 0.9}, {5, 2.0, 0.5, 76, 0.65}, {5, 2.5, 0.5, 74, 0.6},
        {6, 0.0, 1.0, 72, 0.75}, {6, 1.0, 1.0, 69, 0.65}, {6, 2.0, 1.0, 74, 0.7},
        {7, 0.0, 1.0, 71, 0.75}, {7, 1.0, 1.0, 68, 0.65}, {7, 2.0, 1.0, 71, 0.6},
    };
    Song song;
    song.bpm = 66.0;
    song.beats = 8 * kBar;
    song.parts = {
        {string_pad, 0.26, pad_notes(harmony, 0.8), 1500.0},
        {felt_piano, 0.26, broken_chords(harmony, 0.5, {0, 1, 2, 3, 2, 1}, 0.6), 2500.0},
        {felt_piano, 0.55, melody(tune, kBar), 3200.0},
    };
    song.reverb_wet = 0.35;
    song.reverb_room = 0.85;
    song.reverb_damping = 0.5;
    return song;
}

// Dm – Bbmaj7 – Gm – Asus4 A, very slow: a lament carried by breath and bow.
Song sad2_song() {
    constexpr double kBar = 4.0;
    const std::vector<Harmony> harmony = bars(kBar, {
        {0.0, 4, {57, 62, 65}, {}, 50},  // Dm
        {1.0, 4, {57, 62, 65}, {}, 46},  // Bbmaj7 (the pad keeps its tones; the bass moves)
        {2.0, 4, {58, 62, 67}, {}, 43},  // Gm
        {3.0, 2, {57, 62, 64}, {}, 45},  // Asus4
        {3.5, 2, {57, 61, 64}, {}, 45},  // A
    });
    const std::vector<Tune> tune = {
        {0, 0.0, 1.5, 74, 0.8}, {0, 1.5, 0.5, 76, 0.6}, {0, 2.0, 1.5, 77, 0.85}, {0, 3.5, 0.5, 76, 0.6},
        {1, 0.0, 2.0, 74, 0.8}, {1, 2.0, 2.0, 69, 0.7},
        {2, 0.0, 1.0, 70, 0.75}, {2, 1.0, 1.0, 69, 0.7}, {2, 2.0, 1.5, 67, 0.75}, {2, 3.5, 0.5, 69, 0.6},
        {3, 0.0, 2.0, 74, 0.8}, {3, 2.0, 1.8, 73, 0.7},
    };
    // The cello holds each root for the whole bar (the last bar keeps its A through both halves).
    const std::vector<Note> cello_line = {
        {0.0, 3.8, 50, 0.8}, {4.0, 3.8, 46, 0.8}, {8.0, 3.8, 43, 0.8}, {12.0, 3.8, 45, 0.8},
    };
    Song song;
    song.bpm = 52.0;
    song.beats = 4 * kBar;
    song.parts = {
        {hollow_pad, 0.30, pad_notes(harmony, 0.8), 1400.0},
        {cello, 0.30, cello_line, 1200.0},
        {flute, 0.50, melody(tune, kBar), 4000.0},
    };
    song.reverb_wet = 0.40;
    song.reverb_room = 0.9;
    song.reverb_damping = 0.55;
    return song;
}

// Gm – Eb – Bb – F – Cm – Gm – Eb – D in 6/8 (the beat here is the eighth note).
Song sad3_song() {
    constexpr double kBar = 6.0;
    const std::vector<Harmony> harmony = bars(kBar, {
        {0.0, 6, {55, 58, 62}, {43, 50, 55, 58}, 43},  // Gm
        {1.0, 6, {55, 58, 63}, {39, 46, 51, 55}, 39},  // Eb
        {2.0, 6, {53, 58, 62}, {46, 53, 58, 62}, 46},  // Bb
        {3.0, 6, {53, 57, 60}, {41, 48, 53, 57}, 41},  // F
        {4.0, 6, {55, 60, 63}, {48, 55, 60, 63}, 48},  // Cm
        {5.0, 6, {55, 58, 62}, {43, 50, 55, 58}, 43},  // Gm
        {6.0, 6, {55, 58, 63}, {39, 46, 51, 55}, 39},  // Eb
        {7.0, 6, {54, 57, 62}, {38, 45, 50, 54}, 38},  // D
    });
    const std::vector<Tune> tune = {
        {0, 0, 3, 86, 0.8}, {0, 3, 2, 82, 0.7}, {0, 5, 1, 81, 0.6},
        {1, 0, 3, 79, 0.8}, {1, 3, 3, 82, 0.7},
        {2, 0, 2, 77, 0.75}, {2, 2, 1, 79, 0.6}, {2, 3, 2, 77, 0.7}, {2, 5, 1, 74, 0.6},
        {3, 0, 3, 72, 0.75}, {3, 3, 3, 77, 0.7},
        {4, 0, 3, 79, 0.8}, {4, 3, 2, 75, 0.7}, {4, 5, 1, 74, 0.6},
        {5, 0, 3, 82, 0.8}, {5, 3, 2, 81, 0.7}, {5, 5, 1, 79, 0.6},
        {6, 0, 2, 79, 0.75}, {6, 2, 1, 77, 0.6}, {6, 3, 3, 75, 0.7},
        {7, 0, 3, 78, 0.8}, {7, 3, 3, 81, 0.7},
    };
    Song song;
    song.bpm = 138.0;
    song.beats = 8 * kBar;
    song.parts = {
        {warm_pad, 0.22, pad_notes(harmony, 0.7), 900.0},
        {electric_piano, 0.26, broken_chords(harmony, 1.0, {0, 1, 2, 3, 2, 1}, 0.65), 2200.0},
        {music_box, 0.50, melody(tune, kBar), 6000.0},
        {soft_bass, 0.26, bass_notes(harmony, {0.0}, 5.5, 0.8), 700.0},
    };
    song.reverb_wet = 0.35;
    song.reverb_room = 0.8;
    return song;
}

Buffer start_game_music() { return render_loop(start_game_song()); }
Buffer sad1_music() { return render_loop(sad1_song()); }
Buffer sad2_music() { return render_loop(sad2_song()); }
Buffer sad3_music() { return render_loop(sad3_song()); }

}  // namespace sound_synth
