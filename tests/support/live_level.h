// A level played in-process with the director alive, for what the trace does not show
// (positions, sprites drawn or not): the start screen loads, then the level.
//
//   class Live : public test_support::LiveLevel {
//   protected:
//       Live() : LiveLevel("Level13") {}
//   };
//   TEST_F(Live, …) { run_until("predict", "open", true); EXPECT_…(pos("s1_1")…); }
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_setup.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"

namespace test_support {

class LiveLevel : public ::testing::Test {
protected:
    static constexpr double kLiveFrame = 1.0 / 60.0;

    // `level` empty: stay on the start screen.
    explicit LiveLevel(std::string level) : level_(std::move(level)) {}

    static engine::Runtime::Options options() {
        app::register_all_types();
        engine::Runtime::Options o;
        o.assets_root = std::filesystem::path(FORESIGHT_SOURCE_DIR) / "assets";
        o.in_memory_store = true;
        o.headless = true;
        o.platform.seeded = true;
        return o;
    }
    void SetUp() override {
        rt.set_renderer(&renderer);
        rt.trace().add_sink([this](const nlohmann::json& e) { seen.push_back(e); });
        rt.load_scene_now("Start");
        if (level_.empty()) return;
        rt.frame(kLiveFrame);
        rt.load_scene_now(level_);
    }
    void TearDown() override { rt.set_renderer(nullptr); }

    void run(double seconds) {
        for (long i = 0, n = std::lround(seconds / kLiveFrame); i < n; ++i) rt.frame(kLiveFrame);
    }
    // Runs frames until an event `ev` (with `field` == `value` when a field is named) arrives,
    // at most `limit` seconds.
    void run_until(const std::string& ev, const std::string& field = "", const nlohmann::json& value = {},
                   double limit = 60) {
        for (size_t from = seen.size(), n = 0; n < static_cast<size_t>(limit / kLiveFrame); ++n) {
            rt.frame(kLiveFrame);
            for (size_t i = from; i < seen.size(); ++i)
                if (seen[i]["ev"] == ev && (field.empty() || seen[i].value(field, nlohmann::json()) == value)) return;
            from = seen.size();
        }
        FAIL() << "no " << ev;
    }
    engine::GameObject& at(const std::string& path) {
        engine::GameObject* o = rt.world().find(path);
        if (!o) throw std::runtime_error("no " + path);
        return *o;
    }
    engine::Vec3 pos(const std::string& path) { return at(path).transform().world_position(); }

    engine::NullRenderer renderer;
    engine::Runtime rt{options()};
    std::vector<nlohmann::json> seen;

private:
    std::string level_;
};

}  // namespace test_support
