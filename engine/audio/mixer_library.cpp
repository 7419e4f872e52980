#include "engine/audio/mixer_library.h"

#include <SDL.h>

#include <type_traits>

namespace engine {

namespace {

#ifdef __EMSCRIPTEN__
MixerLibrary linked() {
    return {Mix_OpenAudio, Mix_CloseAudio, Mix_AllocateChannels, Mix_LoadWAV_RW, Mix_FreeChunk, Mix_PlayChannelTimed,
            Mix_HaltChannel, Mix_Pause,     Mix_Resume,           Mix_Playing,    Mix_Paused,    Mix_Volume};
}
#else
// SDL_mixer 2's name for its shared library on this system, as its runtime package installs it.
#if defined(__APPLE__)
constexpr const char* kLibrary = "libSDL2_mixer-2.0.0.dylib";
#elif defined(_WIN32)
constexpr const char* kLibrary = "SDL2_mixer.dll";
#else
constexpr const char* kLibrary = "libSDL2_mixer-2.0.so.0";
#endif

// Loads every function or none; `error` names what is missing.
bool load(MixerLibrary& lib, std::string& error) {
    void* handle = SDL_LoadObject(kLibrary);
    if (!handle) {
        error = std::string("cannot load ") + kLibrary + ": " + SDL_GetError();
        return false;
    }
    bool ok = true;
    auto take = [&](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(SDL_LoadFunction(handle, name));
        if (!fn && ok) {
            error = std::string(kLibrary) + " has no " + name;
            ok = false;
        }
    };
    take(lib.open_audio, "Mix_OpenAudio");
    take(lib.close_audio, "Mix_CloseAudio");
    take(lib.allocate_channels, "Mix_AllocateChannels");
    take(lib.load_wav_rw, "Mix_LoadWAV_RW");
    take(lib.free_chunk, "Mix_FreeChunk");
    take(lib.play_channel_timed, "Mix_PlayChannelTimed");
    take(lib.halt_channel, "Mix_HaltChannel");
    take(lib.pause, "Mix_Pause");
    take(lib.resume, "Mix_Resume");
    take(lib.playing, "Mix_Playing");
    take(lib.paused, "Mix_Paused");
    take(lib.volume, "Mix_Volume");
    if (!ok) SDL_UnloadObject(handle);
    return ok;  // a loaded library stays: its audio thread may run until the process ends
}
#endif

}  // namespace

const MixerLibrary* mixer_library(std::string& error) {
#ifdef __EMSCRIPTEN__
    static const MixerLibrary lib = linked();
    (void)error;
    return &lib;
#else
    static MixerLibrary lib{};
    static std::string failed;
    static const bool ok = load(lib, failed);
    if (!ok) error = failed;
    return ok ? &lib : nullptr;
#endif
}

}  // namespace engine
