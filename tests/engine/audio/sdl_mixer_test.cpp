// The SDL mixer on SDL's dummy audio driver (no sound card needed): each source's channel
// follows play, pause, resume, stop and volume; channels are handed back when sources go.
// On a driver that does not exist the factory falls back to silence with one line.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/audio/sdl_mixer.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

// Runs SDL_mixer on SDL's dummy driver and compares each AudioSource with the channel it was
// given. A test changes the source, calls sync with the list of sources, and then asks SDL_mixer
// about the channel by number; the mixer catches up with a source in sync. The driver is chosen
// through an environment variable, which belongs to the whole process, so each test opens its own
// mixer first. The last two tests also read stderr, where a problem must be told in one line.
const std::filesystem::path kAssets = std::filesystem::path(FORESIGHT_SOURCE_DIR) / "assets";

// The world owns the returned source. The clip is just a path and a length here, so a missing file
// is first noticed in sync.
AudioSource& add_source(World& world, const std::string& name, const std::string& clip = "sounds/choose.wav") {
    auto& source = world.create(name).add_component<AudioSource>();
    source.clip = std::make_shared<AudioClip>(AudioClip{clip, 0.55});
    // Looping, so the dummy device cannot finish the sound between a step and its check.
    source.loop = true;
    return source;
}

std::unique_ptr<Mixer> open_mixer(const char* driver) {
    // Must come before the mixer is made, since SDL reads the variable when it opens audio. The 1
    // overwrites the value left by an earlier test.
    setenv("SDL_AUDIODRIVER", driver, 1);
    return make_sdl_mixer(kAssets);
}

}  // namespace

TEST(SdlMixer, ChannelFollowsSource) {
    auto mixer = open_mixer("dummy");
    // The factory may return a NullMixer instead, and the cast then gives null.
    auto* sdl = dynamic_cast<SdlMixer*>(mixer.get());
    ASSERT_NE(sdl, nullptr) << "the dummy driver should open";
    World world;
    AudioSource& source = add_source(world, "Speaker");
    std::vector<AudioSource*> sources{&source};

    mixer->sync(sources);
    // A source gets its channel at the first sync, even before it is played.
    const int ch = sdl->channel_of(source);
    ASSERT_GE(ch, 0);
    EXPECT_EQ(Mix_Playing(ch), 0) << "not played yet";

    source.play();
    mixer->sync(sources);
    EXPECT_EQ(Mix_Playing(ch), 1);
    EXPECT_EQ(Mix_Paused(ch), 0);
    // A volume of -1 asks for the current value without changing it.
    EXPECT_EQ(Mix_Volume(ch, -1), MIX_MAX_VOLUME);

    source.pause();
    mixer->sync(sources);
    EXPECT_EQ(Mix_Paused(ch), 1);

    source.set_volume(0.5f);
    mixer->sync(sources);
    // MIX_MAX_VOLUME is 128, so 0.5 gives 64. The change reaches the channel while it is paused.
    EXPECT_EQ(Mix_Volume(ch, -1), MIX_MAX_VOLUME / 2);

    source.resume();
    mixer->sync(sources);
    EXPECT_EQ(Mix_Paused(ch), 0);
    EXPECT_EQ(Mix_Playing(ch), 1);

    source.stop();
    mixer->sync(sources);
    EXPECT_EQ(Mix_Playing(ch), 0);

    // Played and paused before the mixer first hears of it: starts, then pauses.
    source.play();
    source.pause();
    mixer->sync(sources);
    // SDL_mixer counts a paused channel as playing, so both values are 1 for a sound that has
    // started and is held.
    EXPECT_EQ(Mix_Playing(ch), 1);
    EXPECT_EQ(Mix_Paused(ch), 1);
    EXPECT_EQ(sdl->channel_of(source), ch) << "a source keeps its channel";
}

