// Helpers for runs of the real level scenes through the headless runner: the way into a level
// from the start screen, event lookups, and asset variants (a level scene or the level data
// changed for one test, everything else the game's own).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "support/run_game.h"

namespace level_runs {

using nlohmann::json;
using test_support::events;

inline constexpr double kFrame = 1.0 / 60.0;

// From the start screen into the first level (the director exists from then on), on the
// assets of level17_first below, where that level is Level 17.
inline const std::string kIntoLevel = "wait 0.5\ntap btn_Play\nuntil scene name=Level17 within 5\n";
inline const std::string kToPrediction = kIntoLevel + "until predict open=true within 10\n";

inline double t(const json& e) { return e.at("t").get<double>(); }
inline double gt(const json& e) { return e.at("gt").get<double>(); }
inline long frame(const json& e) { return e.at("f").get<long>(); }

// The one event `ev` with `field` == `value`; fails the test if there is not exactly one.
inline json only(const app::RunResult& r, const std::string& ev, const std::string& field = "", const json& value = {}) {
    auto all = events(r, ev, field, value);
    EXPECT_EQ(all.size(), 1u) << ev << " " << field << "=" << value.dump();
    return all.empty() ? json::object({{"t", -1.0}, {"gt", -1.0}, {"f", -1}}) : all.front();
}

// Events `ev` on object `obj` (field "obj", or "source" for audio), optionally with a field value.
inline std::vector<json> on(const app::RunResult& r, const std::string& ev, const std::string& obj,
                            const std::string& field = "", const json& value = {}) {
    std::vector<json> out;
    for (auto& e : events(r, ev)) {
        const std::string who = e.value("obj", e.value("source", std::string()));
        if (who == obj && (field.empty() || (e.contains(field) && e[field] == value))) out.push_back(e);
    }
    return out;
}

// The one event `ev` on object `obj` with `field` == `value`.
inline json only_on(const app::RunResult& r, const std::string& ev, const std::string& obj, const std::string& field = "",
                    const json& value = {}) {
    auto all = on(r, ev, obj, field, value);
    EXPECT_EQ(all.size(), 1u) << ev << " on " << obj << " " << field << "=" << value.dump();
    return all.empty() ? json::object({{"t", -1.0}, {"gt", -1.0}, {"f", -1}}) : all.front();
}

// `a` happened `seconds` after `b` on clock `clock` (t or gt), on the first frame at or after.
inline void expect_after(const json& a, const json& b, double seconds, double (*clock)(const json&), const char* what) {
    double d = clock(a) - clock(b);
    EXPECT_GE(d, seconds - 1e-6) << what;
    EXPECT_LT(d, seconds + kFrame + 1e-6) << what;
}

inline std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline std::filesystem::path source_assets() { return std::filesystem::path(FORESIGHT_SOURCE_DIR) / "assets"; }

inline json asset_json(const std::string& rel) { return json::parse(read_file(source_assets() / rel)); }

// A copy of the game's assets (links to the real files) in which the files named in `files`
// (relative path → content) are replaced. The folders holding replaced files are made real,
// file by file; everything else links to the source tree. Made afresh on each call, in a
// folder of this process's own (ctest runs the cases of one executable side by side).
inline std::string variant_assets(const std::string& name, const std::map<std::string, std::string>& files) {
    namespace fs = std::filesystem;
    fs::path src = source_assets();
    fs::path dir = fs::path(FORESIGHT_BINARY_DIR) / "test-assets" / ("level-play-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::map<std::string, bool> touched;  // top-level folders that hold a replaced file
    for (auto& [rel, _] : files) touched[fs::path(rel).begin()->string()] = true;
    for (auto& e : fs::directory_iterator(src)) {
        std::string top = e.path().filename().string();
        if (!touched.count(top)) {
            fs::create_directory_symlink(e.path(), dir / top);
            continue;
        }
        fs::create_directories(dir / top);
        for (auto& f : fs::directory_iterator(e.path())) fs::create_symlink(f.path(), dir / top / f.path().filename());
    }
    for (auto& [rel, content] : files) {
        fs::remove(dir / rel);
        std::ofstream(dir / rel) << content;
    }
    return dir.string();
}

// The level data with Level 17 moved to the head of list 1, the rest as shipped: the
// level-play tests play Level 17 as a new player's first story, whatever list 1 opens with.
inline json lists_from_level17() {
    json data = asset_json("data/Data_Level.json");
    json list = json::array({17});
    for (auto& n : data.at("list_Level_1"))
        if (n != 17) list.push_back(n);
    data["list_Level_1"] = list;
    return data;
}

// Runner options for a game whose list 1 opens with Level 17 (lists_from_level17), its other
// assets the game's own but for `files` (as variant_assets), then `more` options.
inline std::vector<std::string> level17_first(std::vector<std::string> more = {}, std::map<std::string, std::string> files = {}) {
    files["data/Data_Level.json"] = lists_from_level17().dump(1);
    std::vector<std::string> args = {"--assets", variant_assets("level17-first", files)};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The Level 17 scene with `change` applied to its JSON.
inline std::string level17_with(const std::function<void(json&)>& change) {
    json scene = asset_json("scenes/Level17.json");
    change(scene);
    return scene.dump(1);
}

// The scene object named `name` (a root) of a scene's JSON.
inline json& root_object(json& scene, const std::string& name) {
    for (auto& o : scene["objects"])
        if (o.value("name", "") == name) return o;
    throw std::runtime_error("the scene has no root object " + name);
}

}  // namespace level_runs
