// Scene wiring and load-time checks of the physics components.
#include <fmt/format.h>

#include "engine/io/describe.h"
#include "engine/io/wire.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace engine {

// Only the exact lower-case spellings match, so "Dynamic" is refused. On a refusal `out` is not
// written by this function.
template <>
struct Wire<BodyType> {
    static void decode(BodyType& out, const nlohmann::json& v, WireContext& ctx) {
        // A value that is no string becomes "" here, which matches none of the names, so it
        // reaches the failure branch and is reported by its JSON kind instead of its text.
        std::string s = v.is_string() ? v.get<std::string>() : std::string();
        if (s == "static") out = BodyType::Static;
        else if (s == "kinematic") out = BodyType::Kinematic;
        else if (s == "dynamic") out = BodyType::Dynamic;
        else
            ctx.fail(std::string("expected \"static\", \"kinematic\" or \"dynamic\", got ") +
                     (v.is_string() ? "'" + s + "'" : std::string(json_kind(v))));
    }
};

namespace {

// Adds the settings shared by the four collider types and hands the same builder back, so a caller
// can go on chaining its own shape setter and check. Values go in through Collider2D's setters,
// not straight into members.
template <class T>
TypeBuilder<T>& common_collider_fields(TypeBuilder<T>& d) {
    // The word `template` is needed because the type of `d` depends on T; without it the `<` would
    // be read as less-than.
    return d.template setter<Vec2>("offset", &Collider2D::set_offset)
        .template setter<bool>("trigger", &Collider2D::set_trigger)
        .template setter<float>("density", &Collider2D::set_density)
        .template setter<float>("friction", &Collider2D::set_friction)
        .template setter<float>("bounciness", &Collider2D::set_bounciness)
        .template setter<int>("group", &Collider2D::set_group);
}

// Shared by the four collider types. The shape's own test names the field at fault along with the
// message, so a bad size, radius or point list is reported against the right key.
void check_collider(Collider2D& c, WireContext& ctx) {
    if (auto fault = c.shape_fault()) ctx.fail_field(fault->first, fault->second);
    // Written as !(x >= 0) rather than x < 0 so that NaN, which fails every comparison, is refused
    // too.
    if (!(c.density() >= 0)) ctx.fail_field("density", fmt::format("must be 0 or more, got {}", c.density()));
    if (!(c.friction() >= 0)) ctx.fail_field("friction", fmt::format("must be 0 or more, got {}", c.friction()));
    if (!(c.bounciness() >= 0)) ctx.fail_field("bounciness", fmt::format("must be 0 or more, got {}", c.bounciness()));
}

// A collider on `o` or below it that would belong to the body on `o`.
bool has_own_collider(const GameObject& o, bool top) {
    // `top` is true just for the starting object, whose own body must not end the search; a body
    // found further down ends that branch.
    if (!top && o.get_component<Rigidbody2D>()) return false;  // a nested body keeps its own
    if (o.get_component<Collider2D>()) return true;
    for (auto& ch : o.children())
        if (has_own_collider(*ch, false)) return true;
    return false;
}

// Mass 0 means the mass comes from the colliders, so a moving body needs one or the other: dynamic
// with mass 0 and no collider fails, dynamic with mass 2 and no collider passes, and a static body
// needs neither.
void check_body(Rigidbody2D& rb, WireContext& ctx) {
    // A kinematic body is as a rule made dynamic later in its story, so it needs its mass too.
    if (rb.body_type() != BodyType::Static && rb.mass_override() <= 0 && !has_own_collider(rb.game_object(), true))
        ctx.fail_field("body_type", fmt::format("a {} body needs a collider on its object or below it, or a \"mass\" above 0",
                                                body_type_name(rb.body_type())));
    // A negative mass on a body that has a collider, or on a static one, gets past the test above,
    // so it needs its own.
    if (rb.mass_override() < 0) ctx.fail_field("mass", "must be 0 (from the colliders) or more");
}

}  // namespace

// Body type and mass are bound straight to their members while the other values go through
// setters. The check needs both of those values together with the object's children, so it is
// attached to the whole component and not to one field.
void Rigidbody2D::describe_type() {
    engine::describe<Rigidbody2D>("Rigidbody2D")
        .field("body_type", &Rigidbody2D::type_)
        .setter("velocity", &Rigidbody2D::set_velocity)
        .setter("angular_velocity", &Rigidbody2D::set_angular_velocity)
        .setter("gravity_scale", &Rigidbody2D::set_gravity_scale)
        .setter("freeze_rotation", &Rigidbody2D::set_freeze_rotation)
        .field("mass", &Rigidbody2D::mass_)
        .setter("linear_damping", &Rigidbody2D::set_linear_damping)
        .setter("angular_damping", &Rigidbody2D::set_angular_damping)
        .validate(check_body)
        .add();
}

void BoxCollider2D::describe_type() {
    // The builder is a named variable because common_collider_fields takes it by non-const
    // reference, which a temporary cannot bind to.
    auto d = engine::describe<BoxCollider2D>("BoxCollider2D");
    // The lambda bridges the concrete collider type and the shared check, which takes the base
    // class.
    common_collider_fields(d).setter("size", &BoxCollider2D::set_size).validate([](BoxCollider2D& c, WireContext& ctx) {
        check_collider(c, ctx);
    });
    d.add();
}

void CircleCollider2D::describe_type() {
    auto d = engine::describe<CircleCollider2D>("CircleCollider2D");
    common_collider_fields(d).setter("radius", &CircleCollider2D::set_radius).validate([](CircleCollider2D& c, WireContext& ctx) {
        check_collider(c, ctx);
    });
    d.add();
}

void PolygonCollider2D::describe_type() {
    auto d = engine::describe<PolygonCollider2D>("PolygonCollider2D");
    common_collider_fields(d).setter("points", &PolygonCollider2D::set_points).validate([](PolygonCollider2D& c, WireContext& ctx) {
        check_collider(c, ctx);
    });
    d.add();
}

void EdgeCollider2D::describe_type() {
    auto d = engine::describe<EdgeCollider2D>("EdgeCollider2D");
    common_collider_fields(d).setter("points", &EdgeCollider2D::set_points).validate([](EdgeCollider2D& c, WireContext& ctx) {
        check_collider(c, ctx);
    });
    d.add();
}

// A new component type in this module needs its call here. Physics2DSettings has one public field
// and no check, so it is described in place.
void register_physics_types() {
    Rigidbody2D::describe_type();
    BoxCollider2D::describe_type();
    CircleCollider2D::describe_type();
    PolygonCollider2D::describe_type();
    EdgeCollider2D::describe_type();
    describe<Physics2DSettings>("Physics2DSettings").field("gravity", &Physics2DSettings::gravity).add();
}

}  // namespace engine
