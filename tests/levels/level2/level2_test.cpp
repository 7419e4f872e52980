// Level 2, the critic: each criticism swaps the shape above her head for one that falls apart;
// its pieces turn dynamic and move under trans_Ex with their world place kept, and the shape
// tells the level only once every piece is falling (her head goes up, then the next walk);
// the staging: the pair walks in from just beyond the screen's edge, and at every beat that matters
// the ones in it stand side by side inside a 4:3 view of the camera, which rides along.
#include <gtest/gtest.h>

#include "engine/physics/physics.h"
#include "game/levels/level2/Level2.h"
#include "support/live_level.h"

namespace {

class Level2Live : public test_support::LiveLevel {
protected:
    Level2Live() : LiveLevel("Level2") {}
    // Runs until the `nth` trigger `name` on `obj`.
    void run_to(const std::string& obj, const std::string& name, int nth = 1) {
        for (int n = 0; n < 60 * 90; ++n) {
            size_t from = seen.size();
            rt.frame(kLiveFrame);
            for (size_t i = from; i < seen.size(); ++i)
                if (seen[i]["ev"] == "trigger" && seen[i]["obj"] == obj && seen[i]["name"] == name && --nth == 0) return;
        }
        FAIL() << "no trigger " << name << " on " << obj;
    }
};

TEST_F(Level2Live, AShapeFallsApartUnderTransExThenHerHeadGoesUp) {
    engine::GameObject& pentagon = at("couple/nguGiac");
    const size_t pieces = pentagon.children().size();
    ASSERT_EQ(pieces, 5u);
    std::vector<engine::GameObject*> list;
    for (auto& c : pentagon.children()) list.push_back(c.get());
    run_to("couple/s1", "3");  // the first criticism: the pentagon replaces the square
    run(0.5);
    EXPECT_TRUE(pentagon.active_self());
    EXPECT_FALSE(at("couple/vuong").active_self());
    const engine::Vec3 first = list[0]->transform().world_position();
    run_to("couple/s1", "4");  // Set_NgangDau, 0.5 s after the last piece was let go
    engine::GameObject& ex = at("trans_Ex");
    EXPECT_EQ(pentagon.children().size(), 0u);
    for (auto* p : list) {
        EXPECT_EQ(p->transform().parent(), &ex.transform());
        EXPECT_EQ(p->get_component<engine::Rigidbody2D>()->body_type(), engine::BodyType::Dynamic);
    }
    EXPECT_LT(list[0]->transform().world_position().y, first.y);  // it fell from where it was
    run_to("couple/s1", "1");  // 0.8 s later the couple sets off for the second stop
}

// Half a character's width (the head); the view is 10 units high.
constexpr float kHalfBody = 1.3f, kHalf4x3 = 10.f * 4 / 3 / 2;

// Played on a screen of the given width, 720 pixels high.
class Level2Staging : public Level2Live, public ::testing::WithParamInterface<int> {
protected:
    Level2Staging() { rt.set_screen_size({static_cast<float>(GetParam()), 720}); }
    float half_view() { return 5.f * GetParam() / 720; }
    float camera_x() { return pos("Manager_Canvas/Camera_Rig/Main Camera").x; }
    float x(const std::string& who) { return pos(who + "/rig").x; }
    void expect_in_4x3(const std::vector<std::string>& who, const char* when) {
        const float cam = camera_x();
        for (auto& w : who) EXPECT_LE(std::abs(x(w) - cam) + kHalfBody, kHalf4x3) << w << " " << when;
        for (size_t i = 1; i < who.size(); ++i)  // side by side, not one behind the other
            EXPECT_GT(std::abs(x(who[i]) - x(who[i - 1])), kHalfBody * 1.6f) << who[i - 1] << " and " << who[i] << " " << when;
    }
};

// At 4:3, 16:9 and 21:9 the pair sets off just beyond this screen's edge (not the widest
// one's, which left a narrow screen empty for seconds), and the camera stops with them where
// it does on the widest screen.
TEST_P(Level2Staging, ThePairWalksInFromJustOffScreenAndEveryBeatFitsAFourByThreeView) {
    run_until("call", "name", "Set_Quest_Unit");
    const float edge = camera_x() - half_view();
    EXPECT_LT(x("couple/s2") + kHalfBody, edge);  // nobody on screen yet
    EXPECT_GT(x("couple/s2") + kHalfBody, edge - 1.5f) << "out of sight for more than a moment";
    EXPECT_GT(x("Characters/s4") - kHalfBody, camera_x() + half_view());
    for (int stop = 1; stop <= 4; ++stop) {
        run_to("couple/s1", "2");  // the couple stops
        if (stop == 1) {
            EXPECT_NEAR(x("couple/s1") - camera_x(), -3.0f, 0.05f) << "where the widest screen has him";
        }
        expect_in_4x3({"couple/s1", "couple/s2"}, "at a stop");
    }
    run_to("Characters/s4", "1");  // she holds out her heart, on screen, before she walks up
    expect_in_4x3({"couple/s1", "couple/s2", "Characters/s4"}, "as she offers her heart");
    run_to("Characters/s4", "3");  // she has walked up to them
    expect_in_4x3({"couple/s1", "couple/s2", "Characters/s4"}, "when she stops");
}

INSTANTIATE_TEST_SUITE_P(ScreenShapes, Level2Staging, ::testing::Values(960, 1280, 1680));

}  // namespace
