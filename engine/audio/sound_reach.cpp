/*
 * Decides from environment variables and well-known paths whether trying to open sound is
 * worthwhile. The lookups come in through SoundProbe, so the decision can be run against made-up
 * answers.
 */
#include "engine/audio/sound_reach.h"

#include <cstdlib>
#include <filesystem>

namespace engine {

bool may_have_sound(const SoundProbe& probe) {
#ifdef __linux__
    // Only null counts as unset; a variable set to an empty string still returns true.
    if (probe.env("SDL_AUDIODRIVER") || probe.env("PULSE_SERVER")) return true;
    if (probe.exists("/dev/snd")) return true;
    for (const char* system : {"/run/pulse/native", "/var/run/pulse/native"})
        if (probe.exists(system)) return true;
    if (const char* run = probe.env("XDG_RUNTIME_DIR")) {
        std::string dir = run;
        for (const char* socket : {"/pulse/native", "/pipewire-0"})
            if (probe.exists(dir + socket)) return true;
    }
    return false;
#else
    (void)probe;
    return true;
#endif
}

SoundProbe this_machine() {
    return {[](const char* name) -> const char* { return std::getenv(name); },
            [](const std::string& path) {
                std::error_code ec;
                // With the error code, a failed lookup counts as absent instead of throwing.
                return std::filesystem::exists(path, ec);
            }};
}

}  // namespace engine
