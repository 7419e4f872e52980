// The interface sounds: short one-off cues that start and end in silence.
#pragma once

#include "tools/sound_synth/oscillator.h"

namespace sound_synth {

Buffer btn_play_cue();        // play / next: two bright rising pings, 0.32 s
Buffer btn_gameplay_cue();    // in-level panel buttons: a soft pop, 0.14 s
Buffer choose_cue();          // a prediction card was tapped: a rising chime, 0.55 s
Buffer start_question_cue();  // the panel asks: a curious rising "hmm?", 0.9 s
Buffer true_gameplay_cue();   // right: a happy major arpeggio, 1.35 s
Buffer false_gameplay_cue();  // wrong: a gentle falling "aww", 1.35 s

}  // namespace sound_synth
