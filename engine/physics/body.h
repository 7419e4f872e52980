// Rigidbody2D: a 2D body under Box2D. Static bodies never move; kinematic bodies follow
// their object's transform (movers, animations) and move on with their velocity; dynamic
// bodies fall, collide and write their pose back to the object after each physics step.
//
// Scene fields:
//   "body_type"        "static" | "kinematic" | "dynamic"   (default "dynamic")
//   "velocity"         [x, y], world units per second of game time (default [0, 0])
//   "angular_velocity" degrees per second, counter-clockwise (default 0)
//   "gravity_scale"    multiplies the scene's gravity (default 1; 0 floats)
//   "freeze_rotation"  true keeps the object's rotation (default false)
//   "mass"             kilograms; 0 (default) takes it from the colliders' area × density
//   "linear_damping", "angular_damping"   (default 0 and 0.05)
// A non-static body needs a collider on its object or below it, or a "mass": a scene
// without either fails at load.
//
// Script calls: set_body_type / body_type, set_velocity / velocity, set_angular_velocity /
// angular_velocity, set_gravity_scale, set_freeze_rotation, mass(). They may be called at
// any time, also before the body has entered the physics world (the values wait for it).
// A velocity that is not finite is refused with an engine error naming the object.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

class b2Body;

namespace engine {

class Physics;

enum class BodyType { Static, Kinematic, Dynamic };
const char* body_type_name(BodyType type);

class Rigidbody2D : public Component {
public:
    BodyType body_type() const { return type_; }
    void set_body_type(BodyType type);

    Vec2 velocity() const;
    void set_velocity(Vec2 v);
    // Degrees per second, counter-clockwise.
    float angular_velocity() const;
    void set_angular_velocity(float degrees_per_second);

    float gravity_scale() const { return gravity_scale_; }
    void set_gravity_scale(float scale);
    bool freeze_rotation() const { return freeze_rotation_; }
    void set_freeze_rotation(bool freeze);

    // Kilograms: the "mass" field if set, else what the colliders give (0 before the body
    // has entered the world or while it has no collider).
    float mass() const;
    float mass_override() const { return mass_; }
    void set_mass(float kilograms);
    void set_linear_damping(float d);
    void set_angular_damping(float d);

    // True while the body is in the physics world (its object active, the component enabled).
    bool simulated() const { return body_ != nullptr; }

    void on_disable() override;
    void on_destroy() override;

    static void describe_type();

private:
    friend class Physics;

    void refuse_if_not_finite(const char* what, float a, float b = 0) const;
    // Box2D resets the mass on type and shape changes; the "mass" field is put back after.
    void apply_mass();

    BodyType type_ = BodyType::Dynamic;
    Vec2 velocity_{};
    float angular_velocity_ = 0;  // degrees per second
    float gravity_scale_ = 1;
    bool freeze_rotation_ = false;
    float mass_ = 0;
    float linear_damping_ = 0;
    float angular_damping_ = 0.05f;

    // Owned by the Physics world while simulated.
    b2Body* body_ = nullptr;
    Physics* physics_ = nullptr;
    Vec3 synced_position_{};  // the object's world pose when last synced with Box2D
    float synced_rotation_ = 0;
    Vec2 b2_position_{};      // Box2D's pose at that moment, to see whether a step moved it
    float b2_angle_ = 0;
    bool shapes_dirty_ = true;
    bool awake_ = true;
};

}  // namespace engine
