// Every story level's script ignores a quest index it does not list: for each level scene
// there is (Level1 … Level30), handing its script Set_Quest_Unit(99) must leave the scene
// untouched.
//
// The criterion: the same level is played twice in-process from the start screen, as the game
// plays it, with the same seed and the virtual 1/60 s clock, so the two runs are identical
// frame for frame. In the second run the script gets Set_Quest_Unit(99) straight after the
// level's first frame, before its timeline has handed it anything. The traces of the two runs
// from that moment on (sequence starts, triggers, integers, objects switched on and off,
// delayed calls, saved keys, prediction and result, sounds…) must then be equal, event for
// event, for 10 s of play: whatever index 99 did, at once or later, would show as a
// difference. The op is called through the registry, not Component::call, so that the call
// itself adds no event of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_setup.h"
#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"

namespace {

using nlohmann::json;

constexpr double kFrame = 1.0 / 60.0;
constexpr double kPlaySeconds = 10;
constexpr int kUnlistedIndex = 99;

// The level numbers 1 to 30 that have a scene (the 31st has no story and no dispatch).
std::vector<int> story_levels() {
    std::vector<int> out;
    static const std::regex name("Level([1-9][0-9]?)\\.json");
    for (auto& e : std::filesystem::directory_iterator(std::filesystem::path(FORESIGHT_SOURCE_DIR) / "assets" / "scenes")) {
        std::smatch m;
        std::string f = e.path().filename().string();
        if (std::regex_match(f, m, name) && std::stoi(m[1]) <= 30) out.push_back(std::stoi(m[1]));
    }
    std::sort(out.begin(), out.end());
    return out;
}

engine::Component* find_script(const engine::GameObject& o, const std::string& type) {
    for (auto& c : o.components())
        if (c->type_name() == type) return c.get();
    for (auto& child : o.children())
        if (auto* c = find_script(*child, type)) return c;
    return nullptr;
}

struct Play {
    std::vector<json> events;  // from the level's first frame on
    std::string error;         // why the run could not be made
};

Play play(int level, bool hand_unlisted_index) {
    app::register_all_types();
    engine::Runtime::Options o;
    o.assets_root = std::filesystem::path(FORESIGHT_SOURCE_DIR) / "assets";
    o.in_memory_store = true;
    o.headless = true;
    o.platform.seeded = true;
    engine::Runtime rt(o);
    engine::NullRenderer renderer;
    rt.set_renderer(&renderer);
    std::vector<json> all;
    rt.trace().add_sink([&](const json& e) { all.push_back(e); });

    Play p;
    const std::string scene = "Level" + std::to_string(level);
    try {
        rt.load_scene_now("Start");
        rt.frame(kFrame);
        rt.load_scene_now(scene);
        rt.frame(kFrame);
        size_t from = all.size();
        if (hand_unlisted_index) {
            engine::Component* script = nullptr;
            for (auto& root : rt.world().scene_roots())
                if (!script) script = find_script(*root, scene);
            if (!script) throw std::runtime_error("the scene has no " + scene + " script component");
            const engine::OpFn* op = script->type_info()->find_op("Set_Quest_Unit");
            if (!op) throw std::runtime_error(scene + " has no operation Set_Quest_Unit");
            (*op)(*script, engine::Arg(kUnlistedIndex));
        }
        for (long i = 0, n = std::lround(kPlaySeconds / kFrame); i < n; ++i) rt.frame(kFrame);
        p.events.assign(all.begin() + static_cast<long>(from), all.end());
    } catch (const std::exception& e) {
        p.error = e.what();
    }
    if (p.error.empty() && !rt.errors().empty()) p.error = "engine error: " + rt.errors().front();
    rt.set_renderer(nullptr);
    return p;
}

class UnlistedQuestIndex : public ::testing::TestWithParam<int> {};

TEST_P(UnlistedQuestIndex, LeavesTheSceneUntouched) {
    Play untouched = play(GetParam(), false);
    ASSERT_EQ(untouched.error, "");
    Play handed = play(GetParam(), true);
    ASSERT_EQ(handed.error, "");
    size_t n = std::min(untouched.events.size(), handed.events.size());
    for (size_t i = 0; i < n; ++i)
        ASSERT_EQ(handed.events[i], untouched.events[i]) << "the runs part at event " << i << " after Set_Quest_Unit("
                                                        << kUnlistedIndex << ")";
    EXPECT_EQ(handed.events.size(), untouched.events.size());
    // A run that did nothing at all would prove nothing: the untouched level plays its timeline.
    EXPECT_FALSE(untouched.events.empty());
}

INSTANTIATE_TEST_SUITE_P(Levels, UnlistedQuestIndex, ::testing::ValuesIn(story_levels()),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

}  // namespace
