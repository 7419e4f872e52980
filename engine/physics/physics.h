// engine/physics: 2D bodies and colliders on Box2D, stepped at the fixed step. What it offers:
//   Rigidbody2D, BodyType                         (body.h)          — the body component
//   BoxCollider2D, CircleCollider2D, PolygonCollider2D, EdgeCollider2D
//                                                 (collider.h)      — the collider components
//   Physics, Physics2DSettings, kDefaultGravity   (physics_world.h) — the world and its step
//   register_physics_types                        (physics_world.h) — scene wiring
// What a scene declares and a script calls: the comments at the top of body.h and
// collider.h. The rules of the step: engine/physics/README.md.
#pragma once

#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
