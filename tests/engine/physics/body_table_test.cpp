// The body component in the running game (the in-process fixture, start screen loaded):
// each row builds a few objects, plays some seconds and checks what physics made of them.
#include <functional>

#include "engine/physics/physics.h"
#include "support/live_level.h"

using namespace engine;

namespace {

// Fixture for both tests: it builds small scenes under one "lab" object and reads them back by
// path. fresh_lab() has to run before the other helpers, as they create or look up objects below
// lab.
class PhysicsLive : public test_support::LiveLevel {
public:
    // The rows below work through a reference to the fixture.
    using LiveLevel::at;
    using LiveLevel::pos;
    using LiveLevel::rt;
    using LiveLevel::run;

    PhysicsLive() : LiveLevel("") {}

    // Every row builds under one root, so that the start screen's own objects stay.
    void fresh_lab() {
        // There is no lab yet before the first row.
        if (lab) rt.world().destroy(*lab);
        run(0.05);  // the old objects go; the physics world starts afresh
        lab = &rt.world().create("lab");
    }
    GameObject& floor_at(float y, GameObject* parent = nullptr) {
        GameObject& f = (parent ? parent : lab)->create_child("floor");
        f.transform().set_local_position({0, y, 0});
        f.add_component<EdgeCollider2D>().set_points({{-20, 0}, {20, 0}});
        return f;
    }
    // Makes an object with a box collider of default size and a body, and returns the body so that
    // a row can go on setting it. The landing heights in the table count on that box being one
    // unit high.
    Rigidbody2D& body(const std::string& name, Vec2 at, BodyType type, GameObject* parent = nullptr) {
        GameObject& o = (parent ? parent : lab)->create_child(name);
        // Set in world space, so a parent's own position and scale do not shift the starting
        // point. Under a parent at x 2 with x scale -2, world x 3 becomes local x -0.5.
        o.transform().set_world_position({at.x, at.y, 0});
        o.add_component<BoxCollider2D>();
        auto& rb = o.add_component<Rigidbody2D>();
        rb.set_body_type(type);
        return rb;
    }
    GameObject& o(const std::string& path) { return at("lab/" + path); }
    Vec3 p(const std::string& path) { return pos("lab/" + path); }
    Rigidbody2D& rb(const std::string& path) { return *o(path).get_component<Rigidbody2D>(); }

