// Social sharing, rating, app events and leaderboards: the per-level event name, the links
// by platform, score reports and the leaderboard screen with and without sign-in.
#include <algorithm>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "game/services/FBAPI.h"
#include "game/services/LeaderboardAndroid.h"
#include "service_world.h"
#include "support/run_game.h"

namespace {

using namespace game;
using services_test::ServiceWorld;
using test_support::events;
using test_support::run_game;

// Exercises the social components in two ways: alone in a ServiceWorld, where fields and stored
// values are set by hand, and through scripted runs of the whole game, where taps on the start
// screen reach them. Both are judged by trace events; the component tests also read the files left
// in the data folder, and stderr where a refusal or a bad file must be reported. log_lines reads
// the app event log as one JSON value per line: a missing file gives an empty list, so callers
// check the size first, and a damaged line throws.
std::vector<nlohmann::json> log_lines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

TEST(AppEvents, PerLevelNameIsVersionUnderscoreCountOnceInitialised) {
    struct Case {
        int vesion;
        const char* count;
        const char* name;
    };
    // The name joins the `vesion` field and the count as text, so 3 and "12" give "3_12".
    for (const Case& c : {Case{0, "1", "0_1"}, Case{3, "12", "3_12"}}) {
        ServiceWorld w(engine::PlatformId::Android);
        FBAPI& fb = w.add<FBAPI>("FBAPI", [&](FBAPI& f) { f.vesion = c.vesion; });
        fb.PostEvent_String(c.count);  // the SDK is not initialised yet: dropped
        EXPECT_TRUE(w.events("app_event").empty());
        // The first frame completes the initialisation, after which the same call goes through.
        w.frames(1);
        fb.PostEvent_String(c.count);
        auto sent = w.events("app_event");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0]["name"], c.name);
        EXPECT_EQ(sent[0]["value"], 1.0);
        auto lines = log_lines(w.data_dir / "app_events.jsonl");
        // A single line shows that the early post was dropped for good, not held back and written
        // once the SDK was ready.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0]["name"], c.name);
    }
}

