// Level 2, the critic: each criticism swaps the shape above her head for one that falls apart;
// its pieces turn dynamic and move under trans_Ex with their world place kept, and the shape
// tells the level only once every piece is falling (her head goes up, then the next walk).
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

}  // namespace
