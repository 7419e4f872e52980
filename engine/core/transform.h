// Transform: position, scale and rotation of a GameObject relative to its parent, and the
// parent/child links. Every GameObject has exactly one, as its first component.
//
// The engine is 2D: world space composes translation, rotation about z (degrees) and scale
// in x and y; z of positions is carried along for depth but only ever added.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Transform final : public Component {
public:
    Vec3 local_position() const { return local_position_; }
    void set_local_position(Vec3 p) { local_position_ = p; }
    Vec3 local_scale() const { return local_scale_; }
    void set_local_scale(Vec3 s) { local_scale_ = s; }
    // Euler angles in degrees; only z turns a 2D picture.
    Vec3 euler_angles() const { return euler_; }
    void set_euler_angles(Vec3 e) { euler_ = e; }

    Vec3 world_position() const;
    void set_world_position(Vec3 p);
    // Product of the scales up the parent chain (x and y).
    Vec2 world_scale() const;
    // The z rotation in world space, degrees: the turns up the parent chain, each taken the
    // other way under a mirrored parent.
    float world_rotation() const;
    // Turns the object so that world_rotation() becomes `degrees`; its x and y angles stay.
    void set_world_rotation(float degrees);
    // Maps a point from this transform's local space to world space.
    Vec3 to_world(Vec3 local) const;
    Vec3 to_local(Vec3 world) const;

    Transform* parent() const;
    // Moves the object under `parent` (null: to the scene root). With keep_world set the
    // world position, rotation and scale are kept (a scale is kept only where the new
    // parent's is not 0); otherwise the local ones are.
    void set_parent(Transform* parent, bool keep_world = true);
    int child_count() const;
    // The child at `index` in hierarchy order; throws std::out_of_range when there is none.
    Transform& child(int index) const;

private:
    Vec3 local_position_{};
    Vec3 local_scale_{1, 1, 1};
    Vec3 euler_{};
};

}  // namespace engine
