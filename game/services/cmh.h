// cmh: the screenshot key. Each press of space saves the screen to
// "<folder>/<frame count, at least four digits> shot.png".
#pragma once

#include <string>

#include "engine/core/component.h"

namespace game {

class cmh : public engine::Component {
public:
    std::string folder = "ScreenshotFolder";  // relative to the working directory

    void start() override;
    void update() override;

    // The picture's path for a frame count: "{0}/{1:D04} shot.png".
    static std::string shot_path(const std::string& folder, long frame);

    static void describe_type();
};

}  // namespace game
