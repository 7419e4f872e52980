// Level 11, third time lucky (live, for what the trace does not show): the draw order of the
// girl and the third visitor before and after each of its two changes, the first visitors
// hidden once they have gone, and the merged heart: her heart off, his heart's sprite off with
// its object still on, the two pieces placed where those hearts were and drawing together;
// and the two who are turned away are out of the widest screen's sight when they are hidden.
#include <gtest/gtest.h>

#include "engine/render/render.h"
#include "support/live_level.h"

namespace {

class Level11Live : public test_support::LiveLevel {
protected:
    Level11Live() : LiveLevel("Level11") {}
    int order(const char* who) { return at(who).get_component<engine::SortingGroup>()->order_in_layer; }
    std::pair<int, int> orders() { return {order("s1"), order("s5")}; }
};

TEST_F(Level11Live, DrawOrderChangesTwiceAndTheHeartsMerge) {
    run_until("seq", "name", "Set_1");
    EXPECT_EQ(orders(), std::make_pair(0, 10));  // the scene's own
    run_until("trigger", "name", "10");          // step 35: she has leaned in front of him
    EXPECT_EQ(orders(), std::make_pair(1, 0));
    EXPECT_FALSE(at("s3").active_self());
    EXPECT_FALSE(at("s4").active_self());
    run_until("trigger", "name", "4");  // step 37: he hurries off in front of her
    EXPECT_EQ(orders(), std::make_pair(0, 1));
    EXPECT_EQ(at("s5").transform().local_scale().x, 1.0f);

    run_until("predict", "open", true);
    EXPECT_EQ(at("s5").transform().local_scale().x, -1.0f);  // he looks back at her
    const engine::Vec3 hers = pos("s1/anim_S1/heart_1");
    const engine::Vec3 his = pos("s5/anim_S5/heart_5");
    rt.input().queue_tap_on("btn_Happy");
    run_until("predict", "open", false);
    run(1.0 + 2 * kLiveFrame);
    EXPECT_FALSE(at("s1/anim_S1/heart_1").active_self());
    EXPECT_TRUE(at("s5/anim_S5/heart_5").active_in_hierarchy());
    EXPECT_FALSE(at("s5/anim_S5/heart_5").get_component<engine::SpriteRenderer>()->enabled());
    for (const char* piece : {"heart_Gop_To", "heart_Gop_Nho", "heart_Gop"}) EXPECT_TRUE(at(piece).active_self()) << piece;
    // Placed on the hearts, then a frame or two on their way to the marks.
    EXPECT_LT(engine::distance(pos("heart_Gop_To").xy(), his.xy()), 0.1f);
    EXPECT_LT(engine::distance(pos("heart_Gop_Nho").xy(), hers.xy()), 0.1f);
    run(3.0);  // long enough for both pieces to reach their marks, and stay
    EXPECT_LT(engine::distance(pos("heart_Gop_To").xy(), pos("heart_Gop/default_To").xy()), 1e-3f);
    EXPECT_LT(engine::distance(pos("heart_Gop_Nho").xy(), pos("heart_Gop/default_Nho").xy()), 1e-3f);
    EXPECT_EQ(pos("heart_Gop_To").z, 0.0f);
}

TEST_F(Level11Live, TheTurnedAwayAreBeyondTheWidestScreenWhenHidden) {
    // Half of a 21:9 view is 10 * 21 / 9 / 2 units; a visitor reaches 1.3 units to his side
    // (arm and hand, or the present), plus room for the rasteriser's rounding.
    constexpr float kHalfWidest = 10.0f * 21 / 9 / 2, kReach = 1.4f;
    for (const char* who : {"s3", "s4"}) {
        float last_x = pos(who).x;
        for (int i = 0; i < 60 * 60 && at(who).active_self(); ++i) {
            last_x = pos(who).x;
            rt.frame(kLiveFrame);
        }
        ASSERT_FALSE(at(who).active_self()) << who << " never hidden";
        EXPECT_GT(last_x - kReach, kHalfWidest) << who << " is hidden in sight of a 21:9 screen";
    }
}

}  // namespace
