/*
 * Stores what a collider is made of and describes its shape in local units; the Box2D fixtures
 * themselves are built by Physics. A setter only stores its value and sets dirty_, and
 * Physics::sync_collider rebuilds from local_outline at the next step, so several changes between
 * two steps cost one rebuild. The setters do not call shape_fault. Disabling or destroying takes
 * the fixtures out at once.
 */
#include "engine/physics/collider.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/physics/geometry.h"
#include "engine/physics/physics_world.h"

namespace engine {

void Collider2D::set_offset(Vec2 offset) {
    offset_ = offset;
    mark_dirty();
}
void Collider2D::set_trigger(bool trigger) {
    trigger_ = trigger;
    mark_dirty();
}
void Collider2D::set_density(float d) {
    density_ = d;
    mark_dirty();
}
void Collider2D::set_friction(float f) {
    friction_ = f;
    mark_dirty();
}
void Collider2D::set_bounciness(float b) {
    bounciness_ = b;
    mark_dirty();
}

void Collider2D::set_group(int group) {
    // -3 becomes 0, no group. build_fixtures negates the number, so a negative one would reach
    // Box2D as a positive index, which makes its members always collide.
    group_ = group < 0 ? 0 : group;
    mark_dirty();
}

void Collider2D::on_disable() {
    // physics_ stays set after the fixtures are gone, so fixture_body_ tells whether there is
    // still something to remove.
    if (physics_ && fixture_body_) physics_->remove_fixtures(*this);
}
void Collider2D::on_destroy() {
    if (physics_ && fixture_body_) physics_->remove_fixtures(*this);
}

// ---- box ----

void BoxCollider2D::set_size(Vec2 size) {
    size_ = size;
    mark_dirty();
}

Collider2D::Outline BoxCollider2D::local_outline() const {
    Vec2 h{size_.x / 2, size_.y / 2}, o = offset();
    // Counter-clockwise from the lower left: size [2, 1] with offset [0.5, 0] gives (-0.5, -0.5),
    // (1.5, -0.5), (1.5, 0.5), (-0.5, 0.5).
    return {{{o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}}};
}

std::optional<std::pair<std::string, std::string>> BoxCollider2D::shape_fault() const {
    // !(x > 0) rather than x <= 0, because NaN fails every comparison and would slip through the
    // second form.
    if (!(size_.x > 0) || !(size_.y > 0) || !std::isfinite(size_.x) || !std::isfinite(size_.y))
        return std::pair{std::string("size"), fmt::format("both sides must be above 0, got [{}, {}]", size_.x, size_.y)};
    return std::nullopt;
}

// ---- circle ----

void CircleCollider2D::set_radius(float r) {
    radius_ = r;
    mark_dirty();
}

Collider2D::Outline CircleCollider2D::local_outline() const {
    Outline o;
    o.points = {offset()};
    o.circle = true;
    // Unscaled; build_fixtures applies the object's world scale.
    o.radius = radius_;
    return o;
}

std::optional<std::pair<std::string, std::string>> CircleCollider2D::shape_fault() const {
    if (!(radius_ > 0) || !std::isfinite(radius_))
        return std::pair{std::string("radius"), fmt::format("must be above 0, got {}", radius_)};
    return std::nullopt;
}

// ---- polygon ----

void PolygonCollider2D::set_points(std::vector<Vec2> points) {
    points_ = std::move(points);
    mark_dirty();
}

Collider2D::Outline PolygonCollider2D::local_outline() const {
    Outline o;
    for (Vec2 p : points_) o.points.push_back(p + offset());
    return o;
}

std::optional<std::pair<std::string, std::string>> PolygonCollider2D::shape_fault() const {
    // The offset is left out: it shifts all corners alike and cannot change whether the shape is
    // sound.
    if (auto why = polygon_fault(points_)) return std::pair{std::string("points"), *why};
    return std::nullopt;
}

// ---- edge chain ----

void EdgeCollider2D::set_points(std::vector<Vec2> points) {
    points_ = std::move(points);
    mark_dirty();
}

Collider2D::Outline EdgeCollider2D::local_outline() const {
    Outline o;
    // Open: no segment joins the last point to the first.
    o.closed = false;
    for (Vec2 p : points_) o.points.push_back(p + offset());
    return o;
}

std::optional<std::pair<std::string, std::string>> EdgeCollider2D::shape_fault() const {
    if (points_.size() < 2) return std::pair{std::string("points"), fmt::format("an edge needs at least 2 points, got {}", points_.size())};
    for (size_t i = 0; i < points_.size(); ++i) {
        if (!std::isfinite(points_[i].x) || !std::isfinite(points_[i].y))
            return std::pair{std::string("points"), std::string("every point must be a finite number")};
        // Only neighbours are compared, so a chain may end where it began and form a loop.
        if (i > 0 && distance(points_[i - 1], points_[i]) < 0.01f)
            return std::pair{std::string("points"), fmt::format("points {} and {} are at the same place", i - 1, i)};
    }
    return std::nullopt;
}

}  // namespace engine
