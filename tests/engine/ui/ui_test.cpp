// Buttons: listeners in order, wired scene calls, and hit testing that finds the topmost
// active button under a point on screen and world-space canvases.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/ui/ui.h"

using namespace engine;

namespace {

// `at` is relative to the parent and marks the middle of the button: at y 0 with height 100 it
// covers -50 to 50. The parent owns the new object, so the returned reference lasts only as long
// as the parent does.
Button& button(GameObject& parent, const std::string& name, Vec3 at, Vec2 size) {
    auto& o = parent.create_child(name);
    o.transform().set_local_position(at);
    auto& b = o.add_component<Button>();
    b.size = size;
    return b;
}

TEST(Ui, ListenersRunInOrderAndClicksAreTraced) {
    World w;
    std::vector<std::string> trace;
    // The sink is added before anything is built, so the comparison at the end also shows that
    // creating the canvas and adding listeners trace no event.
    w.trace().add_sink([&](const nlohmann::json& e) { trace.push_back(e["ev"].get<std::string>() + ":" + e["obj"].get<std::string>()); });
    auto& canvas = w.create("Canvas");
    canvas.add_component<Canvas>();
    auto& b = button(canvas, "btn_Next", {}, {10, 10});
    std::vector<int> order;
    b.add_listener([&] { order.push_back(1); });
    b.add_listener([&] { order.push_back(2); });
    b.click();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(trace, std::vector<std::string>{"click:Canvas/btn_Next"});
}

TEST(Ui, HitTestFindsTheTopmostActiveInteractableButton) {
    World w;
    auto& low = w.create("Low");
    low.add_component<Canvas>().sorting_order = 0;
    auto& high = w.create("High");
    high.add_component<Canvas>().sorting_order = 5;
    auto& under = button(low, "under", {0, 0, 0}, {100, 100});
    auto& over = button(high, "over", {0, 0, 0}, {100, 100});
    // This button and the next share canvas, place and size, so only their order among the
    // siblings can decide between them.
    auto& later = button(low, "later", {200, 0, 0}, {100, 100});
    auto& earlier_sibling = button(low, "first", {200, 0, 0}, {100, 100});
    (void)earlier_sibling;
    // Gives each canvas the same point, so the results depend on sorting order, hierarchy and
    // button state alone.
    auto at = [&](Vec2 p) { return hit_test(w, [&](const Canvas&) { return p; }); };

    EXPECT_EQ(at({10, 10}), &over);         // the higher canvas covers
    over.game_object().set_active(false);
    EXPECT_EQ(at({10, 10}), &under);
    // A button that is not interactable is passed over like an inactive one; with both out of play
    // nothing is hit.
    under.interactable = false;
    EXPECT_EQ(at({10, 10}), nullptr);
    // y 49 is just inside the half height of 50, and 51 below is just outside.
    EXPECT_EQ(at({200, 49}), w.find("Low/first")->get_component<Button>());  // later in hierarchy wins
    (void)later;
    EXPECT_EQ(at({200, 51}), nullptr);
}

TEST(Ui, HitTestOnAScaledWorldSpaceCanvasUsesCanvasUnits) {
    World w;
    auto& canvas = w.create("WorldCanvas");
    canvas.transform().set_local_position({5, 0, 0});
    canvas.transform().set_local_scale({0.01f, 0.01f, 1});
    canvas.add_component<Canvas>().world_space = true;
    // In canvas units the card covers x 60 to 140 and y -20 to 20, so {130, 15} hits and {150, 0}
    // misses. Applying the canvas's scale of 0.01 or its offset of 5 to the point again would
    // spoil the hit.
    auto& b = button(canvas, "card", {100, 0, 0}, {80, 40});
    // The tap arrives in the canvas's own units (as Runtime::screen_to_canvas gives them).
    EXPECT_EQ(hit_test(w, [](const Canvas&) { return Vec2{130, 15}; }), &b);
    EXPECT_EQ(hit_test(w, [](const Canvas&) { return Vec2{150, 0}; }), nullptr);
}

}  // namespace
