// The game in a real window, played with real X pointer and key events: the play button
// of the start screen, list 1's first level (where a new player starts) up to its prediction, the first card, the result. Pictures
// of the start screen (--screenshot-at), the open prediction panel and the result panel
// (the game's screenshot key) are checked for being drawn at all.
//
// Needs an X display and xdotool (tools/test.sh runs ctest under xvfb-run). With
// FORESIGHT_SHOTS_DIR set, the pictures are also copied there as
// <start|prediction|result>-<16x9|4x3>.png (tests/e2e/screenshots.sh, for docs/screenshots).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "button_spot.h"
#include "child.h"
#include "png_check.h"
#include "trace_follower.h"
#include "x_input.h"

namespace fs = std::filesystem;
using e2e::event;
using nlohmann::json;

namespace {

const std::string kPlay = "Canvas/loading/btn_Play";
const std::string kHappy = "Manager_Canvas/Predict/canvas/Panel/Content/Card1/btn_Happy";
// Shown by the opening clip once both cards have popped up (animations/level_ui/predict_open.json).
const std::string kCardsIn = "Manager_Canvas/Predict/canvas/Panel/Content/dir";
constexpr double kResultOpenClip = 1.2;  // seconds, animations/level_ui/result_open.json
constexpr double kStartShotAt = 2.5;     // the start screen's intro lasts 1.6 s

// The scene a fresh store plays first: the head of play list 1.
std::string first_level() {
    std::ifstream in(fs::path(FORESIGHT_SOURCE_DIR) / "assets" / "data" / "Data_Level.json");
    return "Level" + std::to_string(json::parse(in).at("list_Level_1").at(0).get<int>());
}

// Generous: a loaded machine runs the game slowly, and nothing here is a speed test.
constexpr double kLong = 120, kShort = 30;

struct Screen {
    const char* label;
    int width, height;
};

class WindowPlay {
public:
    WindowPlay(Screen screen, fs::path dir) : screen_(screen), dir_(std::move(dir)), trace_(dir_ / "trace.jsonl") {}

    void play() {
        fs::path assets = fs::path(FORESIGHT_SOURCE_DIR) / "assets";
        // Where the scene files put the two buttons, for the window's size.
        e2e::ButtonSpot play_spot, happy_spot;
        try {
            play_spot = e2e::locate_button(assets, "Start", kPlay, screen_.width, screen_.height);
            happy_spot = e2e::locate_button(assets, first_level(), kHappy, screen_.width, screen_.height, "Start");
        } catch (const std::exception& e) {
            FAIL() << e.what();
        }

        child_.emplace(fs::path(FORESIGHT_BINARY_DIR) / "foresight",
                       std::vector<std::string>{"--data-dir", (dir_ / "data").string(), "--trace", (dir_ / "trace.jsonl").string(),
                                                "--size", std::to_string(screen_.width) + "x" + std::to_string(screen_.height),
                                                "--screenshot-at", std::to_string(kStartShotAt) + ":" + (dir_ / "start.png").string()},
                       dir_, dir_ / "game.log");
        ASSERT_TRUE(await(event("scene", {{"name", "Start"}}), kLong)) << "the start screen never loaded" << context();
        auto window = e2e::find_window(child_->pid(), "Foresight", kLong);
        ASSERT_TRUE(window) << "no visible window titled Foresight for the game's process" << context();
        ASSERT_EQ(window->width, screen_.width) << "the window is not the size asked for";
        ASSERT_EQ(window->height, screen_.height) << "the window is not the size asked for";

        // The start screen: its picture comes first, by then the intro has settled.
        auto start_shot = await(event("screenshot", {{"path", (dir_ / "start.png").string()}}), kLong);
        ASSERT_TRUE(start_shot) << "no start screen picture" << context();
        shots_.push_back({"start", dir_ / "start.png"});

        ASSERT_NO_FATAL_FAILURE(click_until_clicked(*window, play_spot, kPlay));
        ASSERT_TRUE(await(event("scene", {{"name", first_level()}}), kLong)) << "the play button did not lead to " << first_level() << context();
        ASSERT_TRUE(await(event("predict", {{"open", true}}), kLong)) << "the story never reached its prediction" << context();
        ASSERT_TRUE(await(event("active", {{"obj", kCardsIn}, {"value", true}}), kShort)) << "the cards never settled" << context();

        ASSERT_NO_FATAL_FAILURE(shoot(*window, "prediction", 0, 0));
        ASSERT_NO_FATAL_FAILURE(click_until_clicked(*window, happy_spot, kHappy));
        auto choice = await(event("choice"), kShort);
        ASSERT_TRUE(choice) << "a click on the first card made no choice" << context();
        EXPECT_EQ((*choice)["index"], 1);
        auto result = await(event("result"), kLong);
        ASSERT_TRUE(result) << "no result after the choice" << context();
        EXPECT_TRUE((*result)["right"].is_boolean());

        // Nothing is traced when the result panel's opening clip ends: wait it out on the
        // wall clock, then check by the picture's trace time that it had.
        ASSERT_NO_FATAL_FAILURE(shoot(*window, "result", (*result)["t"].get<double>() + kResultOpenClip, kResultOpenClip + 0.2));

        auto status = child_->terminate(kShort);
        ASSERT_TRUE(status) << "the game did not end on SIGTERM" << context();
        EXPECT_EQ(*status, 0) << "the game's exit status on SIGTERM" << context();
        trace_.poll();
    }

