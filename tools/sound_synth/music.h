// The four music loops. Each returns exactly one loop, periodic sample for sample.
#pragma once

#include "tools/sound_synth/oscillator.h"
#include "tools/sound_synth/sequencer.h"

namespace sound_synth {

// The arrangements, exposed so their lengths and tempi can be checked.
Song start_game_song();  // menu: F major, 96 BPM, harp, celesta, warm pad
Song sad1_song();        // A minor, 3/4 at 66 BPM, felt piano over strings
Song sad2_song();        // D minor, 52 BPM, flute and cello over a hollow pad
Song sad3_song();        // G minor, lilting 6/8, music box over electric piano

Buffer start_game_music();
Buffer sad1_music();
Buffer sad2_music();
Buffer sad3_music();

}  // namespace sound_synth
