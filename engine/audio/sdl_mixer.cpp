/*
 * Makes SDL_mixer channels follow the audio sources. make_sdl_mixer clears the hurdles in order
 * (device probe, library, SDL audio, open device) and falls back to silence at the first that
 * fails. Each frame sync() pairs every live source with a Track and a channel, and bring_in_line()
 * compares the source with what the track last recorded and the channel's own state, calling the
 * mixer only for differences. Channels of vanished sources are reused, while loaded chunks stay
 * cached until the destructor.
 */
#include "engine/audio/sdl_mixer.h"
#include "engine/audio/mixer_library.h"
#include "engine/audio/sound_reach.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <iostream>

#include "engine/core/game_object.h"

namespace engine {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChunkSize = 1024;  // about 23 ms at 44.1 kHz: short enough for button clicks

// A paused channel still counts as playing for Mix_Playing.
bool sounding(const MixerLibrary& mix, int channel) { return mix.playing(channel) && !mix.paused(channel); }

// Halts a channel and clears its pause, so the next sound on it starts clean.
void halt(const MixerLibrary& mix, int channel) {
    mix.resume(channel);
    mix.halt_channel(channel);
}

}  // namespace

std::unique_ptr<Mixer> make_sdl_mixer(std::filesystem::path assets_root) {
    if (!may_have_sound(this_machine())) {
        std::cerr << "AUDIO: no sound device (no sound card and no sound server); playing silently\n";
        return std::make_unique<NullMixer>();
    }
    std::string error;
    const MixerLibrary* mix = mixer_library(error);
    if (!mix) {
        std::cerr << "AUDIO: no sound (" << error << "); playing silently\n";
        return std::make_unique<NullMixer>();
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::cerr << "AUDIO: no sound device (" << SDL_GetError() << "); playing silently\n";
        return std::make_unique<NullMixer>();
    }
    if (mix->open_audio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkSize) != 0) {
        std::cerr << "AUDIO: no sound device (" << SDL_GetError() << "); playing silently\n";
        // No SdlMixer exists yet whose destructor would undo the SDL_InitSubSystem above.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<NullMixer>();
    }
    // SDL_mixer marks a paused channel with the tick count, so a pause at tick 0 (in the
    // first millisecond after SDL starts) would read as no pause at all.
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    return std::make_unique<SdlMixer>(*mix, std::move(assets_root));
}

SdlMixer::SdlMixer(const MixerLibrary& mix, std::filesystem::path assets_root) : mix_(mix), assets_root_(std::move(assets_root)) {
    // Asking for -1 channels changes nothing and returns the current count.
    channels_allocated_ = mix_.allocate_channels(-1);
}

SdlMixer::~SdlMixer() {
    // The order matters: a playing channel reads from its chunk, so all channels (-1) are halted
    // before the chunks are freed, and the device closes only after that.
    mix_.halt_channel(-1);
    for (auto& [path, chunk] : chunks_)
        if (chunk) mix_.free_chunk(chunk);
    mix_.close_audio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlMixer::channel_of(const AudioSource& source) const {
    auto it = tracks_.find(source.life().get());
    return it == tracks_.end() ? -1 : it->second.channel;
}

void SdlMixer::sync(const std::vector<AudioSource*>& sources) {
    // Mark and sweep: each track starts unseen, the loop marks those still listed, and the last
    // loop releases the rest.
    for (auto& [key, track] : tracks_) track.seen = false;
    for (AudioSource* source : sources) {
        if (!source || !source->alive()) continue;
        auto [it, added] = tracks_.try_emplace(source->life().get());
        Track& track = it->second;
        if (added) {
            // Holding the token lets the sweep below read the life cell even after the source
            // itself is gone.
            track.life = source->life();
            track.channel = take_channel();
        }
        track.seen = true;
        bring_in_line(*source, track);
    }
    // Sources destroyed or gone from the list give their channels back.
    for (auto it = tracks_.begin(); it != tracks_.end();) {
        if (it->second.seen && *it->second.life) {
            ++it;
        } else {
            release(it->second);
            it = tracks_.erase(it);
        }
    }
}

void SdlMixer::bring_in_line(AudioSource& source, Track& track) {
    const int ch = track.channel;
    // Maps 0..1 onto the mixer's integer range, so 0.5 gives 64 of 128. A new track holds -1,
    // which no clamped volume yields, so its channel is always set on the first sync.
    int volume = static_cast<int>(std::lround(source.volume() * MIX_MAX_VOLUME));
    if (volume != track.volume) {
        mix_.volume(ch, volume);
        track.volume = volume;
    }
    bool stopped = !source.is_playing() && !source.is_paused();
    // A new track's count is 0, so a source played before it was first seen starts now. Several
    // plays between two syncs give one start, and the count is recorded even when nothing can be
    // played, so a failure is not retried every frame.
    if (source.play_count() != track.play_count) {
        track.play_count = source.play_count();
        // A play followed by a stop within one frame is heard as nothing.
        if (!stopped) {
            if (Mix_Chunk* chunk = chunk_for(source)) {
                // Loops of -1 repeat without end and 0 plays once; the last -1 sets no time limit.
                if (mix_.play_channel_timed(ch, chunk, source.loop ? -1 : 0, -1) < 0)
                    std::cerr << "AUDIO: " << source.game_object().path() << ": cannot play '" << source.clip->path
                              << "' (" << SDL_GetError() << ")\n";
            }
        }
    }
    // Runs after the start above, so a play followed by a pause in the same frame starts the sound
    // and pauses it at once.
    if (stopped) {
        // Also true for a paused channel, which therefore gets halted and unpaused too.
        if (mix_.playing(ch)) halt(mix_, ch);
    } else if (source.is_paused()) {
        if (sounding(mix_, ch)) mix_.pause(ch);
    } else if (mix_.paused(ch)) {
        mix_.resume(ch);
    }
}

Mix_Chunk* SdlMixer::chunk_for(const AudioSource& source) {
    if (!source.clip || source.clip->path.empty()) return nullptr;
    const std::string& rel = source.clip->path;
    auto it = chunks_.find(rel);
    if (it != chunks_.end()) return it->second;
    // The final 1 makes the mixer close the opened file itself.
    Mix_Chunk* chunk = mix_.load_wav_rw(SDL_RWFromFile((assets_root_ / rel).string().c_str(), "rb"), 1);
    if (!chunk)
        std::cerr << "AUDIO: " << source.game_object().path() << ": cannot load '" << rel << "' (" << SDL_GetError()
                  << "); it stays silent\n";
    chunks_.emplace(rel, chunk);
    return chunk;
}

int SdlMixer::take_channel() {
    if (!free_channels_.empty()) {
        int ch = free_channels_.back();
        free_channels_.pop_back();
        return ch;
    }
    // With 8 channels allocated, the ninth source in use at once raises the count to 16 and the
    // seventeenth to 32. Channels already handed out keep their numbers.
    if (channels_used_ >= channels_allocated_)
        channels_allocated_ = mix_.allocate_channels(std::max(16, channels_allocated_ * 2));
    return channels_used_++;
}

void SdlMixer::release(Track& track) {
    halt(mix_, track.channel);
    // Volume belongs to the channel, not to the sound, and would otherwise outlast this source.
    mix_.volume(track.channel, MIX_MAX_VOLUME);
    free_channels_.push_back(track.channel);
}

}  // namespace engine
