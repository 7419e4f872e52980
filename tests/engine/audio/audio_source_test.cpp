// AudioSource's own playback state, which is all a headless run has: volume limits and a
// simulated position that holds still while paused.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

using namespace engine;

TEST(AudioSource, ClampsVolume) {
    World world;
    auto& source = world.create("Speaker").add_component<AudioSource>();
    struct Case {
        float given, kept;
    };
    for (Case c : {Case{0.25f, 0.25f}, Case{1.5f, 1.0f}, Case{-0.2f, 0.0f}, Case{0.0f, 0.0f}, Case{1.0f, 1.0f}}) {
        source.set_volume(c.given);
        EXPECT_FLOAT_EQ(source.volume(), c.kept) << "set_volume(" << c.given << ")";
    }
}

TEST(AudioSource, PauseKeepsPositionAndClipEndStops) {
    World world;
    auto& source = world.create("Speaker").add_component<AudioSource>();
    source.clip = std::make_shared<AudioClip>(AudioClip{"sounds/choose.wav", 1.0});

    source.pause();  // nothing to pause yet
    EXPECT_FALSE(source.is_paused());

    source.play();
    source.advance(0.25);
    source.pause();
    source.advance(5.0);
    EXPECT_TRUE(source.is_paused());
    EXPECT_DOUBLE_EQ(source.position(), 0.25);

    source.resume();
    source.advance(0.5);
    EXPECT_TRUE(source.is_playing());
    EXPECT_DOUBLE_EQ(source.position(), 0.75);

    source.advance(0.5);  // past the end of a clip that does not loop
    EXPECT_FALSE(source.is_playing());
    EXPECT_DOUBLE_EQ(source.position(), 0.0);

    source.loop = true;
    source.play();
    source.advance(1.25);
    EXPECT_TRUE(source.is_playing());
    EXPECT_NEAR(source.position(), 0.25, 1e-9);
}
