// Physics: the Box2D world of the running scene, stepped at the fixed step.
//
// Each step (see engine/physics/README.md for the rules in full):
//   1 bodies and colliders whose objects became active enter the world where their objects
//     stand; those that became inactive have already left it;
//   2 a body whose object was moved since the last step (a mover, an animation, a script,
//     a parent) is placed there; colliders whose shape, offset, flags or scale changed are
//     rebuilt;
//   3 Box2D advances by the step with the scene's gravity (a Physics2DSettings component in
//     the scene, else (0, -9.81));
//   4 kinematic and dynamic bodies write their world position and rotation back.
// When the last body leaves (a scene is replaced), the Box2D world is made afresh, so each
// scene starts from the same state and replays are exact.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/body.h"

class b2World;
class b2Body;

namespace engine {

class World;
class Collider2D;

inline constexpr Vec2 kDefaultGravity{0.0f, -9.81f};

// The scene's physics settings; put one on any object of the scene.
//   "gravity"  [x, y], world units per second squared (default [0, -9.81])
class Physics2DSettings : public Component {
public:
    Vec2 gravity = kDefaultGravity;
};

class Physics {
public:
    Physics();
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // One physics step of `seconds` of game time over every body and collider of `world`.
    void step(World& world, double seconds);
    long step_count() const { return steps_; }
    Vec2 gravity() const { return gravity_; }

    // What debug drawing shows: every collider in the world, in world units.
    struct DebugShape {
        std::vector<Vec2> points;  // outline (polygon, chain) in world space
        bool closed = true;
        bool circle = false;
        Vec2 centre{};
        float radius = 0;
        BodyType type = BodyType::Static;  // static for ground colliders
        bool trigger = false;
        bool awake = true;
    };
    std::vector<DebugShape> debug_shapes() const;

    // ---- used by the components ----
    void remove_body(Rigidbody2D& body);
    void remove_fixtures(Collider2D& collider);

private:
    void refresh_lists(World& world);
    void sync_body(Rigidbody2D& rb);
    void sync_collider(Collider2D& c);
    void build_fixtures(Collider2D& c, b2Body* body, Transform* body_frame);
    b2Body* ground();
    void reset_world_if_empty();

    std::unique_ptr<b2World> world_;
    b2Body* ground_ = nullptr;  // holds colliders that have no body; at the origin
    Vec2 gravity_ = kDefaultGravity;
    long steps_ = 0;
    int live_bodies_ = 0;
    unsigned lists_version_ = 0;
    std::vector<LifeToken> bodies_;
    std::vector<LifeToken> colliders_;
    std::vector<LifeToken> settings_;
};

void register_physics_types();

}  // namespace engine
