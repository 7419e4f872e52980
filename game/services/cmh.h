// cmh: the screenshot key. Each press of space saves the screen to
// "<data folder>/<folder>/<frame count, at least four digits> shot.png". A folder that is
// absolute or climbs out of the data folder ("..") is refused with one line at start.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/component.h"

namespace game {

class cmh : public engine::Component {
public:
    std::string folder = "ScreenshotFolder";  // relative to the data folder, and inside it

    void start() override;
    void update() override;

    // The picture's path for a frame count: "{0}/{1:D04} shot.png".
    static std::string shot_path(const std::string& folder, long frame);
    // Where pictures of `folder` go: inside `data_dir`, or nothing for a folder that leaves it.
    static std::optional<std::filesystem::path> shot_folder(const std::filesystem::path& data_dir, const std::string& folder);

    static void describe_type();

private:
    std::string resolved_;  // the folder made at start; empty: no pictures
};

}  // namespace game