    // Points to an object the world holds; fresh_lab() replaces it for each row, so references
    // taken in an earlier row must not be used again.
    GameObject* lab = nullptr;
};

// One row of the table: setup builds the objects, the game plays for the given seconds, and check
// looks at the result. A row that changes something midway does so in then, which plays on by
// itself where its checks need more time.
struct Case {
    const char* what;
    std::function<void(PhysicsLive&)> setup;
    double seconds;
    std::function<void(PhysicsLive&)> check;
    std::function<void(PhysicsLive&)> then = nullptr;  // a change after the first run …
    double more = 0;                                    // … and how long to play on
};

TEST_F(PhysicsLive, BodyComponentTable) {
    const std::vector<Case> cases = {
        {"a dynamic body falls and lands on the floor",
         [](PhysicsLive& t) { t.floor_at(-2); t.body("a", {0, 2}, BodyType::Dynamic); }, 3,
         [](PhysicsLive& t) { EXPECT_NEAR(t.p("a").y, -1.5f, 0.03f); }},
        {"a kinematic body ignores gravity and moves on with its velocity",
         [](PhysicsLive& t) { t.body("k", {0, 0}, BodyType::Kinematic).set_velocity({1.5f, 0}); }, 2,
         [](PhysicsLive& t) {
             // 1.5 units per second for 2 s make 3. The tolerance is a little more than one step
             // of 0.02 s, which is 0.03 units at this speed.
             EXPECT_NEAR(t.p("k").x, 1.5f * 2, 0.04f);
             EXPECT_NEAR(t.p("k").y, 0, 1e-5f);
             EXPECT_EQ(t.rb("k").velocity(), (Vec2{1.5f, 0}));
         }},
        {"a static body stays where it is",
         [](PhysicsLive& t) { t.body("s", {1, 1}, BodyType::Static).set_velocity({3, 3}); }, 1,
         [](PhysicsLive& t) { EXPECT_EQ(t.p("s").xy(), (Vec2{1, 1})); }},
        {"dynamic switched to kinematic keeps its velocity and stops falling faster",
         [](PhysicsLive& t) { t.body("d", {0, 0}, BodyType::Dynamic).set_velocity({0, 5}); }, 0.5,
         [](PhysicsLive&) {},
         [](PhysicsLive& t) {
             // Read after half a second of gravity, so it is no longer the 5 that setup gave. The
             // kinematic body has to carry on with exactly this value, which puts it at y + v.y
             // one second later.
             Vec2 v = t.rb("d").velocity();
             t.rb("d").set_body_type(BodyType::Kinematic);
             EXPECT_EQ(t.rb("d").velocity(), v);
             float y = t.p("d").y;
             t.run(1);
             EXPECT_NEAR(t.p("d").y, y + v.y * 1, 0.05f);
             EXPECT_EQ(t.rb("d").velocity(), v);
         }},
        {"kinematic switched to dynamic falls from where the mover left it",
         [](PhysicsLive& t) { t.body("m", {0, 3}, BodyType::Kinematic); }, 0.2,
         [](PhysicsLive& t) { t.o("m").transform().set_world_position({4, 3, 0}); },
         [](PhysicsLive& t) {
             // Played while the body is still kinematic, to show that physics takes over the moved
             // transform and does not write the old place, x 0, back over it.
             t.run(0.1);
             EXPECT_NEAR(t.p("m").x, 4, 1e-5f);
             EXPECT_NEAR(t.p("m").y, 3, 1e-5f);
             t.rb("m").set_body_type(BodyType::Dynamic);
             t.run(1);
             EXPECT_NEAR(t.p("m").x, 4, 1e-4f);
             // With g near 9.8 the fall in one second is about 4.9, so a limit of 4 leaves room
             // for the stepping.
             EXPECT_LT(t.p("m").y, 3 - 4.0f);  // about ½ g t²
         }},
        {"gravity scale 0 floats, 2 falls twice as far",
         [](PhysicsLive& t) {
             // The three boxes stand 5 units apart so that they cannot touch while they fall.
             t.body("one", {0, 0}, BodyType::Dynamic);
             t.body("zero", {5, 0}, BodyType::Dynamic).set_gravity_scale(0);
             t.body("two", {10, 0}, BodyType::Dynamic).set_gravity_scale(2);
         },
         1,
         [](PhysicsLive& t) {
             // Compared exactly: without gravity or a starting velocity there is no reason for
             // even a small drift.
             EXPECT_EQ(t.p("zero").y, 0);
             // A ratio, so the check depends neither on the strength of gravity nor on the exact
             // number of steps.
             EXPECT_NEAR(t.p("two").y / t.p("one").y, 2, 0.01f);
         }},
        {"frozen rotation keeps a spinning body upright; a free one turns",
         [](PhysicsLive& t) {
             auto& f = t.body("frozen", {0, 0}, BodyType::Dynamic);
             f.set_gravity_scale(0);
             f.set_freeze_rotation(true);
             // The spin is asked for after the freeze, and both the angle and the angular velocity
             // must still read 0 in the end.
             f.set_angular_velocity(90);
             auto& s = t.body("spun", {5, 0}, BodyType::Dynamic);
             s.set_gravity_scale(0);
             s.set_angular_velocity(90);
         },
         1,
         [](PhysicsLive& t) {
             EXPECT_EQ(t.o("frozen").transform().world_rotation(), 0);
             EXPECT_EQ(t.rb("frozen").angular_velocity(), 0);
             // Without damping the angle would be 90 after one second; 90 * 0.95 is 85.5, and the
             // tolerance accepts 80.5 to 90.5.
             EXPECT_NEAR(t.o("spun").transform().world_rotation(), 90 * 0.95f, 5);  // less its damping
             EXPECT_GT(t.rb("spun").angular_velocity(), 80);
         }},
        {"a trigger floor lets the body through; made solid, it holds the next one",
         [](PhysicsLive& t) {
             t.floor_at(0).get_component<Collider2D>()->set_trigger(true);
             t.body("a", {0, 1}, BodyType::Dynamic);
         },
         1,
         [](PhysicsLive& t) { EXPECT_LT(t.p("a").y, -1); },
         [](PhysicsLive& t) {
             t.o("floor").get_component<Collider2D>()->set_trigger(false);
             // Dropped at x 3, away from the first body, which is already below the floor. It
             // rests at 0.5, half a box above the floor at 0.
             t.body("b", {3, 1}, BodyType::Dynamic);
             t.run(2);
             EXPECT_NEAR(t.p("b").y, 0.5f, 0.03f);
         }},
        {"a disabled collider is out; enabled again it catches the body",
         [](PhysicsLive& t) {
             t.floor_at(-5).get_component<Collider2D>()->set_enabled(false);
             // Thrown upwards, so that after 0.3 s the body is still far above the floor at -5
             // when the collider is switched on.
             t.body("a", {0, 0}, BodyType::Dynamic).set_velocity({0, 4});
         },
         0.3, [](PhysicsLive&) {},
         [](PhysicsLive& t) {
             t.o("floor").get_component<Collider2D>()->set_enabled(true);
             t.run(3);
             EXPECT_NEAR(t.p("a").y, -4.5f, 0.03f);
         }},
        {"an inactive object leaves the world and comes back where it then stands",
         [](PhysicsLive& t) { t.body("a", {0, 0}, BodyType::Dynamic).set_gravity_scale(0); t.rb("a").set_velocity({1, 0}); },
         0.5, [](PhysicsLive& t) { EXPECT_TRUE(t.rb("a").simulated()); },
         [](PhysicsLive& t) {
             t.o("a").set_active(false);
             EXPECT_FALSE(t.rb("a").simulated());
             // The place is compared exactly after the pause, since an inactive object must not be
             // moved at all.
             float x = t.p("a").x;
             t.run(0.5);
             EXPECT_EQ(t.p("a").x, x);
             t.o("a").transform().set_world_position({-3, 2, 0});
             t.o("a").set_active(true);
             t.run(1);
             EXPECT_TRUE(t.rb("a").simulated());
             // One second at 1 unit per second from the new place gives -2. Had the body gone on
             // from where it was switched off, at about 0.5, it would stand near 1.5.
             EXPECT_NEAR(t.p("a").x, -3 + 1, 0.04f);  // its velocity kept
             EXPECT_NEAR(t.p("a").y, 2, 1e-5f);
         }},
        {"under a mirrored, scaled, moving parent: dynamic falls in world space, kinematic rides along",
         [](PhysicsLive& t) {
             GameObject& p = t.lab->create_child("p");
             p.transform().set_local_position({2, 0, 0});
             // The negative x scale mirrors the children and doubles their width, while their
             // height stays 1.
             p.transform().set_local_scale({-2, 1, 1});
             t.floor_at(-3);
             t.body("d", {3, 1}, BodyType::Dynamic, &p);
             t.body("k", {4, 1}, BodyType::Kinematic, &p);
         },
         0.1,
         [](PhysicsLive& t) {
             // The mirrored scale widens the box to 2 × 1 in the world: mass from its collider.
             EXPECT_NEAR(t.rb("p/d").mass(), 2, 1e-4f);
         },
         [](PhysicsLive& t) {
             // The parent moves 0.01 before each of 120 frames, 1.2 in all over 2 s. Single frames
             // are played because the parent has to move between them; at 1/60 s they also do not
             // line up with the physics steps of 0.02 s.
             for (int i = 0; i < 120; ++i) {
                 Vec3 lp = t.o("p").transform().local_position();
                 t.o("p").transform().set_local_position({lp.x + 0.01f, lp.y, 0});
                 t.rt.frame(1.0 / 60);
             }
             EXPECT_NEAR(t.p("p/k").x, 4 + 1.2f, 1e-3f);  // carried by its parent
             EXPECT_NEAR(t.p("p/k").y, 1, 1e-4f);
             // The floor is at -3 and the box is still one unit high, so its centre rests at -2.5.
             EXPECT_NEAR(t.p("p/d").y, -2.5f, 0.05f);      // landed on the floor
             EXPECT_NEAR(t.o("p/d").transform().world_rotation(), 0, 0.01f);
         }},
        {"bodies of one group pass through each other and still stand on the floor",
         [](PhysicsLive& t) {
             t.floor_at(-2);
             // The two boxes start half a unit apart in height and so overlap from the beginning;
             // outside a shared group they would push each other away. The floor is given no group
             // and holds both.
             for (const char* n : {"a", "b"}) t.body(n, {0, n[0] == 'a' ? 0.0f : 0.5f}, BodyType::Dynamic).transform().game_object()
                                                   .get_component<Collider2D>()->set_group(1);
         },
         2,
         [](PhysicsLive& t) {
             EXPECT_NEAR(t.p("a").y, -1.5f, 0.03f);
             EXPECT_NEAR(t.p("b").y, -1.5f, 0.03f);  // not stacked on a
             EXPECT_NEAR(t.p("b").x, 0, 1e-3f);
         }},
        {"the mass field overrides the colliders' mass",
         [](PhysicsLive& t) { t.body("m", {0, 0}, BodyType::Dynamic).set_mass(7); }, 0.05,
         [](PhysicsLive& t) { EXPECT_NEAR(t.rb("m").mass(), 7, 1e-4f); }},
    };
    for (auto& c : cases) {
        // Puts the row's name into each failure message, as the checks inside the lambdas do not
        // say which row they belong to.
        SCOPED_TRACE(c.what);
        fresh_lab();
        c.setup(*this);
        run(c.seconds);
        c.check(*this);
        if (c.then) {
            c.then(*this);
            run(c.more);
        }
        // An error the runtime collected fails the row even when the positions are right. front()
        // is evaluated only on failure, when the list has an entry.
        EXPECT_TRUE(rt.errors().empty()) << rt.errors().front();
    }
}

// Game time drives the steps: frozen time moves nothing, a fifth of the speed a fifth as far.
TEST_F(PhysicsLive, TimeScaleSetsHowOftenPhysicsSteps) {
    struct Row {
        double scale;
        float expected;  // x after 2 s of real time at 1 unit per second
    };
    for (Row r : {Row{0, 0}, Row{0.18, 0.36f}, Row{1, 2}}) {
        SCOPED_TRACE(r.scale);
        // Set back to 1 before fresh_lab(), whose short run has to step physics to clear the old
        // objects. With the 0 of the first row still in force, no step would happen.
        rt.clock().set_time_scale(1);
        fresh_lab();
        auto& k = body("k", {0, 0}, BodyType::Kinematic);
        k.set_velocity({1, 0});
        auto& d = body("d", {5, 0}, BodyType::Dynamic);
        rt.clock().set_time_scale(r.scale);
        // Taken after the setup, so that the steps of fresh_lab() are not counted.
        long steps = rt.physics().step_count();
        run(2);
        // At 1 unit per second a step of 0.02 s moves the body 0.02. For scale 0.18 the 2 s of
        // real time are 0.36 s of game time, so 0.36 units.
        EXPECT_NEAR(p("k").x, r.expected, 0.021f);  // within one step
        // 50 steps per second of game time make 100 in 2 s at full speed and 18 at scale 0.18.
        EXPECT_NEAR(static_cast<double>(rt.physics().step_count() - steps), r.scale * 100, 1.0);
        // Exact zeros, since without a step gravity must not even have changed the velocity.
        if (r.scale == 0) {
            EXPECT_EQ(p("d").y, 0);
            EXPECT_EQ(d.velocity(), (Vec2{0, 0}));
        }
    }
}

}  // namespace
