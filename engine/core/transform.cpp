/*
 * Converts points, scales and turns between an object's local space and the world by walking up
 * the parent chain, and moves objects within the tree. Nothing is cached: each world value is
 * computed from the local fields on request, so moving a parent moves its descendants at once. The
 * world setters work backwards through the parent's world values and store only local ones.
 * Reparenting combines all of this and then tells the World what changed.
 */
#include "engine/core/transform.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Turns counter-clockwise with y pointing up: (1, 0) by 90 degrees gives (0, 1).
Vec2 rotate(Vec2 v, float degrees) {
    if (degrees == 0.0f) return v;
    float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

Transform* Transform::parent() const {
    GameObject* p = game_object().parent();
    return p ? &p->transform() : nullptr;
}

// The order is scale, turn, move, then the parent's own mapping. With scale 2, turn 90 and
// position (5, 0), the point (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
Vec3 Transform::to_world(Vec3 local) const {
    Vec2 v = rotate({local.x * local_scale_.x, local.y * local_scale_.y}, euler_.z);
    Vec3 in_parent{v.x + local_position_.x, v.y + local_position_.y, local.z + local_position_.z};
    Transform* p = parent();
    return p ? p->to_world(in_parent) : in_parent;
}

// Undoes to_world in reverse, outermost parent first: (5, 2) from the example there goes to (0,
// 2), (2, 0) and back to (1, 0).
Vec3 Transform::to_local(Vec3 world) const {
    Transform* p = parent();
    Vec3 q = p ? p->to_local(world) : world;
    Vec2 v = rotate({q.x - local_position_.x, q.y - local_position_.y}, -euler_.z);
    // A zero scale flattens its axis and has no inverse, so that coordinate comes back as 0
    // instead of infinity or NaN.
    float sx = local_scale_.x == 0 ? 0 : 1 / local_scale_.x;
    float sy = local_scale_.y == 0 ? 0 : 1 / local_scale_.y;
    return {v.x * sx, v.y * sy, q.z - local_position_.z};
}

// The local position is already in the parent's space, so the object's own scale and turn play no
// part.
Vec3 Transform::world_position() const {
    Transform* p = parent();
    return p ? p->to_world(local_position_) : local_position_;
}

void Transform::set_world_position(Vec3 pos) {
    Transform* p = parent();
    local_position_ = p ? p->to_local(pos) : pos;
}

Vec2 Transform::world_scale() const {
    Transform* p = parent();
    Vec2 s{local_scale_.x, local_scale_.y};
    if (!p) return s;
    Vec2 ps = p->world_scale();
    return {s.x * ps.x, s.y * ps.y};
}

float Transform::world_rotation() const {
    Transform* p = parent();
    if (!p) return euler_.z;
    // Under a mirrored parent (its scales' product negative) a turn goes the other way:
    // mirror · R(a) = R(-a) · mirror.
    Vec2 ps = p->world_scale();
    bool mirrored = ps.x * ps.y < 0;
    return p->world_rotation() + (mirrored ? -euler_.z : euler_.z);
}

void Transform::set_world_rotation(float degrees) {
    Transform* p = parent();
    if (!p) {
        euler_.z = degrees;
        return;
    }
    Vec2 ps = p->world_scale();
    float pr = p->world_rotation();
    // Solves world_rotation() for the local angle. With a parent turn of 10 and a target of 40
    // this stores 30, or -30 under a mirrored parent, where 10 - (-30) is again 40.
    euler_.z = ps.x * ps.y < 0 ? pr - degrees : degrees - pr;
}

void Transform::set_parent(Transform* new_parent, bool keep_world) {
    GameObject& self = game_object();
    GameObject* target = new_parent ? &new_parent->game_object() : nullptr;
    if (target == self.parent()) return;
    // The walk starts at the target itself, so parenting an object to itself also throws. It runs
    // before anything is unlinked, which leaves the tree untouched on failure.
    for (GameObject* a = target; a; a = a->parent())
        if (a == &self) throw std::logic_error("cannot parent '" + self.path() + "' under its own descendant");

    // These must be read while the old parent is still linked, since each is computed through it.
    Vec3 world = world_position();
    float world_turn = world_rotation();
    Vec2 world_size = world_scale();
    bool was_active = self.active_in_hierarchy();
    World* w = self.world();

    std::unique_ptr<GameObject> owned;
    if (self.parent())
        owned = self.parent()->detach_child(&self);
    else if (w)
        owned = w->unlink_root(self);
    else
        throw std::logic_error("cannot reparent '" + self.path() + "': it is not part of a tree");

    if (target) {
        owned->parent_ = target;
        target->children_.push_back(std::move(owned));
    } else {
        w->adopt_root(std::move(owned));
    }
    if (keep_world) {
        if (Transform* p = parent()) {
            Vec2 ps = p->world_scale();
            // A world width of 6 under a parent scale of 2 needs a local scale of 3. Under a zero
            // scale no value would do, so the local one stays.
            if (ps.x != 0) local_scale_.x = world_size.x / ps.x;
            if (ps.y != 0) local_scale_.y = world_size.y / ps.y;
        } else {
            local_scale_.x = world_size.x;
            local_scale_.y = world_size.y;
        }
        set_world_rotation(world_turn);
        set_world_position(world);
    }
    if (w) {
        w->structure_changed();
        // Hooks run last, when links and transform are final, and only if the move changed whether
        // the object is active.
        bool now_active = self.active_in_hierarchy();
        if (now_active && !was_active) w->wake(self);
        if (!now_active && was_active) w->sleep(self);
    }
}

int Transform::child_count() const { return static_cast<int>(game_object().children().size()); }

Transform& Transform::child(int index) const {
    auto& ch = game_object().children();
    if (index < 0 || index >= static_cast<int>(ch.size()))
        throw std::out_of_range("'" + game_object().path() + "' has no child " + std::to_string(index) +
                                " (it has " + std::to_string(ch.size()) + ")");
    return ch[static_cast<size_t>(index)]->transform();
}

}  // namespace engine
