// One contact sheet per level: finds the level scenes, plays a level twice through the
// headless runner (once to learn its moments, once drawing, to take the frames) and writes
// the sheet.
#pragma once

#include <string>
#include <vector>

namespace contact_sheet {

struct Settings {
    std::string assets;  // the assets folder
    std::string aspect;  // screen shape, e.g. "4:3"; empty for the default 16:9
    int frames = 12;     // frames on a sheet
};

// The level numbers that have a scene, assets/scenes/LevelN.json, in order.
std::vector<int> level_scenes(const std::string& assets);

// The right choice of level n from data/Data_Level.json (1 or 2; 1 when the data has none).
int right_choice(const std::string& assets, int level);

// Plays level n from the start screen and writes OUT_DIR/leveln.png (leveln_WxH.png with an
// aspect). Returns an error message, or "" on success; `note` tells what the sheet shows.
std::string make_sheet(const Settings& settings, const std::string& out_dir, int level, std::string& note);

}  // namespace contact_sheet
