// Whether this machine can have sound at all, asked before SDL's audio is started. On Linux
// with neither a sound card (/dev/snd) nor a sound server to talk to, SDL's ALSA back end
// can only fail, noisily (its library prints a page of errors) and with a device-watching
// thread that then holds up shutdown; the mixer says "no sound device" once instead.
#pragma once

#include <functional>
#include <string>

namespace engine {

struct SoundProbe {
    std::function<const char*(const char*)> env;            // an environment variable, or null
    std::function<bool(const std::string&)> exists;         // whether a file or folder exists
};

// False only when it is certain there is nothing to play on; true where it cannot tell
// (other systems, a driver chosen with SDL_AUDIODRIVER, a remote sound server).
bool may_have_sound(const SoundProbe& probe);
// The probe of this process's environment and file system.
SoundProbe this_machine();

}  // namespace engine
