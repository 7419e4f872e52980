// The shipped data assets, loaded through the game's own registered records: every level has
// its right choice and its two pictures, the play lists name only scenes that exist (and
// never the empty level 31), every language has its three texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "app/game_setup.h"
#include "engine/io/assets.h"
#include "game/level_play/Data_Level.h"
#include "game/level_play/Design_Control.h"
#include "game/level_play/Design_Predict.h"
#include "game/level_play/Language.h"

namespace {

constexpr int kLevels = 31;

class DataAssets : public ::testing::Test {
protected:
    static void SetUpTestSuite() { app::register_all_types(); }
    std::filesystem::path root = std::filesystem::path(FORESIGHT_SOURCE_DIR) / "assets";
    engine::Assets assets{root};
};

TEST_F(DataAssets, PlayListsNameExistingScenesOnlyAndNeverLevel31) {
    auto data = assets.load<game::Data_Level>("data/Data_Level.json");
    ASSERT_EQ(data->list_Result.size(), static_cast<size_t>(kLevels));
    for (int r : data->list_Result) EXPECT_TRUE(r == 1 || r == 2) << r;
    const std::vector<int>* lists[] = {&data->list_Level_1, &data->list_Level_2, &data->list_Level_3,
                                       &data->list_Level_4, &data->list_Level_5};
    for (int i = 0; i < 5; ++i) {
        EXPECT_GE(lists[i]->size(), 28u) << "list_Level_" << i + 1;
        for (int n : *lists[i]) {
            EXPECT_NE(n, 31) << "list_Level_" << i + 1;
            EXPECT_TRUE(std::filesystem::exists(root / "scenes" / ("Level" + std::to_string(n) + ".json")))
                << "list_Level_" << i + 1 << " names Level" << n << ", which has no scene";
        }
    }
}

// The rules a player feels: a new player's first story is Level 16 (its prediction panel shows
// the hint hand), the five lists start differently, no story plays twice running, and once
// there are stories enough none repeats within the 28 played entries of a list and none is
// left out of more than one list; with all thirty, each list leaves out exactly two.
TEST_F(DataAssets, PlayListsKeepTheirOrderingRules) {
    constexpr size_t kPlayed = 28;
    auto data = assets.load<game::Data_Level>("data/Data_Level.json");
    const std::vector<int>* lists[] = {&data->list_Level_1, &data->list_Level_2, &data->list_Level_3,
                                       &data->list_Level_4, &data->list_Level_5};
    std::set<int> stories;
    for (auto& f : std::filesystem::directory_iterator(root / "scenes")) {
        std::string name = f.path().stem().string();
        if (name.rfind("Level", 0) == 0 && name != "Level31") stories.insert(std::stoi(name.substr(5)));
    }
    ASSERT_FALSE(lists[0]->empty());
    EXPECT_EQ(lists[0]->front(), 16) << "list 1 should open with Level 16";
    std::set<std::vector<int>> openings;
    std::map<int, int> left_out;  // story → lists whose played entries lack it
    for (int i = 0; i < 5; ++i) {
        const std::vector<int>& list = *lists[i];
        ASSERT_GE(list.size(), kPlayed) << "list_Level_" << i + 1;
        EXPECT_TRUE(openings.insert({list.begin(), list.begin() + 3}).second)
            << "list_Level_" << i + 1 << " begins like another list";
        for (size_t k = 1; k < list.size(); ++k)
            EXPECT_NE(list[k], list[k - 1]) << "list_Level_" << i + 1 << " plays Level" << list[k] << " twice running";
        std::set<int> played(list.begin(), list.begin() + kPlayed);
        if (stories.size() >= kPlayed) {
            EXPECT_EQ(played.size(), kPlayed) << "list_Level_" << i + 1 << " repeats a story";
        }
        if (stories.size() == 30) {
            EXPECT_EQ(stories.size() - played.size(), 2u) << "list_Level_" << i + 1;
        }
        for (int n : stories) left_out[n] += !played.count(n);
    }
    for (auto [n, lists_without] : left_out) EXPECT_LE(lists_without, 1) << "Level" << n << " is left out of more than one list";
}

TEST_F(DataAssets, EveryLevelHasTwoChoicePictures) {
    auto design = assets.load<game::Design_Predict>("data/Design_Predict.json");
    ASSERT_EQ(design->list_Predict.size(), static_cast<size_t>(kLevels));
    for (size_t i = 0; i < design->list_Predict.size(); ++i) {
        const auto& info = design->list_Predict[i];
        ASSERT_TRUE(info.predict1 && info.predict2) << "level " << i + 1;
        EXPECT_TRUE(std::filesystem::exists(root / info.predict1->path)) << info.predict1->path;
        EXPECT_TRUE(std::filesystem::exists(root / info.predict2->path)) << info.predict2->path;
        // A story level with a scene has pictures of its own endings (31 has no story and never asks).
        if (i + 1 != 31 && std::filesystem::exists(root / "scenes" / ("Level" + std::to_string(i + 1) + ".json"))) {
            EXPECT_NE(info.predict1->path, info.predict2->path) << "level " << i + 1;
        }
    }
}

TEST_F(DataAssets, EveryLanguageHasItsThreeTextsAndTheSwitchesAreOff) {
    auto lang = assets.load<game::Language>("data/Language.json");
    const game::Language::Predict* records[] = {&lang->english, &lang->vietNam, &lang->thai, &lang->russia,
                                                &lang->korea,   &lang->japan,   &lang->spanish, &lang->portug};
    for (const auto* r : records) {
        EXPECT_FALSE(r->predict.empty());
        EXPECT_FALSE(r->end1.empty());
        EXPECT_FALSE(r->end2.empty());
        EXPECT_NE(r->end1, r->end2) << r->predict;
        if (r != &lang->english) {
            EXPECT_NE(r->predict, lang->english.predict);  // translated, not copied
        }
    }
    auto control = assets.load<game::Design_Control>("data/Design_Control.json");
    EXPECT_FALSE(control->isReset);
    EXPECT_EQ(control->level_Play_Level_Current, 0);
}

}  // namespace
