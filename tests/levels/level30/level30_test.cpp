// Level 30, the boy, the heart and the flowers: the camera follower holds its offset from the
// boy after every update until step 21 switches it off, then stands still while he walks on;
// the shift of the other boy at step 21 adds to where he stands; the boy's walk keeps his height.
#include <gtest/gtest.h>

#include "game/levels/level30/Level30.h"
#include "support/live_level.h"

namespace {

class Level30Live : public test_support::LiveLevel {
protected:
    Level30Live() : LiveLevel("Level30") {}
    // Runs frame by frame until the `nth` trigger `name` on the character `who`, calling
    // `each` after every frame.
    template <class F>
    void run_to(const std::string& who, const std::string& name, F each, int nth = 1) {
        const std::string obj = "Characters/" + who;
        for (int n = 0; n < 60 * 60; ++n) {
            size_t from = seen.size();
            rt.frame(kLiveFrame);
            each();
            for (size_t i = from; i < seen.size(); ++i)
                if (seen[i]["ev"] == "trigger" && seen[i]["obj"] == obj && seen[i]["name"] == name && --nth == 0) return;
        }
        FAIL() << "no trigger " << name << " on " << who;
    }
    void run_to(const std::string& who, const std::string& name, int nth = 1) {
        run_to(who, name, [] {}, nth);
    }
    engine::Vec3 camera() { return pos("Manager_Canvas/Camera_Rig/Main Camera"); }
    engine::Vec3 boy() { return pos("Characters/s1"); }
};

TEST_F(Level30Live, CameraHoldsItsOffsetUntilStep21ThenStandsStill) {
    const engine::Vec3 start_cam = camera(), start_boy = boy();
    const float dx = start_cam.x - start_boy.x, dy = start_cam.y - start_boy.y;
    auto holds = [&] {
        EXPECT_NEAR(camera().x - boy().x, dx, 1e-4f);
        EXPECT_NEAR(camera().y - boy().y, dy, 1e-4f);
        EXPECT_FLOAT_EQ(camera().z, start_cam.z);
    };
    run_to("s1", "12", holds);  // step 20: the boy walked twice and the camera with him
    EXPECT_GT(boy().x, start_boy.x + 3);
    EXPECT_FLOAT_EQ(boy().y, start_boy.y);  // his walk changes x only
    const float rival = pos("Characters/s2").x;
    run_to("s2", "3");  // step 22: step 21 switched the follower off and moved the other boy
    EXPECT_NEAR(pos("Characters/s2").x, rival + 6, 1e-4f);
    const engine::Vec3 still = camera();
    run_until("predict", "open", true);  // the boy walked on at step 27; the camera did not
    EXPECT_GT(boy().x - still.x, -dx + 1);
    EXPECT_EQ(camera().x, still.x);
    EXPECT_EQ(camera().y, still.y);
}

}  // namespace
