// Stand-in level scenes for the start screen's tests: every "Level<N>" is an empty scene
// whose Level_Probe uncovers the screen like a level does and, while the saved key
// "Probe_Steps" is above 0, half a second later either leaves for the start screen
// ("Probe_Action" 1, with the time scale at 0 as a panel leaves it) or finishes the level
// and goes on to the next one (any other action), as the level controller does.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/io/describe.h"
#include "engine/runtime/runtime.h"
#include "game/menu/Manager_Level.h"

namespace menu_test {

struct Level_Probe : engine::Component {
    void start() override {
        if (!game::Manager_Level::Instance) return;
        game::Manager_Level::Instance->Set_Fade_Out();
        engine::Store& s = runtime().store();
        int steps = s.read("Probe_Steps");
        if (steps <= 0) return;
        s.write("Probe_Steps", steps - 1);
        s.flush();
        invoke("Act", 0.5);
    }
    void Act() {
        engine::Store& s = runtime().store();
        game::Manager_Level& d = *game::Manager_Level::Instance;
        if (s.read("Probe_Action") == 1) {
            runtime().clock().set_time_scale(0);
            d.is_ExitGame = true;
            d.isGamePlay = false;
            d.isBack = true;
            d.Set_Fade_In();
        } else {
            s.write("Level_Current", s.read("Level_Current") + 1);
            s.flush();
            d.Check_Result_Level();
            d.Set_Play(true);
        }
    }
};

// The game's assets with every level scene replaced by a probe scene; made once per run.
inline std::string probe_assets() {
    static const std::string dir = [] {
        engine::describe<Level_Probe>("Level_Probe").op("Act", &Level_Probe::Act).add();
        namespace fs = std::filesystem;
        fs::path src = fs::path(FORESIGHT_SOURCE_DIR) / "assets";
        // One folder per process: ctest runs test cases side by side.
        fs::path d = fs::path(FORESIGHT_BINARY_DIR) / "test-assets" / ("menu-probe-" + std::to_string(::getpid()));
        fs::remove_all(d);
        fs::create_directories(d / "scenes");
        for (auto& e : fs::directory_iterator(src))
            if (e.path().filename() != "scenes") fs::create_directory_symlink(e.path(), d / e.path().filename());
        fs::create_symlink(src / "scenes" / "Start.json", d / "scenes" / "Start.json");
        for (int n = 1; n <= 31; ++n)
            std::ofstream(d / "scenes" / ("Level" + std::to_string(n) + ".json"))
                << R"({"objects": [{"name": "Level_Probe", "components": [{"type": "Level_Probe"}]}]})";
        return d.string();
    }();
    return dir;
}

}  // namespace menu_test