    void check() {
        const auto& evs = trace_.events();
        auto count = [&](const e2e::TraceFollower::Match& m) { return std::count_if(evs.begin(), evs.end(), m); };
        EXPECT_EQ(count(event("click", {{"obj", kPlay}})), 1) << "clicks on the play button" << context();
        // On a loaded display the X server now and then delivers the card's click twice, 25 ms
        // apart (SDL sees a double click); the panel must still make exactly one choice.
        auto card_clicks = count(event("click", {{"obj", kHappy}}));
        EXPECT_GE(card_clicks, 1) << "clicks on the first card" << context();
        EXPECT_LE(card_clicks, 2) << "clicks on the first card" << context();
        EXPECT_EQ(count(event("choice", {{"index", 1}})), 1);
        EXPECT_EQ(count(event("result")), 1);
        for (auto& [name, file] : shots_) {
            SCOPED_TRACE(name + " picture " + file.string());
            e2e::PngStats s = e2e::inspect_png(file);
            ASSERT_TRUE(s.ok) << s.error;
            EXPECT_EQ(s.width, screen_.width);
            EXPECT_EQ(s.height, screen_.height);
            // Drawn pictures have edges, gradients and text; a blank or flat frame has one colour.
            EXPECT_GE(s.distinct_colours, 200u);
            EXPECT_LT(s.top_colour_share, 0.9);
        }
    }

    void copy_shots(const fs::path& to) {
        fs::create_directories(to);
        for (auto& [name, file] : shots_)
            fs::copy_file(file, to / (name + "-" + screen_.label + ".png"), fs::copy_options::overwrite_existing);
    }

private:
    std::optional<json> await(const e2e::TraceFollower::Match& m, double seconds) {
        return trace_.wait_for(m, seconds, 0, [&] { return child_->running(); });
    }

    std::string context() {
        trace_.poll();
        return "\nlast trace events:\n" + trace_.tail() + "game output:\n" + (child_ ? child_->log_tail() : "");
    }

    // A click the game missed (a window still mapping, a slow frame) is tried again; one it
    // took is never repeated.
    void click_until_clicked(const e2e::XWindow& w, const e2e::ButtonSpot& spot, const std::string& obj) {
        e2e::Pixel px = e2e::canvas_to_pixel(spot, w.width, w.height);
        for (int attempt = 0; attempt < 5; ++attempt) {
            size_t before = trace_.events().size();
            ASSERT_TRUE(e2e::click(w, px.x, px.y)) << "xdotool could not click";
            if (trace_.wait_for(event("click", {{"obj", obj}}), 10, before, [&] { return child_->running(); })) return;
            ASSERT_FALSE(trace_.find(event("click"), before)) << "the click at " << px.x << "," << px.y << " hit another button"
                                                              << context();
        }
        FAIL() << "five clicks at " << px.x << "," << px.y << " never reached " << obj << context();
    }

    // Presses the game's screenshot key until a picture taken at or after `not_before`
    // (trace time) arrives; the first press comes `settle` seconds from now.
    void shoot(const e2e::XWindow& w, const std::string& name, double not_before, double settle) {
        for (int attempt = 0; attempt < 10; ++attempt) {
            std::this_thread::sleep_for(std::chrono::duration<double>(attempt == 0 ? settle : 0.3));
            trace_.poll();
            size_t before = trace_.events().size();
            ASSERT_TRUE(e2e::press_key(w, "space")) << "xdotool could not press a key";
            auto shot = trace_.wait_for(event("screenshot"), 10, before, [&] { return child_->running(); });
            if (shot && (*shot)["t"].get<double>() >= not_before) {
                shots_.push_back({name, dir_ / (*shot)["path"].get<std::string>()});
                return;
            }
        }
        FAIL() << "no " << name << " picture from the screenshot key" << context();
    }

    Screen screen_;
    fs::path dir_;
    e2e::TraceFollower trace_;
    std::optional<e2e::Child> child_;
    std::vector<std::pair<std::string, fs::path>> shots_;
};

// One screen shape a test, so each is timed and reported apart. They share the display's one
// pointer, so they never run at once (RESOURCE_LOCK in CMakeLists.txt).
void play_at(Screen screen) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "DISPLAY is not set: a real window needs an X display (try xvfb-run)";
    if (!e2e::have_xdotool()) GTEST_SKIP() << "xdotool is not installed: it sends the real pointer and key events";

    SCOPED_TRACE(std::string("window ") + std::to_string(screen.width) + "x" + std::to_string(screen.height));
    fs::path dir = fs::path(FORESIGHT_BINARY_DIR) / "e2e-runs" / (std::to_string(::getpid()) + "-" + screen.label);
    fs::remove_all(dir);
    fs::create_directories(dir);
    WindowPlay run(screen, dir);
    ASSERT_NO_FATAL_FAILURE(run.play());
    run.check();
    if (::testing::Test::HasFailure()) return;  // keep the run's folder (trace, game output, pictures) to look at
    if (const char* to = std::getenv("FORESIGHT_SHOTS_DIR"); to && *to) run.copy_shots(to);
    fs::remove_all(dir);
}

TEST(WindowPlay, StartScreenToResultWithRealClicksAt16x9) { play_at({"16x9", 1280, 720}); }
TEST(WindowPlay, StartScreenToResultWithRealClicksAt4x3) { play_at({"4x3", 960, 720}); }

}  // namespace
