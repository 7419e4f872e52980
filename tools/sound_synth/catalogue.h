// Every sound the game plays, by file name, and the step that writes them all.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/sound_synth/oscillator.h"

namespace sound_synth {

struct SoundDef {
    std::string_view file_name;  // in assets/sounds/
    bool loops;                  // music: seamless loop; otherwise a one-off cue
    Buffer (*render)();
};

// Music first, then the interface cues.
std::span<const SoundDef> catalogue();

// The finished 16-bit samples: peak at kPeakDbfs; cues faded in and out at their edges.
std::vector<std::int16_t> render_pcm(const SoundDef& sound);

// The finished file contents.
std::vector<std::uint8_t> render_wav(const SoundDef& sound);

struct WriteReport {
    std::vector<std::string> written;  // paths
    std::vector<std::string> errors;   // one message a failure, naming the file
};

// Renders every sound into `out_dir`, creating the folder if needed. Sounds render in
// parallel; the bytes do not depend on it.
WriteReport write_all(const std::filesystem::path& out_dir);

}  // namespace sound_synth
