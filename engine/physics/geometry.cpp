/*
 * Decides whether a list of points can become a Box2D polygon, at two levels of strictness.
 * polygon_fault returns the wording of the first problem it meets, while polygon_buildable answers
 * yes or no and does not test for convexity. Both check the count and that the numbers are finite
 * before computing with them.
 */
#include "engine/physics/geometry.h"

#include <box2d/box2d.h>

#include <cmath>

#include <fmt/format.h>

namespace engine {

namespace {
// Twice the signed area of the triangle o, a, b: positive when it runs counter-clockwise, 0 when
// the points are in line. (0, 0), (1, 0), (0, 1) gives 1.
float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool all_finite(const std::vector<Vec2>& pts) {
    for (Vec2 p : pts)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    return true;
}
}  // namespace

std::optional<std::string> polygon_fault(const std::vector<Vec2>& pts) {
    size_t n = pts.size();
    if (n < 3) return fmt::format("a polygon needs at least 3 points, got {}", n);
    if (n > b2_maxPolygonVertices) return fmt::format("a polygon has at most {} points, got {}", b2_maxPolygonVertices, n);
    if (!all_finite(pts)) return std::string("every point must be a finite number");
    int sign = 0;
    for (size_t i = 0; i < n; ++i) {
        // Indices wrap around: with 4 points, i = 3 looks at points 3, 0 and 1.
        Vec2 a = pts[i], b = pts[(i + 1) % n], c = pts[(i + 2) % n];
        if (distance(a, b) <= b2_linearSlop) return fmt::format("points {} and {} are at the same place", i, (i + 1) % n);
        float z = cross(a, b, c);
        if (std::fabs(z) <= 1e-6f)
            return fmt::format("points {}, {} and {} lie in a line (the shape is degenerate)", i, (i + 1) % n, (i + 2) % n);
        int s = z > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return fmt::format("the polygon is not convex (it turns the other way at point {})", (i + 1) % n);
        // The first corner sets the direction, so clockwise and counter-clockwise outlines both
        // pass.
        sign = s;
    }
    // Convex turns all one way can still wind around twice (a star); the angles tell.
    double turned = 0;
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = pts[i], b = pts[(i + 1) % n], c = pts[(i + 2) % n];
        double a1 = std::atan2(b.y - a.y, b.x - a.x), a2 = std::atan2(c.y - b.y, c.x - b.x);
        double d = a2 - a1;
        while (d > M_PI) d -= 2 * M_PI;
        while (d < -M_PI) d += 2 * M_PI;
        // A square turns 4 × 90 = 360 degrees; a five-pointed star turns 5 × 144 = 720 and is
        // refused below.
        turned += d;
    }
    if (std::fabs(std::fabs(turned) - 2 * M_PI) > 1e-3) return std::string("the polygon is not convex (its outline crosses itself)");
    return std::nullopt;
}

bool polygon_buildable(const std::vector<Vec2>& pts) {
    size_t n = pts.size();
    if (n < 3 || n > b2_maxPolygonVertices || !all_finite(pts)) return false;
    // Box2D welds close points and takes the hull; it needs a real area to do so.
    double area = 0;
    // Each term is twice a signed triangle area, so a unit square sums to 2 or -2. With Box2D's
    // usual slop of 0.005 the area must exceed 0.0001.
    for (size_t i = 0; i < n; ++i) area += cross({0, 0}, pts[i], pts[(i + 1) % n]);
    return std::fabs(area) / 2 > 4 * b2_linearSlop * b2_linearSlop;
}

}  // namespace engine
