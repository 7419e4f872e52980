// 2D colliders. A collider belongs to the Rigidbody2D on its object or on the nearest
// ancestor that has one; a collider with no body above it is static ground. Its shape is
// given in its object's local units and follows the object's world scale, mirrored scale
// included.
//
// Scene fields common to every collider:
//   "offset"     [x, y], local units (default [0, 0])
//   "trigger"    true: overlaps are not resolved, the collider only marks a region
//   "density"    kilograms per square unit (default 1), "friction" (0.4), "bounciness" (0)
//   "group"      colliders with the same group above 0 pass through each other (default 0)
//   "enabled"    (every component) false leaves the collider out of the world
// Their own fields:
//   BoxCollider2D      "size" [w, h] (default [1, 1]); both above 0
//   CircleCollider2D   "radius" (default 0.5); above 0
//   PolygonCollider2D  "points" [[x, y], …]: 3 to 8 corners of a convex shape, no three
//                      in a line
//   EdgeCollider2D     "points" [[x, y], …]: 2 or more, a chain of segments (floors, walls);
//                      no two neighbours at the same place
// A bad size or shape is a load error naming the file, the object and the field.
//
// Script calls: set_offset, set_trigger / trigger(), set_group, set_enabled (from Component), and each
// shape's own setter (set_size, set_radius, set_points). A change takes effect at the next
// physics step.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

class b2Fixture;
class b2Body;

namespace engine {

class Physics;
class Rigidbody2D;

class Collider2D : public Component {
public:
    Vec2 offset() const { return offset_; }
    void set_offset(Vec2 offset);
    bool trigger() const { return trigger_; }
    void set_trigger(bool trigger);
    float density() const { return density_; }
    void set_density(float d);
    float friction() const { return friction_; }
    void set_friction(float f);
    float bounciness() const { return bounciness_; }
    void set_bounciness(float b);
    // Colliders of one group (a number above 0) pass through each other and collide with
    // everything else: characters that walk past one another. 0: no group.
    int group() const { return group_; }
    void set_group(int group);

    // The body this collider is part of (null: static ground, or not yet in the world).
    Rigidbody2D* attached_body() const { return attached_; }

    // The shape in the object's local units, offset included: the outline of a polygon, the
    // points of a chain, or (for a circle) its centre and radius.
    struct Outline {
        std::vector<Vec2> points;
        bool closed = true;
        bool circle = false;
        float radius = 0;
    };
    virtual Outline local_outline() const = 0;
    // Why the shape cannot be built, and the field at fault; nothing when it is sound.
    virtual std::optional<std::pair<std::string, std::string>> shape_fault() const = 0;

    void on_enable() override { mark_dirty(); }
    void on_disable() override;
    void on_destroy() override;

protected:
    void mark_dirty() { dirty_ = true; }

private:
    friend class Physics;

    Vec2 offset_{};
    bool trigger_ = false;
    float density_ = 1;
    float friction_ = 0.4f;
    float bounciness_ = 0;
    int group_ = 0;

    // Kept by the Physics world.
    std::vector<b2Fixture*> fixtures_;
    b2Body* fixture_body_ = nullptr;
    Physics* physics_ = nullptr;
    Rigidbody2D* attached_ = nullptr;
    bool dirty_ = true;
    // Where the collider stood relative to its body when its fixtures were made.
    Vec3 built_position_{};
    float built_rotation_ = 0;
    Vec2 built_scale_{};
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 size() const { return size_; }
    void set_size(Vec2 size);
    Outline local_outline() const override;
    std::optional<std::pair<std::string, std::string>> shape_fault() const override;
    static void describe_type();

private:
    Vec2 size_{1, 1};
};

class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    void set_radius(float r);
    Outline local_outline() const override;
    std::optional<std::pair<std::string, std::string>> shape_fault() const override;
    static void describe_type();

private:
    float radius_ = 0.5f;
};

class PolygonCollider2D : public Collider2D {
public:
    const std::vector<Vec2>& points() const { return points_; }
    void set_points(std::vector<Vec2> points);
    Outline local_outline() const override;
    std::optional<std::pair<std::string, std::string>> shape_fault() const override;
    static void describe_type();

private:
    std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

class EdgeCollider2D : public Collider2D {
public:
    const std::vector<Vec2>& points() const { return points_; }
    void set_points(std::vector<Vec2> points);
    Outline local_outline() const override;
    std::optional<std::pair<std::string, std::string>> shape_fault() const override;
    static void describe_type();

private:
    std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
};

}  // namespace engine