TEST(SdlMixer, ChannelsFreedWithTheirSources) {
    auto mixer = open_mixer("dummy");
    auto* sdl = dynamic_cast<SdlMixer*>(mixer.get());
    ASSERT_NE(sdl, nullptr);
    World world;
    std::vector<AudioSource*> sources;
    // More sources than SDL_mixer's default eight channels.
    for (int i = 0; i < 12; ++i) sources.push_back(&add_source(world, "Speaker" + std::to_string(i)));
    for (AudioSource* s : sources) s->play();
    mixer->sync(sources);
    std::vector<int> channels;
    for (AudioSource* s : sources) channels.push_back(sdl->channel_of(*s));
    // Sorting puts equal numbers side by side, which adjacent_find needs to detect a shared
    // channel.
    std::sort(channels.begin(), channels.end());
    EXPECT_EQ(std::adjacent_find(channels.begin(), channels.end()), channels.end()) << "each source its own channel";
    for (int ch : channels) EXPECT_EQ(Mix_Playing(ch), 1) << "channel " << ch;

    // Destroyed this frame (still listed, no longer alive) and dropped from the list.
    AudioSource* destroyed = sources[0];
    AudioSource* dropped = sources[1];
    // The channel numbers are kept now, because after the next sync the dropped source has none.
    const int destroyed_ch = sdl->channel_of(*destroyed);
    const int dropped_ch = sdl->channel_of(*dropped);
    world.destroy(destroyed->game_object());
    // Index 1 is the dropped source; the destroyed one stays in the list at index 0.
    sources.erase(sources.begin() + 1);
    mixer->sync(sources);
    EXPECT_EQ(Mix_Playing(destroyed_ch), 0);
    EXPECT_EQ(Mix_Playing(dropped_ch), 0);
    EXPECT_EQ(sdl->channel_of(*dropped), -1);

    AudioSource& late = add_source(world, "Late");
    sources = {&late};
    // The other ten sources leave the list in this same sync, but the new one must get a channel
    // freed by the sync before.
    mixer->sync(sources);
    const int late_ch = sdl->channel_of(late);
    EXPECT_TRUE(late_ch == destroyed_ch || late_ch == dropped_ch) << "a freed channel is reused, got " << late_ch;
    // Memory is freed after the last sync, so the mixer was not handed a pointer to a freed
    // source.
    world.collect_garbage();
}

TEST(SdlMixer, MissingSoundFileIsToldOnceAndStaysSilent) {
    auto mixer = open_mixer("dummy");
    auto* sdl = dynamic_cast<SdlMixer*>(mixer.get());
    ASSERT_NE(sdl, nullptr);
    World world;
    AudioSource& source = add_source(world, "Speaker", "sounds/no_such_sound.wav");
    std::vector<AudioSource*> sources{&source};
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) {
        // Played again in each round, so each sync has a reason to try the file and could repeat
        // the message.
        source.play();
        mixer->sync(sources);
    }
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("AUDIO: Speaker: cannot load 'sounds/no_such_sound.wav'"), std::string::npos) << err;
    // If the source had no channel, -1 would make Mix_Playing count the playing channels, and that
    // must be 0 as well.
    EXPECT_EQ(Mix_Playing(sdl->channel_of(source)), 0);
}

TEST(SdlMixer, NoDeviceFallsBackToSilence) {
    testing::internal::CaptureStderr();
    auto mixer = open_mixer("nosuchdriver");
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_NE(dynamic_cast<NullMixer*>(mixer.get()), nullptr);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    // rfind with position 0 matches at the start or not at all. The reason inside the brackets
    // comes from SDL and is left unchecked.
    EXPECT_EQ(err.rfind("AUDIO: no sound device (", 0), 0u) << err;
    EXPECT_NE(err.find("); playing silently\n"), std::string::npos) << err;

    World world;
    AudioSource& source = add_source(world, "Speaker");
    source.play();
    mixer->sync({&source});
    // The playing state lives in the source, so game code sees the same behaviour with no sound
    // device.
    EXPECT_TRUE(source.is_playing());
}
