// The object tree and its lifecycle: hooks in order, activation, Ref, reparenting, scene
// replacement and kept objects.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/type_info.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

// Every Probe appends "tag.hook" here, so one list shows the order of hooks across objects. It is
// a global and outlives each fixture, which is why tests clear it before the part they check.
std::vector<std::string> g_log;

// Records each hook it receives. The tag is read when the hook runs, not when the component is
// added, so it has to be set before the first hook that a test compares.
class Probe : public Component {
public:
    std::string tag;
    void awake() override { g_log.push_back(tag + ".awake"); }
    void on_enable() override { g_log.push_back(tag + ".on_enable"); }
    void start() override { g_log.push_back(tag + ".start"); }
    void update() override { g_log.push_back(tag + ".update"); }
    void on_disable() override { g_log.push_back(tag + ".on_disable"); }
    void on_destroy() override { g_log.push_back(tag + ".on_destroy"); }
};

// The tag is set only after add_component returns, so a hook run inside that call would log an
// empty tag. Tests that compare the log therefore add the probe to an object that is inactive or
// not yet in a world, or clear the log afterwards.
Probe& probe(GameObject& o, std::string tag) {
    auto& p = o.add_component<Probe>();
    p.tag = std::move(tag);
    return p;
}

class CoreTest : public ::testing::Test {
protected:
    // Clearing before each test also drops whatever the previous test left behind.
    void SetUp() override { g_log.clear(); }
    World world;
};

TEST_F(CoreTest, SceneRootsWakeDepthFirstThenStartBeforeFirstUpdate) {
    // These objects belong to no world yet, so adding probes logs nothing; the hooks wait for
    // replace_scene.
    std::vector<std::unique_ptr<GameObject>> roots;
    roots.push_back(std::make_unique<GameObject>("A"));
    probe(*roots[0], "a");
    probe(roots[0]->create_child("B"), "b");
    auto& hidden = roots[0]->create_child("Hidden");
    // An inactive object gets no hooks at all, so "h" must be missing from both logs below.
    hidden.set_active(false);
    probe(hidden, "h");
    roots.push_back(std::make_unique<GameObject>("C"));
    probe(*roots[1], "c");
    world.replace_scene("S", std::move(roots));
    // Each component gets awake and on_enable together before the next one is visited. B comes
    // before C because a root's children are walked before the next root.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.awake", "a.on_enable", "b.awake", "b.on_enable", "c.awake", "c.on_enable"}));

    g_log.clear();
    // Starts are a pass of their own: every start has run before the first update, rather than
    // start and update alternating per component.
    world.run_pending_starts();
    world.run_update();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.start", "b.start", "c.start", "a.update", "b.update", "c.update"}));
}

TEST_F(CoreTest, FirstActivationAfterLoadRunsCreationHooksThenStartNextFrame) {
    auto& root = world.create("Root");
    auto& late = root.create_child("Late");
    // This has to come before the probe is added; the empty log below shows that neither adding
    // the component nor being in the world runs a hook while the object is inactive.
    late.set_active(false);
    probe(late, "l");
    EXPECT_TRUE(g_log.empty());

    late.set_active(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"l.awake", "l.on_enable"}));
    g_log.clear();
    world.run_update();  // not started yet: no update
    EXPECT_TRUE(g_log.empty());
    // Activation only queues the start. This pass runs it, and from then on updates reach the
    // component.
    world.run_pending_starts();
    world.run_update();
    EXPECT_EQ(g_log, (std::vector<std::string>{"l.start", "l.update"}));

    g_log.clear();
    late.set_active(false);
    late.set_active(true);  // awake only once
    EXPECT_EQ(g_log, (std::vector<std::string>{"l.on_disable", "l.on_enable"}));
}

