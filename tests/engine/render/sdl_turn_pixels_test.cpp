// turn_pixels (sdl_turns.h) draws an untinted picture on a faster path than a tinted one; a
// white tint changes no pixel, so both paths must give the same bytes, turned any way,
// mirrored, opaque or not, smooth or not.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/sdl_turns.h"

using namespace engine::sdl;

TEST(TurnPixelsTest, UntintedPathMatchesTheTintedOne) {
    const int sizes[][2] = {{37, 23}, {2, 2}, {64, 9}};
    const double angles[] = {0, 17, -33.3, 90, 180, 270, 123.4};
    const Uint8 white[4] = {255, 255, 255, 255};
    for (const auto& size : sizes)
        for (double degrees : angles)
            for (int flags = 0; flags < 16; ++flags) {
                const int w = size[0], h = size[1];
                const bool flip_x = flags & 1, flip_y = flags & 2, opaque = flags & 4, smooth = flags & 8;
                std::vector<Uint32> src(static_cast<size_t>(w) * h);
                for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<Uint32>((i + 1) * 2654435761u);
                const SDL_FPoint centre{w * 0.37f, h * 0.61f};
                const TurnPlan plan = plan_turn(w, h, degrees, centre);
                std::vector<Uint32> fast(static_cast<size_t>(plan.box.w) * plan.box.h, 1), tinted(fast);
                turn_pixels(plan, src.data(), w, h, w * 4, opaque, fast.data(), plan.box.w * 4, centre, flip_x, flip_y, smooth);
                turn_pixels(plan, src.data(), w, h, w * 4, opaque, tinted.data(), plan.box.w * 4, centre, flip_x, flip_y, smooth,
                            white);
                ASSERT_EQ(fast, tinted) << w << "x" << h << " at " << degrees << " degrees, flags " << flags;
            }
}
