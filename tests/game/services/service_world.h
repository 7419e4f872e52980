// A running game with no scene, for service components built by hand: choose the platform
// and the stand-ins' switches, keep the trace.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/runtime/runtime.h"
#include "game/register.h"

namespace services_test {

struct ServiceWorld {
    explicit ServiceWorld(engine::PlatformId platform, std::map<std::string, std::string> settings = {}) {
        static int counter = 0;
        engine::register_engine_types();
        game::register_game_types();
        data_dir = std::filesystem::path(FORESIGHT_BINARY_DIR) / "test-data" /
                   ("services-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(data_dir);
        engine::Runtime::Options o;
        o.assets_root = std::string(FORESIGHT_SOURCE_DIR) + "/assets";
        o.data_dir = data_dir;
        o.in_memory_store = true;
        o.headless = true;
        o.platform.id = platform;
        o.settings = std::move(settings);
        rt = std::make_unique<engine::Runtime>(o);
        rt->trace().add_sink([this](const nlohmann::json& e) { trace.push_back(e); });
    }

    // Adds a component on a new root object, its fields set by `wire` before it is created.
    template <class T, class F>
    T& add(const std::string& name, F wire) {
        auto obj = std::make_unique<engine::GameObject>(name);
        T& c = obj->template add_component<T>();
        wire(c);
        rt->world().add_root(std::move(obj));
        return c;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) rt->frame(1.0 / 60);
    }

    std::vector<nlohmann::json> events(const std::string& ev) const {
        std::vector<nlohmann::json> out;
        for (auto& e : trace)
            if (e["ev"] == ev) out.push_back(e);
        return out;
    }

    std::filesystem::path data_dir;
    std::unique_ptr<engine::Runtime> rt;
    std::vector<nlohmann::json> trace;
};

}  // namespace services_test
