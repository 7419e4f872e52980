// Level 15, the dress-up party: the prediction 17.6 s of game time after quest 1 and the
// result 19.35 s after the story resumes, the sister's turns in order (her
// laugh twice), the little brother's pyjama object giving way to the prince 1.5 s after the
// story resumes, and (live) the wand's sprite hidden in her hand while its object stays on.
#include <gtest/gtest.h>

#include "app/game_setup.h"
#include "engine/render/render.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"
#include "support/level_runs.h"
#include "support/live_level.h"

namespace {

using namespace level_runs;
using test_support::run_game;

const std::string kSister = "Characters/anim_S2";
const std::string kWand = "Characters/anim_S2/arm_R/thanh_S2";

TEST(Level15, ThePrinceTakingThePyjamasPlace) {
    // The spell works: the little brother becomes a prince, the first picture.
    auto r = run_game(
        "until predict open=true within 30\nwait 1\ntap btn_Happy\nuntil result within 30\n",
        {"--via", "Start", "--scene", "Level15"});
    ASSERT_EQ(r.exit_code, 0) << r.message;

    json quest = only(r, "call", "name", "Set_Quest_Unit");
    json resume = only(r, "predict", "open", false);
    json result = only(r, "result");

    // The sister opens with "2" before "1"; her laugh "7" comes twice, 4.4 s apart.
    auto sister = on(r, "trigger", kSister);
    std::vector<std::string> names;
    for (auto& e : sister) names.push_back(e["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"2", "1", "4", "5", "6", "7", "7", "8"}));
    ASSERT_EQ(sister.size(), 8u);
    expect_after(sister[6], sister[5], 4.4, gt, "the second laugh");

    // Until the story resumes only the pyjama object plays; 1.5 s later the prince replaces it.
    json prince_on = only_on(r, "active", "Characters/s6", "value", true);
    json pyjamas_off = only_on(r, "active", "Characters/s6_1", "value", false);
    expect_after(prince_on, resume, 1.5, gt, "the prince 1.5 s after the story resumed");
    EXPECT_EQ(frame(pyjamas_off), frame(prince_on));
    for (auto& e : on(r, "trigger", "Characters/s6_1")) EXPECT_LT(frame(e), frame(prince_on));
    auto prince = on(r, "trigger", "Characters/s6");
    ASSERT_EQ(prince.size(), 2u);
    EXPECT_EQ(prince[0]["name"], "1");
    EXPECT_EQ(frame(prince[0]), frame(prince_on));
    EXPECT_EQ(prince[1]["name"], "2");
    // The wand never goes off as an object: only its sprite is hidden (below).
    EXPECT_TRUE(on(r, "active", kWand).empty());
}

// The sprite's enabled flag is not in the trace.
class Level15Live : public test_support::LiveLevel {
protected:
    Level15Live() : LiveLevel("Level15") {}
    engine::GameObject& wand() { return at(kWand); }
    bool wand_drawn() { return wand().get_component<engine::SpriteRenderer>()->enabled(); }
};

TEST_F(Level15Live, TheWandsSpriteIsHiddenInHerHandWhileItsObjectStaysOn) {
    run_until("predict", "open", true);
    rt.input().queue_tap_on("btn_Happy");
    run_until("predict", "open", false);
    run(1.5 + 0.55 + 2 + 2.8 - 0.1);  // just before step 16
    EXPECT_TRUE(wand_drawn());
    run(0.2);
    EXPECT_FALSE(wand_drawn());
    EXPECT_TRUE(wand().active_in_hierarchy());
    run(5);
    EXPECT_FALSE(wand_drawn());  // nothing draws it again
}

}  // namespace
