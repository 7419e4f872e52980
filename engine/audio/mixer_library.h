// SDL_mixer, loaded when the game first opens a sound device rather than when the program
// starts. Linked in, the mixer's decoders (FluidSynth with GLib, JACK, libmodplug, FLAC,
// Opus, mpg123 ...) are loaded and set up at every start, about a fifth of an empty SDL
// program's whole start, even on a machine that has no sound to play. The browser build
// links it as it must (no shared libraries there).
#pragma once

#include <string>

#include <SDL_mixer.h>

namespace engine {

// The SDL_mixer functions the game uses.
struct MixerLibrary {
    int (*open_audio)(int frequency, Uint16 format, int channels, int chunk_size);
    void (*close_audio)();
    int (*allocate_channels)(int count);
    Mix_Chunk* (*load_wav_rw)(SDL_RWops* src, int free_src);
    void (*free_chunk)(Mix_Chunk* chunk);
    int (*play_channel_timed)(int channel, Mix_Chunk* chunk, int loops, int ticks);
    int (*halt_channel)(int channel);
    void (*pause)(int channel);
    void (*resume)(int channel);
    int (*playing)(int channel);
    int (*paused)(int channel);
    int (*volume)(int channel, int volume);
};

// The library, loaded on the first call and kept for the life of the process; null when it
// cannot be loaded or lacks a function (`error` then says why, every time it is asked).
const MixerLibrary* mixer_library(std::string& error);

}  // namespace engine
