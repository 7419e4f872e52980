// The SDL_mixer back end: each AudioSource gets its own mixer channel, and once a frame the
// channel is brought in line with what the source says (restart, pause, resume, stop,
// volume). The source's own state stays the authority: a sound the mixer finishes a little
// before the source's clock does is left alone. Sounds are loaded once per clip path. On a
// machine with no sound device make_sdl_mixer says so in one "AUDIO:" line and hands back a
// NullMixer instead. SDL_mixer itself is loaded only then (mixer_library.h).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio.h"

struct Mix_Chunk;

namespace engine {

struct MixerLibrary;

// An SDL_mixer back end for sounds under `assets_root`, or a NullMixer (with one line on
// stderr) when SDL audio or the mixer cannot be opened. Never throws for a missing device.
std::unique_ptr<Mixer> make_sdl_mixer(std::filesystem::path assets_root);

class SdlMixer final : public Mixer {
public:
    // Use make_sdl_mixer; this assumes the audio device is already open (through `mix`) and
    // closes it.
    SdlMixer(const MixerLibrary& mix, std::filesystem::path assets_root);
    ~SdlMixer() override;
    SdlMixer(const SdlMixer&) = delete;
    SdlMixer& operator=(const SdlMixer&) = delete;

    void sync(const std::vector<AudioSource*>& sources) override;

    // The mixer channel a source plays on, or -1 if the source has not been seen by sync.
    int channel_of(const AudioSource& source) const;

private:
    // One per source seen; keyed by the source's life cell so a freed source's address
    // being reused by a new one cannot be mistaken for it.
    struct Track {
        LifeToken life;
        int channel = -1;
        unsigned play_count = 0;
        int volume = -1;  // last value given to Mix_Volume
        bool seen = false;
    };

    void bring_in_line(AudioSource& source, Track& track);
    Mix_Chunk* chunk_for(const AudioSource& source);
    int take_channel();
    void release(Track& track);

    const MixerLibrary& mix_;
    std::filesystem::path assets_root_;
    std::unordered_map<Object* const*, Track> tracks_;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;  // null: failed to load (told once)
    std::vector<int> free_channels_;
    int channels_used_ = 0;
    int channels_allocated_ = 0;
};

}  // namespace engine