TEST(AppEvents, TutorialCompletionCarriesTheContentId) {
    ServiceWorld w(engine::PlatformId::Desktop);
    FBAPI& fb = w.add<FBAPI>("FBAPI", [](FBAPI&) {});
    // No frame runs before or after this call, and the world is still alive when the file is read,
    // so the line must be on disk by the time PostEvent returns.
    fb.PostEvent("intro");
    auto lines = log_lines(w.data_dir / "app_events.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["name"], "fb_mobile_tutorial_completion");
    // Holds for a null value and for an absent key alike, since [] on a non-const json object adds
    // a missing key as null.
    EXPECT_TRUE(lines[0]["value"].is_null());
    EXPECT_EQ(lines[0]["parameters"]["fb_content_id"], "intro");
}

// One link serves both buttons: sharing and rating must report the same `url` on a given platform.
struct LinkCase {
    const char* platform;
    const char* url;
};

class MenuLinks : public ::testing::TestWithParam<LinkCase> {};

TEST_P(MenuLinks, ShareAndRateUseThePlatformsStoreLink) {
    auto r = run_game("wait 0.5\ntap btn_FaceBook\ntap btn_Rate\n", {"--platform", GetParam().platform});
    ASSERT_EQ(r.exit_code, 0) << r.message;
    auto shares = events(r, "share");
    auto links = events(r, "link");
    ASSERT_EQ(shares.size(), 1u);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(shares[0]["url"], GetParam().url);
    EXPECT_EQ(links[0]["url"], GetParam().url);
}

// Desktop is expected to use the Android link.
INSTANTIATE_TEST_SUITE_P(Cases, MenuLinks,
                         ::testing::Values(LinkCase{"ios", "https://foresight.example/store/ios"},
                                           LinkCase{"android", "https://foresight.example/store/android"},
                                           LinkCase{"desktop", "https://foresight.example/store/android"}));

struct BoardCase {
    const char* name;
    const char* platform;
    const char* signin;
    std::vector<std::string> scored;  // leaderboards that received "BestInsight" at start
    long signins_after_tap;           // sign-ins the leaderboard button started
};

class Leaderboards : public ::testing::TestWithParam<BoardCase> {};

TEST_P(Leaderboards, ReportAtStartAndOpenTheScreen) {
    const BoardCase& c = GetParam();
    auto r = run_game("set BestInsight 4\nwait 0.5\ntap btn_LeadBroad\nwait 0.1\n",
                      {"--platform", c.platform, "--signin", c.signin});
    ASSERT_EQ(r.exit_code, 0) << r.message;
    std::vector<std::string> scored;
    for (auto& e : events(r, "score")) {
        scored.push_back(e["leaderboard"]);
        EXPECT_EQ(e["score"], 4);
    }
    // Compares order as well as content: with sign-in working on Android, the Android id must be
    // reported before the iOS one.
    EXPECT_EQ(scored, c.scored);
    // Sign-ins tried at start also appear in the trace, so the frame of the click divides them
    // from those the button started.
    long tap_frame = test_support::first(r, "click", "obj", "Canvas/loading/Manager_Shop/btn_LeadBroad")->at("f");
    long later = 0;
    for (auto& e : events(r, "signin"))
        if (e["f"] > tap_frame) ++later;
    EXPECT_EQ(later, c.signins_after_tap);
    // The screen opens signed in or not, after the sign-in it waited for.
    auto ui = test_support::first(r, "leaderboard_ui");
    ASSERT_TRUE(ui.has_value());
    // Allows the screen to open in the very frame of the tap, hence the minus one.
    EXPECT_GT(ui->at("f"), tap_frame - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Leaderboards,
    ::testing::Values(
        // Android reports at start without sign-in; the iOS component's sign-in adds its own report.
        BoardCase{"AndroidSignedIn", "android", "ok", {"foresight_best_insight", "foresight.best_insight"}, 0},
        BoardCase{"AndroidSignInFails", "android", "fail", {"foresight_best_insight"}, 1},
        BoardCase{"IOSSignedIn", "ios", "ok", {"foresight.best_insight"}, 0},
        BoardCase{"IOSSignedOut", "ios", "fail", {}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Every report reaches the trace, even one below the best, while the file keeps the highest: 3, 5
// and 2 are all sent and 5 remains.
TEST(Leaderboards, NewBestIsReportedAndTheLocalBoardKeepsTheBest) {
    ServiceWorld w(engine::PlatformId::Android);
    w.rt->store().write("BestInsight", 3);
    LeaderboardAndroid& lb = w.add<LeaderboardAndroid>("LeaderboardAndroid", [](LeaderboardAndroid& l) { l.idLeaderboard = "best"; });
    w.frames(1);  // set-up reports 3
    w.rt->store().write("BestInsight", 5);
    // Takes the score from "BestInsight" in the store, which is why 5 is written first; the call
    // after it passes its score directly.
    lb.AddScoreToLeaderboard_Custom();
    lb.AddScoreToLeaderboard("best", 2);
    std::vector<int> scores;
    for (auto& e : w.events("score")) scores.push_back(e["score"]);
    EXPECT_EQ(scores, (std::vector<int>{3, 5, 2}));
    std::ifstream in(w.data_dir / "leaderboard.json");
    EXPECT_EQ(nlohmann::json::parse(in)["best"], 5);
}

// The share link is checked like every link the game opens: only https.
TEST(Share, ALinkThatIsNotHttpsIsRefused) {
    for (const char* link : {"http://example.org/game", "javascript:alert(1)", "file:///etc/passwd", ""}) {
        ServiceWorld w(engine::PlatformId::Android);
        // The world runs as Android, so `linkADR` is the link that sharing picks up.
        FBAPI& fb = w.add<FBAPI>("FBAPI", [&](FBAPI& f) { f.linkADR = link; });
        w.frames(2);
        ::testing::internal::CaptureStderr();
        fb.OnClickShare();
        // Gives a share that might be sent late the chance to show up before its absence is
        // checked.
        w.frames(2);
        std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(w.events("share").empty()) << link;
        EXPECT_NE(log.find("SOCIAL: refused to share link"), std::string::npos) << link << ": " << log;
    }
}

// A leaderboard file the game cannot use (a folder, damaged, nested past any real one, not an
// object) is said once in one line naming it, left as it is, and play goes on with an empty board.
struct BadBoard {
    // `make` puts something unusable at the path it is given, before the leaderboard component
    // exists.
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the namespace of BadBoard. Without it the output would be the raw bytes of the struct.
void PrintTo(const BadBoard& b, std::ostream* os) { *os << b.name; }

class BadLeaderboardFile : public ::testing::TestWithParam<BadBoard> {};

TEST_P(BadLeaderboardFile, IsNamedOnceLeftAloneAndPlayGoesOn) {
    ServiceWorld w(engine::PlatformId::Android);
    const auto file = w.data_dir / "leaderboard.json";
    // The ServiceWorld constructor deletes the data folder, so the bad file can be made only after
    // it, and its parent has to exist first.
    std::filesystem::create_directories(w.data_dir);
    GetParam().make(file);
    // A folder cannot be read as text, so a fixed word stands for it; files are read in binary so
    // that the comparison is byte for byte.
    auto contents = [&] {
        if (std::filesystem::is_directory(file)) return std::string("(folder)");
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = contents();

    ::testing::internal::CaptureStderr();
    w.rt->store().write("BestInsight", 3);
    LeaderboardAndroid& lb = w.add<LeaderboardAndroid>("LeaderboardAndroid", [](LeaderboardAndroid& l) { l.idLeaderboard = "best"; });
    w.frames(1);
    lb.AddScoreToLeaderboard_Custom();
    lb.ShowLeaderboardsUI();
    w.frames(2);
    const std::string log = ::testing::internal::GetCapturedStderr();

    // Set-up sends the first report and the explicit call the second: an unusable file does not
    // stop scores from being sent.
    EXPECT_EQ(w.events("score").size(), 2u);
    ASSERT_FALSE(w.events("leaderboard_ui").empty());
    // Stays empty even after two reports of 3.
    EXPECT_EQ(w.events("leaderboard_ui").back()["boards"], nlohmann::json::object());
    // rfind from position 0 matches only at the very start, so nothing may be logged before this
    // line.
    EXPECT_EQ(log.rfind("LEADERBOARD: " + file.string() + ": ", 0), 0u) << log;
    // Two reports and the opened screen all involve the board, yet the complaint must appear once.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_EQ(contents(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadLeaderboardFile,
    ::testing::Values(
        BadBoard{"Folder", [](const std::filesystem::path& f) { std::filesystem::create_directories(f); }},
        BadBoard{"NotJson", [](const std::filesystem::path& f) { std::ofstream(f) << "{\"best\": "; }},
        BadBoard{"NotAnObject", [](const std::filesystem::path& f) { std::ofstream(f) << "[1, 2]"; }},
        BadBoard{"NestedDeep",
                 [](const std::filesystem::path& f) {
                     // The text is well-formed JSON, about 1.2 million characters: 200000 openings
                     // of five characters, the 1, and as many closing braces. Its depth alone
                     // makes it unusable, and code that descends by recursion could run out of
                     // stack on it.
                     const int depth = 200000;
                     std::string text;
                     for (int i = 0; i < depth; ++i) text += "{\"a\":";
                     text += "1" + std::string(depth, '}');
                     std::ofstream(f) << text;
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
