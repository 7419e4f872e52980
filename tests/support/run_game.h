// Runs the real game headless in-process from a script, for game and level tests.
//
//   auto r = run_game("until predict within 10\ntap btn_Happy\n", {"--scene", "Level17"});
//   EXPECT_EQ(r.exit_code, 0) << r.message;
//   auto ev = first(r, "result");
#pragma once

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/headless.h"

namespace test_support {

// A fresh data folder per call (under the build tree), so every run starts from an empty
// store unless the script sets keys. `args` are command-line options as for foresight.
inline app::RunResult run_game(const std::string& script, std::vector<std::string> args = {}) {
    static int counter = 0;
    auto dir = std::filesystem::path(FORESIGHT_BINARY_DIR) / "test-data" /
               (std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::vector<std::string> all = {"foresight", "--headless", "--data-dir", dir.string(), "--assets",
                                    std::string(FORESIGHT_SOURCE_DIR) + "/assets"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    std::string error;
    auto options = app::parse_options(static_cast<int>(argv.size()), argv.data(), error);
    if (!options) return {2, "bad test options: " + error, 0, {}};
    return app::run_headless(*options, script, true);
}

// Events named `ev` (optionally with field == value), in trace order.
inline std::vector<nlohmann::json> events(const app::RunResult& r, const std::string& ev,
                                          const std::string& field = "", const nlohmann::json& value = {}) {
    std::vector<nlohmann::json> out;
    for (auto& e : r.events)
        if (e.value("ev", "") == ev && (field.empty() || (e.contains(field) && e[field] == value))) out.push_back(e);
    return out;
}

inline std::optional<nlohmann::json> first(const app::RunResult& r, const std::string& ev,
                                           const std::string& field = "", const nlohmann::json& value = {}) {
    auto all = events(r, ev, field, value);
    if (all.empty()) return std::nullopt;
    return all.front();
}

}  // namespace test_support
