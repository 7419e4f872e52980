// Shape checks shared by scene validation and fixture building: what Box2D can take.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// Why `points` cannot be a Box2D polygon (3 to 8 corners, convex, no three in a line, no
// two at the same place), or nothing when it can.
std::optional<std::string> polygon_fault(const std::vector<Vec2>& points);
// Lenient form for shapes already mapped to world scale: buildable without tripping Box2D.
bool polygon_buildable(const std::vector<Vec2>& points);

}  // namespace engine
