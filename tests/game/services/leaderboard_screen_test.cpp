// The leaderboard screen at each screen shape from 4:3 to 21:9, played through the start
// screen: its close button lies inside the screen at the board's top-right corner, a tap
// there closes the screen, and the one board (reported under both platforms' ids) is one
// row with its name in the player's language.
#include <string>

#include <gtest/gtest.h>

#include "game/texts/ui_texts.h"
#include "support/run_game.h"

namespace {

using test_support::events;
using test_support::run_game;

struct Shape {
    const char* name;
    const char* aspect;
    int width;  // at the runner's 720 pixels high
    const char* lang;
    int language;  // its number in the interface-text table
};

class LeaderboardScreen : public ::testing::TestWithParam<Shape> {};

TEST_P(LeaderboardScreen, CloseButtonIsOnScreenAndATapOnItCloses) {
    const Shape& s = GetParam();
    // The button sits 30 canvas units inside the corner of the 1000 × 520 board, which is
    // centred on a canvas 1080 units high; it is 120 units across.
    constexpr float kPixelsPerUnit = 720.0f / 1080;
    const int x = static_cast<int>(s.width / 2 + (500 - 30) * kPixelsPerUnit);
    const int y = static_cast<int>(360 - (260 - 30) * kPixelsPerUnit);
    const int half = static_cast<int>(60 * kPixelsPerUnit);
    EXPECT_GE(x - half, 0);
    EXPECT_LE(x + half, s.width);
    EXPECT_GE(y - half, 0);

    auto r = run_game("set BestInsight 4\nwait 0.5\ntap btn_LeadBroad\nuntil leaderboard_ui\ntap_at " +
                          std::to_string(x) + " " + std::to_string(y) + "\nwait 0.1\n",
                      {"--aspect", s.aspect, "--lang", s.lang, "--platform", "android"});
    ASSERT_EQ(r.exit_code, 0) << r.message;
    EXPECT_EQ(events(r, "click", "obj", "SDK_Overlay/Leaderboard_UI/btn_Close_Leaderboard").size(), 1u);
    EXPECT_EQ(events(r, "leaderboard_ui_close").size(), 1u);

    auto ui = test_support::first(r, "leaderboard_ui");
    ASSERT_TRUE(ui.has_value());
    EXPECT_EQ(ui->at("boards").size(), 2u);  // Android's id and iOS's, both signed in
    nlohmann::json row = {{"name", std::string(game::texts::ui_text("Best streak", s.language))}, {"best", 4}};
    EXPECT_EQ(ui->at("rows"), nlohmann::json::array({row}));
}

INSTANTIATE_TEST_SUITE_P(Shapes, LeaderboardScreen,
                         ::testing::Values(Shape{"FourThree", "4:3", 960, "en", 1},
                                           Shape{"SixteenNine", "16:9", 1280, "pt", 3},
                                           Shape{"TallPhone", "19.5:9", 1560, "ja", 7},
                                           Shape{"UltraWide", "21:9", 1680, "ru", 5}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
