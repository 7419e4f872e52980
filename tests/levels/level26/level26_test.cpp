// Level 26, the piñata: its burst throws the eight pieces apart under physics, and the fade
// leaves them white and fully transparent, still in the scene, by the prediction.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/render.h"
#include "support/live_level.h"

namespace {

const std::string kBurst = "World/Thanh/swing/Ex_Thanh/piece";

class Level26Live : public test_support::LiveLevel {
protected:
    Level26Live() : LiveLevel("Level26") {}
    engine::Color colour(int i) { return at(kBurst + std::to_string(i)).get_component<engine::SpriteRenderer>()->color(); }
};

TEST_F(Level26Live, BurstPiecesFlyApartFallAndFadeToNothing) {
    float start_y = pos(kBurst + "0").y;
    run_until("predict", "open", true);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(at(kBurst + std::to_string(i)).active_in_hierarchy());
        engine::Color c = colour(i);
        EXPECT_EQ(c.r + c.g + c.b, 3);  // recoloured white
        EXPECT_NEAR(c.a, 0, 1e-6);      // ten steps of 0.1: gone, and never below 0
        EXPECT_LT(pos(kBurst + std::to_string(i)).y, start_y - 2);  // fallen towards the grass
    }
    // Thrown apart: the fastest to the right (child 4) ends right of the fastest to the left (1).
    EXPECT_GT(pos(kBurst + "4").x, pos(kBurst + "1").x + 3);
}

}  // namespace
