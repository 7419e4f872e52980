// When the mixer may skip SDL's audio altogether: only with no sound card and no sound
// server in sight (Linux), never when the user picked a driver.
#include "engine/audio/sound_reach.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using engine::may_have_sound;
using engine::SoundProbe;

namespace {

// Fakes the environment and the file system for one case. The two lambdas share their data through
// shared_ptr, so a copied probe reads the same maps, and a pointer returned by c_str() stays good
// as long as a copy of the first lambda lives.
SoundProbe probe(std::map<std::string, std::string> env, std::set<std::string> files) {
    auto e = std::make_shared<std::map<std::string, std::string>>(std::move(env));
    auto f = std::make_shared<std::set<std::string>>(std::move(files));
    return {[e](const char* name) -> const char* {
                auto it = e->find(name);
                // A missing name gives null, as getenv does, so an unset variable stays distinct
                // from one set to an empty text.
                return it == e->end() ? nullptr : it->second.c_str();
            },
            [f](const std::string& path) { return f->count(path) > 0; }};
}

TEST(SoundReach, OnlyNoCardAndNoServerMeansNoSound) {
#ifndef __linux__
    // GTEST_SKIP returns from the test, so the table below is not run on other systems.
    GTEST_SKIP() << "the probe only decides on Linux";
#endif
    struct Case {
        const char* what;
        std::map<std::string, std::string> env;
        std::set<std::string> files;
        bool may;
    } cases[] = {
        {"nothing at all", {}, {}, false},
        {"a sound card", {}, {"/dev/snd"}, true},
        {"a user's PulseAudio", {{"XDG_RUNTIME_DIR", "/run/user/1000"}}, {"/run/user/1000/pulse/native"}, true},
        {"a user's PipeWire", {{"XDG_RUNTIME_DIR", "/run/user/1000"}}, {"/run/user/1000/pipewire-0"}, true},
        {"a runtime folder without a server", {{"XDG_RUNTIME_DIR", "/run/user/1000"}}, {}, false},
        {"a system-wide PulseAudio", {}, {"/run/pulse/native"}, true},
        {"a remote sound server", {{"PULSE_SERVER", "tcp:studio"}}, {}, true},
        {"a driver picked by the user", {{"SDL_AUDIODRIVER", "dummy"}}, {}, true},
    };
    // The last two rows list no files at all, so the variable alone must turn the answer to true,
    // even for the driver "dummy".
    for (const Case& c : cases) EXPECT_EQ(may_have_sound(probe(c.env, c.files)), c.may) << c.what;
}

}  // namespace
