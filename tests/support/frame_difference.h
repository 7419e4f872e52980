// How far apart two captured frames are, for tests that draw one scene two ways (a new
// drawing path beside the one it replaces) and want the pixels the same.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/render/renderer.h"

namespace test_support {

// Empty when every channel of the two `width` × `height` frames is within `tolerance`; else
// the largest difference, where it is, and how many pixels differ at all.
inline std::string frame_difference(const engine::FramePixels& a, const engine::FramePixels& b, int width, int height,
                                    int tolerance) {
    if (a.width != width || b.width != width || a.height != height || b.height != height) return "no frame";
    int worst = 0, wx = 0, wy = 0, differ = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int most = 0;
            for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(a.at(x, y)[c] - b.at(x, y)[c]));
            differ += most > 0 ? 1 : 0;
            if (most > worst) worst = most, wx = x, wy = y;
        }
    if (worst <= tolerance) return {};
    return "channel off by " + std::to_string(worst) + " at (" + std::to_string(wx) + ", " + std::to_string(wy) + "), " +
           std::to_string(differ) + " pixels differ";
}

}  // namespace test_support
