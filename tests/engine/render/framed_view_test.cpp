// The part of a window the game shows: whole between 4:3 and 21:9, else the nearest of those
// shapes centred between bars.
#include <gtest/gtest.h>

#include "engine/render/renderer.h"

namespace {

TEST(FramedView, KeepsTheWholeViewBetweenBarsOutsideTheFramedShapes) {
    struct Case {
        engine::Vec2 window, origin, size;
    };
    const Case cases[] = {
        {{1024, 768}, {0, 0}, {1024, 768}},    // 4:3, the narrowest framed shape
        {{2520, 1080}, {0, 0}, {2520, 1080}},  // 21:9, the widest
        {{1920, 1080}, {0, 0}, {1920, 1080}},
        {{500, 900}, {0, 262}, {500, 375}},    // portrait: bars above and below
        {{2200, 600}, {400, 0}, {1400, 600}},  // wider than 21:9: bars at the sides
        {{0, 0}, {0, 0}, {0, 0}},              // a window not shown yet
    };
    for (const Case& c : cases) {
        engine::FramedView v = engine::framed_view(c.window);
        EXPECT_EQ(v.origin.x, c.origin.x) << c.window.x << "x" << c.window.y;
        EXPECT_EQ(v.origin.y, c.origin.y) << c.window.x << "x" << c.window.y;
        EXPECT_EQ(v.size.x, c.size.x) << c.window.x << "x" << c.window.y;
        EXPECT_EQ(v.size.y, c.size.y) << c.window.x << "x" << c.window.y;
    }
}

}  // namespace
