/*
 * Holds the table of sounds and takes each from its render function to a finished WAV file:
 * render, fade if it is a cue, set the peak, convert to 16 bits, encode. write_all runs these
 * steps on one thread per sound, then collects and writes the files one at a time in table order.
 */
#include "tools/sound_synth/catalogue.h"

#include <array>
#include <future>
#include <system_error>

#include "tools/sound_synth/cues.h"
#include "tools/sound_synth/master.h"
#include "tools/sound_synth/music.h"
#include "tools/sound_synth/wav_writer.h"

namespace sound_synth {

namespace {

// The flag marks loops, which render_pcm leaves unfaded. The table's order is also the order of
// the report.
constexpr std::array kSounds = {
    SoundDef{"start_game.wav", true, start_game_music},
    SoundDef{"sad1.wav", true, sad1_music},
    SoundDef{"sad2.wav", true, sad2_music},
    SoundDef{"sad3.wav", true, sad3_music},
    SoundDef{"btn_play.wav", false, btn_play_cue},
    SoundDef{"btn_gameplay.wav", false, btn_gameplay_cue},
    SoundDef{"choose.wav", false, choose_cue},
    SoundDef{"start_question.wav", false, start_question_cue},
    SoundDef{"true_gameplay.wav", false, true_gameplay_cue},
    SoundDef{"false_gameplay.wav", false, false_gameplay_cue},
};

// Cue edges: short enough to keep a button's snap, long enough that nothing clicks.
constexpr double kCueFadeIn = 0.002;
constexpr double kCueFadeOut = 0.03;

}  // namespace

// The table has static storage, so the span stays valid for the whole program.
std::span<const SoundDef> catalogue() { return kSounds; }

std::vector<std::int16_t> render_pcm(const SoundDef& sound) {
    Buffer buffer = sound.render();
    // Loops are left untouched at the edges: a fade there would be a dip at every repeat.
    if (!sound.loops) fade_edges(buffer, kCueFadeIn, kCueFadeOut);
    // Comes after the fade, which could otherwise lower a peak near an edge.
    normalise_peak(buffer);
    return to_pcm16(buffer);
}

std::vector<std::uint8_t> render_wav(const SoundDef& sound) { return encode_wav(render_pcm(sound), kSampleRate); }

WriteReport write_all(const std::filesystem::path& out_dir) {
    WriteReport report;
    std::error_code error;
    std::filesystem::create_directories(out_dir, error);
    if (error || !std::filesystem::is_directory(out_dir)) {
        report.errors.push_back(out_dir.string() + ": cannot use as the output folder (" +
                                (error ? error.message() : std::string("not a directory")) + ")");
        return report;
    }
    std::vector<std::future<std::vector<std::uint8_t>>> jobs;
    // std::cref passes the table entry itself, which outlives the threads.
    for (const SoundDef& sound : kSounds) jobs.push_back(std::async(std::launch::async, render_wav, std::cref(sound)));
    for (std::size_t i = 0; i < kSounds.size(); ++i) {
        const std::filesystem::path path = out_dir / kSounds[i].file_name;
        // Waits for this sound, and rethrows here if its rendering threw.
        const std::vector<std::uint8_t> bytes = jobs[i].get();
        // A file that cannot be written is noted, and the others are still written.
        if (std::string message = write_file(path, bytes); !message.empty()) {
            report.errors.push_back(std::move(message));
        } else {
            report.written.push_back(path.string());
        }
    }
    return report;
}

}  // namespace sound_synth