TEST_F(CoreTest, DisabledComponentIsAwokenButNotEnabledOrUpdated) {
    auto& o = world.create("O");
    o.set_active(false);
    auto& p = probe(o, "p");
    // Disabled before the object is first activated, so the two conditions can be told apart:
    // awake needs only an active object, while on_enable, start and update also need an enabled
    // component.
    p.set_enabled(false);
    o.set_active(true);
    world.run_pending_starts();
    world.run_update();
    EXPECT_EQ(g_log, (std::vector<std::string>{"p.awake"}));
    g_log.clear();
    // The start that was held back is not lost: enabling runs on_enable at once and leaves start
    // to the next pass. Awake does not run again.
    p.set_enabled(true);
    world.run_pending_starts();
    world.run_update();
    EXPECT_EQ(g_log, (std::vector<std::string>{"p.on_enable", "p.start", "p.update"}));
}

TEST_F(CoreTest, RefTurnsNullWhenTargetIsDestroyedAndDereferenceNamesTheField) {
    auto& o = world.create("Target");
    auto& holder = world.create("Holder");
    auto& hp = probe(holder, "holder");
    Ref<GameObject> ref(o);
    Ref<Probe> comp_ref(hp);
    // Ties the reference to its owning component and field name. The error text below takes both
    // "Holder" and "target" from this label.
    ref.label(&hp, "target");
    EXPECT_TRUE(ref);
    world.destroy(o);
    // The reference is null right after destroy, before any garbage collection.
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.get(), nullptr);
    try {
        (void)ref->name();
        // FAIL records the failure and returns from the test; with default settings it does not
        // throw, so the handler below sees only the error from the dereference.
        FAIL() << "expected NullRefError";
    } catch (const NullRefError& e) {
        EXPECT_NE(std::string(e.what()).find("field 'target'"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Holder"), std::string::npos) << e.what();
    }
    world.destroy(holder);
    // A reference to a component goes null along with the object that carries it. It is checked
    // again after collect_garbage, which must not change the answer.
    EXPECT_FALSE(comp_ref);
    world.collect_garbage();
    EXPECT_FALSE(comp_ref);
}

TEST_F(CoreTest, DestroyRunsDisableThenDestroyAndSkipsTheRestOfThePass) {
    auto& a = world.create("A");
    auto& b = world.create("B");
    struct Killer : Component {
        GameObject* victim = nullptr;
        void update() override { game_object().world()->destroy(*victim); }
    };
    // A was created before B, so its update comes first in the pass and B is destroyed while its
    // own update is still due.
    a.add_component<Killer>().victim = &b;
    probe(b, "b");
    world.run_pending_starts();
    // Drops B's awake, on_enable and start, leaving only what the update pass causes.
    g_log.clear();
    world.run_update();
    // No "b.update": the pass must check that a component is still alive before calling it, not
    // walk a list fixed at the beginning.
    EXPECT_EQ(g_log, (std::vector<std::string>{"b.on_disable", "b.on_destroy"}));
    EXPECT_EQ(world.find("B"), nullptr);
}

TEST_F(CoreTest, ReparentingKeepsWorldPositionRotationAndScale) {
    auto& parent = world.create("Parent");
    parent.transform().set_local_position({10, 5, 0});
    parent.transform().set_local_scale({2, 2, 1});
    parent.transform().set_euler_angles({0, 0, 90});
    auto& child = world.create("Child");
    child.transform().set_local_position({3, 4, 0});
    child.transform().set_local_scale({1.5f, 0.5f, 1});
    child.transform().set_euler_angles({0, 0, 30});
    // Taken while the child is still a root, as the reference for the comparison after
    // reparenting.
    const Vec3 corner_before = child.transform().to_world({1, 1, 0});

    // The local values have to change for the world values to stay. The offset from the parent is
    // (3-10, 4-5) = (-7, -1); turned back by 90 degrees it is (-1, 7), and divided by the scale 2
    // it is (-0.5, 3.5). The local rotation becomes 30-90 = -60 and the local scale (0.75, 0.25).
    child.transform().set_parent(&parent.transform());
    Vec3 w = child.transform().world_position();
    EXPECT_NEAR(w.x, 3, 1e-4);
    EXPECT_NEAR(w.y, 4, 1e-4);
    EXPECT_NEAR(child.transform().world_rotation(), 30, 1e-3);
    EXPECT_NEAR(child.transform().world_scale().x, 1.5f, 1e-4);
    EXPECT_NEAR(child.transform().world_scale().y, 0.5f, 1e-4);
    // The picture itself stays where it was: a corner maps to the same world point.
    Vec3 corner_after = child.transform().to_world({1, 1, 0});
    EXPECT_NEAR(corner_after.x, corner_before.x, 1e-3);
    EXPECT_NEAR(corner_after.y, corner_before.y, 1e-3);
    EXPECT_EQ(parent.transform().child_count(), 1);
    EXPECT_EQ(&parent.transform().child(0), &child.transform());
    EXPECT_EQ(child.path(), "Parent/Child");

    // Under the parent this means a local position of (-2.5, 5), not zero: the offset (-10, -5)
    // turned back by 90 degrees and halved.
    child.transform().set_world_position({0, 0, 0});
    EXPECT_NEAR(child.transform().world_position().x, 0, 1e-4);
    // A null parent makes the child a root again, and the world position just set must survive
    // that too.
    child.transform().set_parent(nullptr);
    EXPECT_NEAR(child.transform().world_position().y, 0, 1e-4);
    EXPECT_EQ(parent.transform().child_count(), 0);
    EXPECT_THROW(parent.transform().child(0), std::out_of_range);
}

TEST_F(CoreTest, ChildByIndexIsCheckedAndTheErrorNamesObjectIndexAndCount) {
    auto& rig = world.create("Level").create_child("Rig");
    rig.create_child("Camera");
    rig.create_child("Light");
    struct Case {
        int index;
        const char* found;  // the child's name, or null when there is none
    };
    // Covers both valid ends, the first index past the end, a negative one and one far outside, so
    // the check needs a lower bound as well as an upper one.
    const Case cases[] = {{0, "Camera"}, {1, "Light"}, {2, nullptr}, {-1, nullptr}, {1000, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        if (c.found) {
            EXPECT_EQ(rig.transform().child(c.index).game_object().name(), c.found);
            continue;
        }
        try {
            rig.transform().child(c.index);
            // ADD_FAILURE, unlike FAIL, does not leave the test, so the remaining indices are
            // still tried.
            ADD_FAILURE() << "no error";
        } catch (const std::out_of_range& e) {
            EXPECT_EQ(std::string(e.what()), "'Level/Rig' has no child " + std::to_string(c.index) + " (it has 2)");
        }
    }
}

TEST_F(CoreTest, WorldRotationTurnsTheOtherWayUnderAMirroredParent) {
    auto& body = world.create("Body");
    body.transform().set_euler_angles({0, 0, 10});
    auto& arm = body.create_child("Arm");
    arm.transform().set_euler_angles({0, 0, 30});
    EXPECT_FLOAT_EQ(arm.transform().world_rotation(), 40);
    body.transform().set_local_scale({-1, 1, 1});  // facing the other way
    // The mirror reverses the arm's own turn but not the body's: 10 - 30 = -20, where the
    // unmirrored sum was 10 + 30 = 40.
    EXPECT_FLOAT_EQ(arm.transform().world_rotation(), -20);
    // The rotation agrees with where the transform puts points.
    Vec3 tip = arm.transform().to_world({1, 0, 0});
    Vec3 origin = arm.transform().to_world({0, 0, 0});
    // Subtracting the mapped origin leaves the direction alone. The arm's x axis points at 30
    // degrees, the mirror makes that 150 and the body's turn 160, which is 180 - 20.
    float deg = std::atan2(tip.y - origin.y, tip.x - origin.x) * 180 / 3.14159265f;
    EXPECT_NEAR(deg, 180 - 20, 1e-3);  // mirrored: the arm's x axis points left, turned by -20
}

TEST_F(CoreTest, SettingTheWorldRotationAccountsForTurnedAndMirroredParents) {
    auto& body = world.create("Body");
    body.transform().set_euler_angles({0, 0, 10});
    auto& arm = body.create_child("Arm");
    arm.transform().set_euler_angles({5, 6, 0});
    // With a plain parent the local turn must be 75 - 10 = 65; with x mirrored it must be -65,
    // since 10 - (-65) = 75. The third scale mirrors y instead and is uneven as well.
    for (Vec3 parent_scale : {Vec3{1, 1, 1}, Vec3{-1, 1, 1}, Vec3{2, -0.5f, 1}}) {
        SCOPED_TRACE(parent_scale.x);
        body.transform().set_local_scale(parent_scale);
        arm.transform().set_world_rotation(75);
        EXPECT_NEAR(arm.transform().world_rotation(), 75, 1e-4);
        EXPECT_FLOAT_EQ(arm.transform().euler_angles().x, 5);  // only the turn in the plane changes
    }
    // Without a parent the world rotation is the local one, so the value must arrive unchanged.
    auto& loose = world.create("Loose");
    loose.transform().set_world_rotation(-40);
    EXPECT_FLOAT_EQ(loose.transform().euler_angles().z, -40);
}

TEST_F(CoreTest, SceneReplacementDestroysAllButKeptRoots) {
    auto& kept = world.create("Director");
    probe(kept, "kept");
    // Marks the root before the scene is replaced; otherwise it would go the same way as "Old".
    world.keep_across_loads(kept);
    auto& old = world.create("Old");
    probe(old, "old");
    g_log.clear();

    std::vector<std::unique_ptr<GameObject>> roots;
    roots.push_back(std::make_unique<GameObject>("New"));
    probe(*roots[0], "new");
    world.replace_scene("Next", std::move(roots));
    // The old scene is fully torn down before the new one wakes. Nothing from "kept" appears: a
    // kept root is neither disabled nor woken a second time.
    EXPECT_EQ(g_log, (std::vector<std::string>{"old.on_disable", "old.on_destroy", "new.awake", "new.on_enable"}));
    EXPECT_NE(world.find("Director"), nullptr);
    EXPECT_EQ(world.find("Old"), nullptr);
    EXPECT_EQ(world.scene_name(), "Next");
    // The mark lasts beyond one load, so the object also survives the next one without being
    // marked again.
    EXPECT_TRUE(world.is_kept(kept));
}

TEST_F(CoreTest, ExceptionsFromHooksGoToTheErrorHandler) {
    std::vector<std::string> errors;
    // The handler receives the component, the hook's name and the exception. With it set,
    // run_update returns normally instead of letting the exception out.
    world.on_error = [&](const Component& c, const char* hook, const std::exception& e) {
        errors.push_back(c.game_object().name() + ":" + hook + ":" + e.what());
    };
    struct Thrower : Component {
        void update() override { throw std::runtime_error("boom"); }
    };
    world.create("T").add_component<Thrower>();
    world.run_pending_starts();
    world.run_update();
    // ASSERT stops the test here if nothing was reported, so errors[0] below is never read from an
    // empty list.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "T:update:boom");
}

// These two differ only in their type. The error test searches the message for both struct names,
// which can come only from the type_index, so renaming either means changing the test.
struct Owner : Component {};
struct Squatter : Component {};

TEST(Registry, ANameHeldByAnotherTypeIsAnErrorNamingBoth) {
    Registry registry;
    // Fills in just the name and the type, which is all that a clash depends on.
    auto info = [](std::string name, std::type_index type) {
        TypeInfo t;
        t.name = std::move(name);
        t.type = type;
        return t;
    };
    registry.add(info("Clash", typeid(Owner)));
    registry.add(info("Clash", typeid(Owner)));  // the same type again: ignored
    try {
        registry.add(info("Clash", typeid(Squatter)));
        FAIL() << "a clash must throw";
    } catch (const std::logic_error& e) {
        std::string msg = e.what();
        EXPECT_NE(msg.find("'Clash'"), std::string::npos) << msg;
        EXPECT_NE(msg.find("Owner"), std::string::npos) << msg;
        EXPECT_NE(msg.find("Squatter"), std::string::npos) << msg;
    }
    // The first type keeps its description under both look-ups.
    ASSERT_NE(registry.find(typeid(Owner)), nullptr);
    // Both look-ups must give the very same entry, not two equal copies.
    EXPECT_EQ(registry.find("Clash"), registry.find(typeid(Owner)));
    // A refused add leaves nothing behind, so the clash has to be found before the type is
    // entered.
    EXPECT_EQ(registry.find(typeid(Squatter)), nullptr);
}

}  // namespace
