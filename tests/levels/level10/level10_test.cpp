// Level 10, the stone-throwing match: each walk's arrival starts the next sequence (the last
// one, Set_5, while the second rival is still on his way back, and only once), the walkers
// turn for home mirrored, and the judge's clip hides the cup on the table through its
// companion; hiding it again changes nothing.
#include <gtest/gtest.h>

#include "game/levels/level10/Level10.h"
#include "support/level_runs.h"
#include "support/live_level.h"

namespace {

using namespace level_runs;

class Level10Live : public test_support::LiveLevel {
protected:
    Level10Live() : LiveLevel("Level10") {}
    float to_mark(const char* who, const char* mark) { return engine::distance(pos(who).xy(), pos(mark).xy()); }
    float scale_x(const char* who) { return at(who).transform().local_scale().x; }
    int starts(const std::string& name) {
        int n = 0;
        for (auto& e : seen)
            if (e["ev"] == "seq" && e["name"] == name) ++n;
        return n;
    }
};

TEST_F(Level10Live, EachArrivalStartsTheNextSequence) {
    struct Step {
        const char* seq;
        const char* who;
        const char* mark;
        float near;     // the walker is this close to the mark when the sequence starts
        float scale_x;  // and faces this way
    };
    const Step steps[] = {
        {"Set_2", "s7", "point_S7_2", 0.1f, 0.8f},  // out at the stones: he turns in this sequence
        {"Set_3", "s7", "point_S7_1", 0.1f, -0.8f},  // back home, mirrored
        {"Set_4", "s3", "point_S3_2", 0.1f, 0.8f},
        {"Set_5", "s3", "point_S3_1", 2.0f, -0.8f},  // still on his way back
    };
    run_until("seq", "name", "Set_1");
    for (const Step& s : steps) {
        SCOPED_TRACE(s.seq);
        run_until("seq", "name", s.seq);
        EXPECT_LT(to_mark(s.who, s.mark), s.near);
        EXPECT_EQ(scale_x(s.who), s.scale_x);
        EXPECT_EQ(pos(s.who).z, 0.0f);
    }
    EXPECT_GT(to_mark("s3", "point_S3_1"), 1.5f);  // Set_5 came well before he was home
    run(2.0);
    EXPECT_LT(to_mark("s3", "point_S3_1"), 0.1f);  // he walks on home while it runs
    run_until("predict", "open", true);
    for (const char* seq : {"Set_1", "Set_2", "Set_3", "Set_4", "Set_5"}) EXPECT_EQ(starts(seq), 1) << seq;
}

TEST_F(Level10Live, TheJudgesClipHidesTheCupOnceAndForAll) {
    run_until("predict", "open", true);
    rt.input().queue_tap_on("btn_Sad");
    run_until("predict", "open", false);
    EXPECT_TRUE(at("cup").active_self());
    run_until("trigger", "name", "12");  // the judge reaches for the cup
    run(0.3);
    EXPECT_TRUE(at("cup").active_self());
    run(0.3);  // its event has come
    EXPECT_FALSE(at("cup").active_self());
    EXPECT_TRUE(at("s2/anim_2/arm_R/hand/cup").active_self());
    at("Level10").get_component<game::Level10>()->Set_Dis_Cup();  // a second time: nothing more
    EXPECT_FALSE(at("cup").active_self());
    run_until("result");
    EXPECT_FALSE(at("s2").active_self());
    EXPECT_GT(pos("s2_Walk_Cup").x, pos("s3").x);  // off with the cup, past the rivals
}

}  // namespace
