// Level 24, the hard year: the two bursts. Woken, the flower's petals drift down and apart and
// the worry's pieces fly up; woken a second time, nothing is thrown again.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/physics.h"
#include "support/live_level.h"

namespace {

class Level24Live : public test_support::LiveLevel {
protected:
    Level24Live() : LiveLevel("Level24") {}
    engine::Vec3 piece(const std::string& burst, const char* name, int i) {
        return pos("anim_Camera/" + burst + "/" + name + std::to_string(i));
    }
    engine::Vec2 speed(int i) {
        return at("anim_Camera/ex_Bg/bit" + std::to_string(i)).get_component<engine::Rigidbody2D>()->velocity();
    }
};

TEST_F(Level24Live, PetalsDriftDownApartAndTheWorryFliesUpOnce) {
    float petal_y = piece("ex_Hoa", "petal", 0).y, bit_y = piece("ex_Bg", "bit", 0).y;
    at("anim_Camera/ex_Hoa").set_active(true);
    at("anim_Camera/ex_Bg").set_active(true);
    run(0.5);
    for (int i = 0; i < 7; ++i) EXPECT_LT(piece("ex_Hoa", "petal", i).y, petal_y) << i;
    EXPECT_GT(piece("ex_Hoa", "petal", 2).x, piece("ex_Hoa", "petal", 3).x + 1);  // (2, −1.5) and (−2, −1.2)
    for (int i = 0; i < 6; ++i) EXPECT_GT(piece("ex_Bg", "bit", i).y, bit_y + 1) << i;

    // Slowed by gravity; waking the burst again must not throw its pieces anew.
    at("anim_Camera/ex_Bg").set_active(false);
    at("anim_Camera/ex_Bg").set_active(true);
    run(0.1);
    EXPECT_LT(speed(4).y, 11.6f - 4);
}

}  // namespace
