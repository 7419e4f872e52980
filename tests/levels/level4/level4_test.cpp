// Level 4, the house he built: each arrival starts the next of the seven sequences, the
// stalls' pieces change as S2 uses them, and (live) the used icons stop being drawn while their
// objects stay, S6 turns round after the choice and walks to S3, its heart swapped.
#include <gtest/gtest.h>

#include "engine/render/render.h"
#include "support/level_runs.h"
#include "support/live_level.h"

namespace {

using namespace level_runs;
using test_support::events;
using test_support::run_game;

std::string w(const std::string& name) { return "anim_Camera/" + name; }

TEST(Level4, EachArrivalStartsTheNextSequence) {
    auto r = run_game("until predict open=true within 60\nwait 1\ntap btn_Sad\nuntil result within 30\n",
                      {"--via", "Start", "--scene", "Level4"});
    ASSERT_EQ(r.exit_code, 0) << r.message;
    struct Arrival {
        const char* walker;
        const char* trigger;
        size_t nth;  // which of that walker's arrivals with this trigger
        const char* starts;
    };
    const Arrival arrivals[] = {{"S2", "6", 0, "Set_2"}, {"S2", "6", 1, "Set_3"}, {"S2", "6", 2, "Set_4"},
                                {"S2", "6", 3, "Set_5"}, {"S3", "2", 0, "Set_6"}, {"S6", "8", 0, "Set_7"}};
    long before = 0;
    for (const Arrival& a : arrivals) {
        auto all = on(r, "trigger", w(a.walker), "name", a.trigger);
        ASSERT_GT(all.size(), a.nth) << a.walker << " " << a.trigger;
        json seq = only(r, "seq", "name", a.starts);
        EXPECT_EQ(frame(all[a.nth]), frame(seq)) << a.starts;
        EXPECT_GT(frame(seq), before) << a.starts << " in its turn";
        before = frame(seq);
    }
    EXPECT_EQ(on(r, "trigger", w("S2"), "name", "6").size(), 4u);
    // Only Set_6 holds the prediction: S3 has arrived and shown the ring 1.3 s before.
    json predict = only(r, "predict", "open", true);
    expect_after(predict, only(r, "seq", "name", "Set_6"), 0.3 + 1.3, gt, "the prediction in Set_6");
    // The pieces: the clock stall goes and the walls come when S2 leaves it; roof, then heart.
    EXPECT_EQ(frame(only_on(r, "active", w("bg_Clock"), "value", false)), frame(only_on(r, "active", w("bg_1"), "value", true)));
    EXPECT_LT(frame(only_on(r, "active", w("bg_1"))), frame(only_on(r, "active", w("bg_2"))));
    EXPECT_LT(frame(only_on(r, "active", w("bg_2"))), frame(only_on(r, "active", w("bg_3"))));
    EXPECT_TRUE(on(r, "active", w("bg_Money")).empty());
    EXPECT_TRUE(on(r, "active", w("bg_Heart")).empty());
    // After the choice: the broken heart, then S6's heart turns to gold as she sets off.
    json resume = only(r, "predict", "open", false);
    expect_after(only_on(r, "active", w("heart_Black"), "value", true), resume, 2.8, gt, "the broken heart");
    EXPECT_EQ(frame(only_on(r, "active", w("heart_S6"), "value", false)), frame(only_on(r, "active", w("bg_S6_Heart"), "value", true)));
    auto shot = on(r, "trigger", "anim_Camera");
    ASSERT_EQ(shot.size(), 1u);
    EXPECT_EQ(shot[0]["name"], "4");
    expect_after(only(r, "result"), shot[0], 8, gt, "the result 8 s after the close-up");
}

class Level4Live : public test_support::LiveLevel {
protected:
    Level4Live() : LiveLevel("Level4") {}
    bool drawn(const std::string& icon) { return at(w(icon)).get_component<engine::SpriteRenderer>()->enabled(); }
};

TEST_F(Level4Live, UsedIconsStopBeingDrawnAndS6TurnsRoundToWalkToS3) {
    const char* icons[] = {"icon_Clock", "icon_Money", "icon_Heart"};
    for (const char* i : icons) EXPECT_TRUE(drawn(i)) << i;
    run_until("seq", "name", "Set_5");
    for (const char* i : icons) {
        EXPECT_FALSE(drawn(i)) << i;
        EXPECT_TRUE(at(w(i)).active_self()) << i << " keeps its object";
    }
    EXPECT_LT(std::abs(pos(w("S2")).x - pos(w("point4")).x), 0.1f);
    run_until("predict", "open", true);
    EXPECT_EQ(at(w("S6")).transform().local_scale().x, 1.0f);
    rt.input().queue_tap_on("btn_Sad");
    run_until("seq", "name", "Set_7");
    EXPECT_EQ(at(w("S6")).transform().local_scale().x, -1.0f);
    EXPECT_LT(std::abs(pos(w("S6")).x - pos(w("point_S6_1")).x), 0.1f);
    EXPECT_EQ(pos(w("S6")).z, 0.0f);
}

}  // namespace
