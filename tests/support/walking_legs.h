// The check that a character's legs step exactly while it moves over the ground: sampled once
// a frame, its place on the ground and one leg's angle.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace test_support {

struct Walker {
    std::string name;
    std::vector<float> ground_x;  // where it stands along the ground, a sample a frame
    std::vector<float> leg;       // a leg's angle in degrees, 0 at rest
};

// Legs swing on every frame the walker moves by more than `min_step` (a step's end may fall
// `slack` frames either way) and rest whenever it has stood still for `slack` frames both
// sides; a stretch of moving longer than a quarter step swings them out by more than 15°.
inline void expect_steps_exactly_while_moving(const Walker& w, int slack, float min_step = 1e-4f) {
    const int n = static_cast<int>(std::min(w.leg.size(), w.ground_x.size()));
    auto moving = [&](int i) { return i > 0 && i < n && std::abs(w.ground_x[i] - w.ground_x[i - 1]) > min_step; };
    auto swinging = [&](int i) { return i >= 0 && i < n && std::abs(w.leg[i]) > 0.5f; };
    auto near = [&](int i, auto pred) {
        for (int j = i - slack; j <= i + slack; ++j)
            if (pred(j)) return true;
        return false;
    };
    int moved = 0;
    float widest = 0, run_widest = 0;
    for (int i = 1, run = 0; i < n; ++i) {
        if (moving(i)) {
            ++moved;
            EXPECT_TRUE(near(i, swinging)) << w.name << " slides at frame " << i;
            run_widest = std::max(run_widest, std::abs(w.leg[i]));
            if (++run >= 10) widest = std::max(widest, run_widest);
        } else {
            EXPECT_TRUE(near(i, moving) || !swinging(i)) << w.name << " steps standing still at frame " << i;
            run = 0, run_widest = 0;
        }
    }
    EXPECT_GT(moved, 0) << w.name << " never moved";
    if (widest > 0) {
        EXPECT_GT(widest, 15.0f) << w.name;
    }
}

}  // namespace test_support
