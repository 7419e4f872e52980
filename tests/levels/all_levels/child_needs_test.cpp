// The stories that take pieces by index declare how many they need: a level scene with a
// piece too few is reported by the scene check, naming the file, the object, the field (when
// the pieces hang under a field's object) and both counts; the shipped scenes all pass.
#include <gtest/gtest.h>

#include <sstream>

#include "app/check_scenes.h"
#include "support/level_runs.h"

namespace {

using namespace level_runs;

// The object at `path` ("A/B/C", by names from a root) of a scene's JSON.
json& object_at(json& scene, const std::string& path) {
    json* list = &scene["objects"];
    json* found = nullptr;
    std::stringstream parts(path);
    for (std::string name; std::getline(parts, name, '/');) {
        found = nullptr;
        for (auto& o : *list)
            if (o.value("name", "") == name) found = &o;
        if (!found) throw std::runtime_error("no object " + path);
        list = &(*found)["children"];
    }
    return *found;
}

struct ShortCase {
    const char* name;
    int level;
    const char* pieces;  // the object whose children are cut down…
    int keep;            // …to this many, one fewer than its script takes
    std::vector<std::string> expected;
};

void PrintTo(const ShortCase& c, std::ostream* os) { *os << c.name; }

class PiecesByIndex : public ::testing::TestWithParam<ShortCase> {};

TEST_P(PiecesByIndex, OneTooFewFailsTheSceneCheck) {
    const ShortCase& c = GetParam();
    std::string file = "scenes/Level" + std::to_string(c.level) + ".json";
    json scene = asset_json(file);
    json& children = object_at(scene, c.pieces)["children"];
    ASSERT_GT(children.size(), static_cast<size_t>(c.keep));
    children.erase(children.begin() + c.keep, children.end());
    std::ostringstream out, err;
    EXPECT_EQ(app::check_scenes(variant_assets(c.name, {{file, scene.dump(1)}}), out, err), 1);
    for (auto& part : c.expected) EXPECT_NE(err.str().find(part), std::string::npos) << part << " in: " << err.str();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PiecesByIndex,
    ::testing::Values(
        ShortCase{"FlowerOfLevel24", 24, "anim_Camera/ex_Hoa", 6,
                  {"scenes/Level24.json", "object 'anim_Camera/ex_Hoa'", "Ex_Hoa_Level_24", "at least 7", "it has 6"}},
        ShortCase{"WorryOfLevel24", 24, "anim_Camera/ex_Bg", 5, {"Ex_Bg_Level_24", "at least 6", "it has 5"}},
        ShortCase{"BurstOfLevel26", 26, "World/Thanh/swing/Ex_Thanh", 7, {"Ex_Thanh_Level26", "at least 8", "it has 7"}},
        ShortCase{"PhotoOfLevel21", 21, "anim_Camera/ex_Ig", 1,
                  {"scenes/Level21.json", "component Level21", "field 'ex_Ig'", "'anim_Camera/ex_Ig'", "at least 2", "it has 1"}},
        ShortCase{"HeartOfLevel21", 21, "anim_Camera/ex_Heart", 6, {"field 'ex_Heart'", "at least 7", "it has 6"}},
        ShortCase{"SnowmanOfLevel22", 22, "anim_Camera/ex_Da", 4, {"field 'ex_Da'", "at least 5", "it has 4"}},
        ShortCase{"HeartOfLevel3", 3, "anim_Camera/heart_Break", 4, {"Save_Heart", "at least 5", "it has 4"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Level 3's story goes on at the fifth piece home, so a sixth would still be flying.
TEST(PiecesByIndex, AHeartOfSixPiecesFailsTheSceneCheck) {
    json scene = asset_json("scenes/Level3.json");
    json& children = object_at(scene, "anim_Camera/heart_Break")["children"];
    json extra = children.back();
    extra["name"] = "piece_extra";
    children.push_back(extra);
    std::ostringstream out, err;
    EXPECT_EQ(app::check_scenes(variant_assets("HeartOfSix", {{"scenes/Level3.json", scene.dump(1)}}), out, err), 1);
    EXPECT_NE(err.str().find("it must have exactly 5"), std::string::npos) << err.str();
}

TEST(PiecesByIndex, EveryShippedSceneHasThePiecesItsScriptsTake) {
    std::ostringstream out, err;
    EXPECT_EQ(app::check_scenes(source_assets(), out, err), 0) << err.str();
}

}  // namespace
