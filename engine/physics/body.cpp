/*
 * Keeps a body's settings in the component's own fields and, while body_ is set, in the Box2D body
 * as well. A setter stores the field first and then passes the value to the live body; values set
 * earlier wait in the fields until Physics hands them over. Angles are degrees in the fields and
 * radians in Box2D.
 */
#include "engine/physics/body.h"

#include <box2d/box2d.h>

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {
constexpr float kDeg = 3.14159265358979f / 180.0f;

b2BodyType to_b2(BodyType t) {
    return t == BodyType::Static ? b2_staticBody : t == BodyType::Kinematic ? b2_kinematicBody : b2_dynamicBody;
}
}  // namespace

const char* body_type_name(BodyType type) {
    switch (type) {
        case BodyType::Static: return "static";
        case BodyType::Kinematic: return "kinematic";
        case BodyType::Dynamic: break;
    }
    return "dynamic";
}

// The setters call this before they store anything, so a refused value leaves both the field and
// the Box2D body as they were.
void Rigidbody2D::refuse_if_not_finite(const char* what, float a, float b) const {
    if (std::isfinite(a) && std::isfinite(b)) return;
    throw std::invalid_argument(fmt::format("{}: Rigidbody2D {} ({}, {}) is not a finite number; refused", describe(), what, a, b));
}

void Rigidbody2D::set_body_type(BodyType type) {
    if (type == type_) return;
    type_ = type;
    if (body_) {
        body_->SetType(to_b2(type));
        apply_mass();
    }
    if (GameObject* o = &game_object(); o->world()) {
        // Read after SetType, which stops a body that turns static: the trace then shows a zero
        // velocity.
        Vec2 v = velocity();
        Vec3 p = transform().world_position();
        o->world()->trace().emit("body", {{"obj", o->path()}, {"type", body_type_name(type)}, {"pos", {p.x, p.y}}, {"vel", {v.x, v.y}}});
    }
}

Vec2 Rigidbody2D::velocity() const {
    // velocity_ does not follow the simulation; Physics::remove_body copies the live value back
    // into it.
    if (!body_) return velocity_;
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::set_velocity(Vec2 v) {
    refuse_if_not_finite("velocity", v.x, v.y);
    velocity_ = v;
    if (body_) body_->SetLinearVelocity(b2Vec2(v.x, v.y));
}

float Rigidbody2D::angular_velocity() const {
    if (freeze_rotation_) return 0;
    return body_ ? body_->GetAngularVelocity() / kDeg : angular_velocity_;
}

void Rigidbody2D::set_angular_velocity(float degrees_per_second) {
    refuse_if_not_finite("angular velocity", degrees_per_second);
    angular_velocity_ = degrees_per_second;
    // Box2D would still turn a fixed-rotation body by a velocity set on it; frozen means still.
    if (body_ && !freeze_rotation_) body_->SetAngularVelocity(degrees_per_second * kDeg);
}

void Rigidbody2D::set_gravity_scale(float scale) {
    refuse_if_not_finite("gravity scale", scale);
    gravity_scale_ = scale;
    if (body_) {
        body_->SetGravityScale(scale);
        // A step skips sleeping bodies, so a body at rest would not react to its new gravity
        // unless woken.
        body_->SetAwake(true);
    }
}

void Rigidbody2D::set_freeze_rotation(bool freeze) {
    freeze_rotation_ = freeze;
    if (body_) {
        body_->SetFixedRotation(freeze);
        // SetFixedRotation recomputes the mass from the fixtures, which would lose mass_.
        apply_mass();
    }
}

void Rigidbody2D::set_mass(float kilograms) {
    refuse_if_not_finite("mass", kilograms);
    mass_ = kilograms < 0 ? 0 : kilograms;
    if (body_) {
        // Go back to the fixtures' own mass first: when mass_ is 0, apply_mass returns early and
        // that mass stays.
        body_->ResetMassData();
        apply_mass();
    }
}

void Rigidbody2D::set_linear_damping(float d) {
    refuse_if_not_finite("linear damping", d);
    linear_damping_ = d;
    if (body_) body_->SetLinearDamping(d);
}

void Rigidbody2D::set_angular_damping(float d) {
    refuse_if_not_finite("angular damping", d);
    angular_damping_ = d;
    if (body_) body_->SetAngularDamping(d);
}

float Rigidbody2D::mass() const {
    if (body_) return body_->GetMass();
    return mass_;
}

void Rigidbody2D::apply_mass() {
    if (!body_ || mass_ <= 0 || type_ != BodyType::Dynamic) return;
    b2MassData md;
    body_->GetMassData(&md);
    // Keep the shape's spread of mass: the inertia scales with the mass.
    float ratio = md.mass > 0 ? mass_ / md.mass : 1;
    // If the colliders give mass 2 and inertia 0.5 and mass_ is 6, ratio is 3 and the inertia
    // becomes 1.5. A second call finds ratio 1 and changes nothing.
    md.I = md.mass > 0 ? md.I * ratio : mass_ * 0.1f;
    md.mass = mass_;
    body_->SetMassData(&md);
}

void Rigidbody2D::on_disable() {
    // remove_body saves the velocities for a later return and clears physics_, so an on_destroy
    // after this does nothing.
    if (physics_) physics_->remove_body(*this);
}

void Rigidbody2D::on_destroy() {
    if (physics_) physics_->remove_body(*this);
}

}  // namespace engine
