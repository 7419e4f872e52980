// The physics module in a few lines: a World, a Physics, a floor and a box that falls on it.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/physics/physics.h"

using namespace engine;

namespace {

TEST(Physics, ABoxFallsOntoTheFloorAndRestsThere) {
    World world;
    Physics physics;
    GameObject& floor = world.create("floor");
    floor.add_component<EdgeCollider2D>().set_points({{-5, 0}, {5, 0}});
    GameObject& box = world.create("box");
    box.transform().set_local_position({0, 3, 0.5f});
    box.add_component<Rigidbody2D>();
    // The collider is added after the body, and the mass checked below must still come from it.
    box.add_component<BoxCollider2D>().set_size({1, 1});

    // The box has 2.5 units to fall, which takes about 0.7 s, so more than two seconds remain for
    // it to settle.
    for (int i = 0; i < 150; ++i) physics.step(world, 0.02);  // 3 s

    Vec3 p = box.transform().world_position();
    EXPECT_NEAR(p.y, 0.5f, 0.02f);   // its lower side on the floor
    EXPECT_NEAR(p.x, 0.0f, 1e-4f);
    EXPECT_EQ(p.z, 0.5f);            // depth is the object's own
    EXPECT_NEAR(box.get_component<Rigidbody2D>()->mass(), 1.0f, 1e-5f);  // 1 × 1 × density 1
    EXPECT_EQ(physics.step_count(), 150);
}

TEST(Physics, SceneGravityAndAFreshWorldOnceTheLastBodyHasGone) {
    World world;
    Physics physics;
    world.create("settings").add_component<Physics2DSettings>().gravity = {0, 9.81f};  // falls up
    GameObject& ball = world.create("ball");
    ball.add_component<Rigidbody2D>();
    ball.add_component<CircleCollider2D>();
    // 50 steps of 0.02 s are one second, in which 9.81 lifts the ball by about 4.9 units from its
    // start at 0.
    for (int i = 0; i < 50; ++i) physics.step(world, 0.02);
    EXPECT_GT(ball.transform().world_position().y, 4.0f);
    EXPECT_EQ(physics.gravity(), (Vec2{0, 9.81f}));

    // The order matters: the ball is destroyed, then collected, and only the step after that lets
    // Physics see a world without bodies and drop the ball's shape.
    world.destroy(ball);
    world.collect_garbage();
    physics.step(world, 0.02);
    EXPECT_TRUE(physics.debug_shapes().empty());
}

TEST(Physics, ANonFiniteVelocityIsRefusedNamingTheObject) {
    World world;
    GameObject& o = world.create("s3");
    auto& rb = o.add_component<Rigidbody2D>();
    rb.set_velocity({1, 2});
    try {
        rb.set_velocity({std::nanf(""), 0});
        // Reached only if the line above does not throw.
        FAIL() << "accepted a NaN";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("s3"), std::string::npos) << e.what();
    }
    EXPECT_THROW(rb.set_angular_velocity(INFINITY), std::invalid_argument);
    // Both refused calls must leave the earlier velocity in place, so a bad value has to be caught
    // before it is stored.
    EXPECT_EQ(rb.velocity(), (Vec2{1, 2}));
}

}  // namespace
