// Particle systems as stories drive them: loop switched at run time, a system switched off
// stops and loses what it had in the air, switched on again it plays anew; and colours set on
// a sprite stay within 0..1 whatever a repeated step drives them to.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/render.h"

using namespace engine;

namespace {

float half(void*) { return 0.5f; }

struct Case {
    const char* what;
    std::function<void(GameObject&, ParticleSystem&)> drive;
    bool playing;
    bool has_particles;
};

void step(ParticleSystem& ps, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.05 + 0.5); ++i) ps.simulate(0.05f, half, nullptr);
}

TEST(ParticleSystem, LoopAndReactivation) {
    const Case cases[] = {
        {"once: ends after its duration, its last particles fading out",
         [](GameObject&, ParticleSystem& ps) { step(ps, 1.2); }, false, true},
        {"loop switched on while playing: emits past its duration",
         [](GameObject&, ParticleSystem& ps) { step(ps, 0.5); ps.set_loop(true); step(ps, 3); }, true, true},
        {"loop switched off: ends at its duration",
         [](GameObject&, ParticleSystem& ps) { ps.set_loop(true); step(ps, 3); ps.set_loop(false); step(ps, 0.1); },
         false, true},
        {"switched off while playing: stops, nothing left in the air",
         [](GameObject& o, ParticleSystem& ps) { step(ps, 0.5); o.set_active(false); }, false, false},
        {"switched off and on after it ended: plays anew, from nothing",
         [](GameObject& o, ParticleSystem& ps) { step(ps, 3); o.set_active(false); o.set_active(true); }, true, false},
        {"switched on again: a whole new duration of emission",
         [](GameObject& o, ParticleSystem& ps) { step(ps, 0.8); o.set_active(false); o.set_active(true); step(ps, 0.8); },
         true, true},
    };
    for (const Case& c : cases) {
        World w;
        GameObject& o = w.create("fx");
        auto& ps = o.add_component<ParticleSystem>();
        ps.loop = false;
        ps.duration = 1;
        ps.rate = 20;
        ps.lifetime = 0.5f;
        ASSERT_TRUE(ps.is_playing()) << c.what;  // played on waking
        c.drive(o, ps);
        EXPECT_EQ(ps.is_playing(), c.playing) << c.what;
        EXPECT_EQ(!ps.particles().empty(), c.has_particles) << c.what;
    }
}

TEST(SpriteRenderer, ColourChannelsStayWithinZeroAndOne) {
    World w;
    auto& sr = w.create("piece").add_component<SpriteRenderer>();
    Visual& v = sr;
    for (int i = 0; i < 10; ++i) {  // ten steps of −0.1 from an alpha of 0.95 would end at −0.05
        Color c = v.color();
        c.a = (i == 0 ? 0.95f : c.a) - 0.1f;
        v.set_color(c);
    }
    EXPECT_EQ(v.color().a, 0.0f);
    v.set_color({1.4f, -0.2f, 0.5f, 2});
    EXPECT_EQ(v.color(), (Color{1, 0, 0.5f, 1}));
}

}  // namespace
