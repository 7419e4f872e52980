// The interface texts: every text the scenes ask for is in the table in all eight
// languages, and a panel's title speaks the system language on a first level and follows
// a language picked on the list at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "game/texts/ui_texts.h"
#include "support/level_runs.h"

namespace {

using namespace level_runs;
using test_support::run_game;
namespace texts = game::texts;

// Visits every value of the JSON tree, so a Ui_Text is found however deeply its object is nested.
// One without a `key` makes at() throw, and a key used in several places is kept once.
void collect_keys(const json& node, std::set<std::string>& keys) {
    if (node.is_object()) {
        if (node.value("type", "") == "Ui_Text") keys.insert(node.at("key").get<std::string>());
        for (auto& [_, v] : node.items()) collect_keys(v, keys);
    } else if (node.is_array()) {
        for (auto& v : node) collect_keys(v, keys);
    }
}

TEST(UiTexts, EveryTextAScenesAsksForIsThereInEveryLanguage) {
    std::set<std::string> asked;
    // The iterator does not descend into subfolders: only JSON files lying directly in these two
    // are read.
    for (const char* folder : {"scenes", "prefabs"})
        for (auto& f : std::filesystem::directory_iterator(source_assets() / folder))
            if (f.path().extension() == ".json") collect_keys(json::parse(read_file(f.path())), asked);
    EXPECT_FALSE(asked.empty());
    const auto& keys = texts::ui_text_keys();
    for (const std::string& key : asked)
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << "'" << key << "' is not in the table";
    for (std::string_view key : keys) {
        std::set<std::string_view> seen;
        for (int language = 1; language <= texts::kLanguages; ++language) {
            EXPECT_FALSE(texts::ui_text(key, language).empty()) << key << " in language " << language;
            seen.insert(texts::ui_text(key, language));
        }
        // With eight languages, two repeats are allowed: a word shared by three of them leaves six
        // distinct texts and passes, one shared by four leaves five and fails.
        EXPECT_GE(seen.size(), 6u) << "'" << key << "' looks untranslated";
    }
    EXPECT_EQ(texts::ui_text("Paused", 0), "Paused");
    // An unknown key comes back as itself, not empty, which is why the scenes' keys are looked up
    // in the table's own list above.
    EXPECT_EQ(texts::ui_text("not a key", 3), "not a key");
}

const std::string kPauseTitle = "Manager_Canvas/Canvas_Panels/panel_Pause/Board/Title";

TEST(UiTexts, PanelTitleSpeaksTheSystemLanguageAndFollowsAPick) {
    auto r = run_game(kIntoLevel + "wait 0.2\ntap btn_Pause\ntap btn_Language\ntap btn_Korea\nwait 0.1\n", level17_first({"--lang", "pt"}));
    ASSERT_EQ(r.exit_code, 0) << r.message;
    std::vector<std::string> shown;
    // Collects each text the title was given, in order. The exact comparison also rules out extra
    // changes: a title that first showed English would give three values, not two.
    for (auto& e : on(r, "text", kPauseTitle)) shown.push_back(e["value"]);
    EXPECT_EQ(shown, (std::vector<std::string>{"Pausado", "일시 정지"}));
}

}  // namespace
