/*
 * Runs the Box2D world and keeps it in line with the components. Each step first copies component
 * state in (gravity, then bodies, then colliders, then masses), advances Box2D, and finally writes
 * the moved poses back to the transforms. The order matters: a collider needs its body to exist,
 * and the mass field can only be applied once the fixtures are in place. To tell who moved a body,
 * it remembers both the transform's pose and Box2D's pose from the last sync. Components are held
 * through life tokens, and Box2D's user data leads from bodies and fixtures back to them.
 */
#include "engine/physics/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/geometry.h"

namespace engine {

namespace {
constexpr float kDeg = 3.14159265358979f / 180.0f;
// Box2D's usual iteration counts: enough for stacked bodies, cheap for a story's handful.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Relative poses closer than this count as unchanged (write-backs round a little).
constexpr float kPoseTolerance = 1e-4f;

b2BodyType to_b2(BodyType t) {
    switch (t) {
        case BodyType::Static: return b2_staticBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Dynamic: break;
    }
    return b2_dynamicBody;
}

// Counter-clockwise for positive degrees: (1, 0) by 90 gives (0, 1). The early return keeps
// unrotated values exact.
Vec2 rotate(Vec2 v, float degrees) {
    if (degrees == 0.0f) return v;
    float c = std::cos(degrees * kDeg), s = std::sin(degrees * kDeg);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

bool near(float a, float b) { return std::fabs(a - b) <= kPoseTolerance; }
bool near(Vec2 a, Vec2 b) { return near(a.x, b.x) && near(a.y, b.y); }

template <class T>
T* alive_as(const LifeToken& token) {
    // The cast is unchecked and relies on refresh_lists having sorted the tokens by dynamic_cast.
    // The pointer behind the token is null once the component is gone.
    return *token ? static_cast<T*>(*token) : nullptr;
}
}  // namespace

Physics::Physics() : world_(std::make_unique<b2World>(b2Vec2(kDefaultGravity.x, kDefaultGravity.y))) {}

Physics::~Physics() {
    // Components may outlive this world (the runtime tears down in its own order): they
    // forget their Box2D handles, which go with the world.
    for (auto& t : bodies_)
        if (auto* rb = alive_as<Rigidbody2D>(t)) rb->body_ = nullptr, rb->physics_ = nullptr;
    // With physics_ null, a later on_disable or on_destroy of the component does not call into
    // this destroyed object.
    for (auto& t : colliders_)
        if (auto* c = alive_as<Collider2D>(t)) {
            c->fixtures_.clear();
            c->fixture_body_ = nullptr;
            c->physics_ = nullptr;
            c->attached_ = nullptr;
        }
}

void Physics::refresh_lists(World& world) {
    // The lists are rebuilt only when the world's structure version has changed. Enabling and
    // disabling are therefore checked at each step instead of here.
    if (lists_version_ == world.structure_version()) return;
    bodies_.clear();
    colliders_.clear();
    settings_.clear();
    for (Component* c : world.components_in_order()) {
        if (dynamic_cast<Rigidbody2D*>(c)) bodies_.push_back(c->life());
        else if (dynamic_cast<Collider2D*>(c)) colliders_.push_back(c->life());
        else if (dynamic_cast<Physics2DSettings*>(c)) settings_.push_back(c->life());
    }
    lists_version_ = world.structure_version();
}

void Physics::reset_world_if_empty() {
    if (live_bodies_ > 0 || (ground_ && ground_->GetFixtureList())) return;
    if (world_->GetBodyCount() == 0 && steps_ == 0) return;
    world_ = std::make_unique<b2World>(b2Vec2(gravity_.x, gravity_.y));
    ground_ = nullptr;
}

// One static body, made on first use, carries the colliders that have no Rigidbody2D. It stays at
// the origin without rotation, so its local coordinates are world coordinates, and its user data
// stays null.
b2Body* Physics::ground() {
    if (!ground_) {
        b2BodyDef def;
        def.type = b2_staticBody;
        ground_ = world_->CreateBody(&def);
    }
    return ground_;
}

void Physics::step(World& world, double seconds) {
    refresh_lists(world);
    reset_world_if_empty();

    // Start from the default each time, so the scene falls back to it when no settings component
    // is active. The first active one in component order wins.
    gravity_ = kDefaultGravity;
    for (auto& t : settings_)
        if (auto* s = alive_as<Physics2DSettings>(t); s && s->is_active_and_enabled()) {
            gravity_ = s->gravity;
            break;
        }
    world_->SetGravity(b2Vec2(gravity_.x, gravity_.y));

    for (auto& t : bodies_)
        if (auto* rb = alive_as<Rigidbody2D>(t)) {
            // A body is created here on the first step in which its component is active, which is
            // when values set earlier take effect.
            if (rb->is_active_and_enabled())
                sync_body(*rb);
            else if (rb->body_)
                remove_body(*rb);
        }
    for (auto& t : colliders_)
        if (auto* c = alive_as<Collider2D>(t)) sync_collider(*c);
    // Adding or removing fixtures makes Box2D recompute the mass. Doing this after the collider
    // loop puts mass_ back once per changed body, however many colliders it has.
    for (auto& t : bodies_)
        if (auto* rb = alive_as<Rigidbody2D>(t); rb && rb->body_ && rb->shapes_dirty_) {
            rb->apply_mass();
            rb->shapes_dirty_ = false;
        }

    world_->Step(static_cast<float>(seconds), kVelocityIterations, kPositionIterations);
    ++steps_;

    for (auto& t : bodies_) {
        auto* rb = alive_as<Rigidbody2D>(t);
        if (!rb || !rb->body_ || rb->type_ == BodyType::Static) continue;
        b2Vec2 p = rb->body_->GetPosition();
        float a = rb->body_->GetAngle();
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(a)) continue;  // never a NaN in a transform
        Transform& tr = rb->transform();
        // Compared exactly with the pose kept before the step: a body that did not move leaves its
        // transform untouched, so no rounding creeps in from converting back and forth. z is kept,
        // as Box2D knows only x and y.
        if (p.x != rb->b2_position_.x || p.y != rb->b2_position_.y)
            tr.set_world_position({p.x, p.y, tr.world_position().z});
        if (a != rb->b2_angle_) tr.set_world_rotation(a / kDeg);
        rb->b2_position_ = {p.x, p.y};
        rb->b2_angle_ = a;
        // Read back from the transform rather than taken from p and a: sync_body compares exactly,
        // and a value rounded on the way through the transform would look like a move by someone
        // else.
        rb->synced_position_ = tr.world_position();
        rb->synced_rotation_ = tr.world_rotation();
        // A dynamic body that has come to rest (Box2D put it to sleep) is traced: where it landed.
        bool awake = rb->body_->IsAwake();
        // Only the change from awake to asleep is traced, so a resting body gives one event until
        // something wakes it again.
        if (rb->awake_ && !awake && rb->type_ == BodyType::Dynamic && world.trace().enabled()) {
            Vec3 wp = tr.world_position();
            world.trace().emit("rest", {{"obj", rb->game_object().path()}, {"pos", {wp.x, wp.y}}, {"rot", tr.world_rotation()}});
        }
        rb->awake_ = awake;
    }
}

// Has three outcomes: creates the Box2D body if there is none, moves it if the transform no longer
// matches the last synced pose, or returns early because nothing changed. The first two then
// record the new pose on both sides.
void Physics::sync_body(Rigidbody2D& rb) {
    Transform& t = rb.transform();
    Vec3 pos = t.world_position();
    float rot = t.world_rotation();
    if (!rb.body_) {
        b2BodyDef def;
        def.type = to_b2(rb.type_);
        def.position.Set(pos.x, pos.y);
        def.angle = rot * kDeg;
        def.linearVelocity.Set(rb.velocity_.x, rb.velocity_.y);
        def.angularVelocity = rb.freeze_rotation_ ? 0.0f : rb.angular_velocity_ * kDeg;
        def.gravityScale = rb.gravity_scale_;
        def.fixedRotation = rb.freeze_rotation_;
        def.linearDamping = rb.linear_damping_;
        def.angularDamping = rb.angular_damping_;
        // Lets remove_fixtures find the component again from the bare b2Body.
        def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
        rb.body_ = world_->CreateBody(&def);
        rb.physics_ = this;
        // Makes step apply mass_ to the new body even if no collider is attached to it.
        rb.shapes_dirty_ = true;
        ++live_bodies_;
    } else if (pos.x != rb.synced_position_.x || pos.y != rb.synced_position_.y || rot != rb.synced_rotation_) {
        // Moved by someone else since the last step: a mover, an animation, a parent.
        rb.body_->SetTransform(b2Vec2(pos.x, pos.y), rot * kDeg);
    } else {
        return;
    }
    b2Vec2 p = rb.body_->GetPosition();
    rb.b2_position_ = {p.x, p.y};
    // b2_angle_ is in radians and synced_rotation_ in degrees; each is compared only with values
    // from its own side.
    rb.b2_angle_ = rb.body_->GetAngle();
    rb.synced_position_ = pos;
    rb.synced_rotation_ = rot;
}

void Physics::remove_body(Rigidbody2D& rb) {
    if (!rb.body_) return;
    // Keep what the body was doing, for when it comes back.
    b2Vec2 v = rb.body_->GetLinearVelocity();
    // Must be read before DestroyBody. sync_body starts the next body with these velocities.
    rb.velocity_ = {v.x, v.y};
    rb.angular_velocity_ = rb.body_->GetAngularVelocity() / kDeg;
    for (b2Fixture* f = rb.body_->GetFixtureList(); f; f = f->GetNext()) {
        auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
        if (!c) continue;
        // DestroyBody frees the fixtures too, so the colliders must drop their pointers first. An
        // edge chain has several fixtures and is visited once for each, which does no harm.
        c->fixtures_.clear();
        c->fixture_body_ = nullptr;
        c->attached_ = nullptr;
        // Forces a rebuild when the collider next finds a body to attach to.
        c->dirty_ = true;
    }
    world_->DestroyBody(rb.body_);
    rb.body_ = nullptr;
    rb.physics_ = nullptr;
    --live_bodies_;
}

void Physics::remove_fixtures(Collider2D& c) {
    b2Body* body = c.fixture_body_;
    for (b2Fixture* f : c.fixtures_) body->DestroyFixture(f);
    c.fixtures_.clear();
    c.fixture_body_ = nullptr;
    c.attached_ = nullptr;
    c.dirty_ = true;
    // Losing a fixture makes Box2D recompute the body's mass, so step has to apply mass_ again.
    // The ground has no component and no mass to restore.
    if (body && body != ground_)
        if (auto* rb = reinterpret_cast<Rigidbody2D*>(body->GetUserData().pointer)) rb->shapes_dirty_ = true;
}

// Finds the body the collider belongs to, works out where it stands in that body's frame, and
// rebuilds the fixtures only if the body, that place, the scale or a setting has changed. A
// collider carried along by its body keeps the same relative pose and costs no rebuild.
void Physics::sync_collider(Collider2D& c) {
    Rigidbody2D* rb = nullptr;
    if (c.is_active_and_enabled())
        for (GameObject* o = &c.game_object(); o; o = o->parent())
            if (auto* found = o->get_component<Rigidbody2D>()) {
                rb = found;
                break;
            }
    if (!c.is_active_and_enabled() || (rb && !rb->body_)) {
        // Out of the world, or its body is (an inactive body component keeps its colliders out).
        if (c.fixture_body_) remove_fixtures(c);
        return;
    }
    b2Body* target = rb ? rb->body_ : ground();
    Transform* frame = rb ? &rb->transform() : nullptr;

    // Where the collider stands in its body's frame, and its scale.
    Transform& t = c.transform();
    Vec3 wp = t.world_position();
    Vec3 rel = wp;
    float rel_rot = t.world_rotation();
    if (frame) {
        Vec3 bp = frame->world_position();
        // With the body at (2, 0) turned by 90 degrees and the collider at (2, 3), the difference
        // (0, 3) turns back by 90 to (3, 0).
        Vec2 r = rotate({wp.x - bp.x, wp.y - bp.y}, -frame->world_rotation());
        rel = {r.x, r.y, 0};
        rel_rot -= frame->world_rotation();
    }
    Vec2 scale = t.world_scale();
    bool same = c.fixture_body_ == target && !c.dirty_ && near(rel.xy(), c.built_position_.xy()) &&
                near(rel_rot, c.built_rotation_) && near(scale, c.built_scale_);
    if (same) return;
    // Fixtures cannot move from one body to another, so a collider that changes parent is taken
    // off the old body and built anew on the next.
    if (c.fixture_body_) remove_fixtures(c);
    build_fixtures(c, target, frame);
    // Recorded even when build_fixtures made no shape, so a collider scaled flat is not tried
    // again until something about it changes.
    c.built_position_ = rel;
    c.built_rotation_ = rel_rot;
    c.built_scale_ = scale;
    c.dirty_ = false;
    c.attached_ = rb;
    c.physics_ = this;
    if (rb) rb->shapes_dirty_ = true;
}

void Physics::build_fixtures(Collider2D& c, b2Body* body, Transform* frame) {
    c.fixture_body_ = body;
    Collider2D::Outline outline = c.local_outline();
    Transform& t = c.transform();
    Vec3 bp = frame ? frame->world_position() : Vec3{};
    float br = frame ? frame->world_rotation() : 0.0f;
    // Goes from local units through the world into the body's frame. This bakes scale and
    // mirroring into the points, since a Box2D body has no scale of its own; it is also why a new
    // scale needs a rebuild.
    auto to_body = [&](Vec2 local) {
        Vec3 w = t.to_world({local.x, local.y, 0});
        return rotate({w.x - bp.x, w.y - bp.y}, -br);
    };

    b2FixtureDef def;
    def.density = c.density_;
    def.friction = c.friction_;
    def.restitution = c.bounciness_;
    def.isSensor = c.trigger_;
    // Box2D: fixtures sharing a negative group index never collide.
    def.filter.groupIndex = static_cast<int16>(-std::min(c.group_, 32767));
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    auto add = [&](const b2Shape& shape) {
        def.shape = &shape;
        // CreateFixture copies the shape, so callers can pass a local one that ends with its
        // block.
        c.fixtures_.push_back(body->CreateFixture(&def));
    };

    if (outline.circle) {
        Vec2 centre = to_body(outline.points.empty() ? Vec2{} : outline.points.front());
        Vec2 s = t.world_scale();
        // A circle cannot become an ellipse, so the larger axis decides: radius 0.5 at scale (2,
        // -3) gives 1.5.
        float r = outline.radius * std::max(std::fabs(s.x), std::fabs(s.y));
        if (!(r > b2_linearSlop) || !std::isfinite(r)) return;  // squashed to nothing: no shape
        b2CircleShape shape;
        shape.m_p.Set(centre.x, centre.y);
        shape.m_radius = r;
        add(shape);
        return;
    }
    std::vector<Vec2> pts;
    for (Vec2 p : outline.points) pts.push_back(to_body(p));
    if (outline.closed) {
        if (!polygon_buildable(pts)) return;  // scaled flat, or set to something Box2D refuses
        // polygon_buildable has already limited the count to the size of this array.
        b2Vec2 v[b2_maxPolygonVertices];
        for (size_t i = 0; i < pts.size(); ++i) v[i].Set(pts[i].x, pts[i].y);
        b2PolygonShape shape;
        // Set builds the hull in its own order, so an outline turned clockwise by a mirrored scale
        // still works.
        shape.Set(v, static_cast<int32>(pts.size()));
        add(shape);
        return;
    }
    // Two-sided segments: a floor holds from above whichever way its points run.
    for (size_t i = 1; i < pts.size(); ++i) {
        // Scale can shrink a segment that was long enough in local units; it is left out and the
        // rest of the chain is still built.
        if (distance(pts[i - 1], pts[i]) <= b2_linearSlop) continue;
        b2EdgeShape shape;
        shape.SetTwoSided(b2Vec2(pts[i - 1].x, pts[i - 1].y), b2Vec2(pts[i].x, pts[i].y));
        add(shape);
    }
}

// Reports what Box2D really holds rather than what the components ask for: an edge chain appears
// as one entry per segment, a collider too flat to build does not appear, and ground shapes count
// as static. Points are in world space.
std::vector<Physics::DebugShape> Physics::debug_shapes() const {
    std::vector<DebugShape> out;
    for (const b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
        const b2Transform& xf = b->GetTransform();
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            DebugShape d;
            d.type = b->GetType() == b2_dynamicBody ? BodyType::Dynamic
                     : b->GetType() == b2_kinematicBody ? BodyType::Kinematic
                                                        : BodyType::Static;
            d.trigger = f->IsSensor();
            d.awake = b->IsAwake();
            const b2Shape* s = f->GetShape();
            if (auto* circle = dynamic_cast<const b2CircleShape*>(s)) {
                b2Vec2 c = b2Mul(xf, circle->m_p);
                d.circle = true;
                d.centre = {c.x, c.y};
                // Needs no scaling here: build_fixtures already worked the world scale into the
                // radius.
                d.radius = circle->m_radius;
            } else if (auto* poly = dynamic_cast<const b2PolygonShape*>(s)) {
                for (int i = 0; i < poly->m_count; ++i) {
                    b2Vec2 p = b2Mul(xf, poly->m_vertices[i]);
                    d.points.push_back({p.x, p.y});
                }
            } else if (auto* edge = dynamic_cast<const b2EdgeShape*>(s)) {
                b2Vec2 a = b2Mul(xf, edge->m_vertex1), e = b2Mul(xf, edge->m_vertex2);
                d.points = {{a.x, a.y}, {e.x, e.y}};
                d.closed = false;
            }
            out.push_back(std::move(d));
        }
    }
    return out;
}

}  // namespace engine
