// Every text of a level's panels and of the start screen's service screens (the share's
// note, the leaderboard) fits its box, in each of the eight languages and at each screen
// shape from 4:3 to 21:9: laid out by the real SDL renderer (software, hidden window), its
// lines no more than the box holds and no wider than the box.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/ui/ui.h"
#include "app/game_setup.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"
#include "support/sdl_video.h"

namespace {

struct Shape {
    const char* name;
    int width;  // at 720 pixels high
};
// Each width is 720 times the ratio: 19.5:9 gives 720 × 19.5 / 9 = 1560.
constexpr Shape kShapes[] = {{"4:3", 960}, {"16:9", 1280}, {"19.5:9", 1560}, {"21:9", 1680}};
// The empty entry at 0 lets a stored language number, 1 to 8, index its name directly.
const char* const kLanguageNames[] = {"", "English", "Spanish", "Portuguese", "Vietnamese",
                                      "Russian", "Thai", "Japanese", "Korean"};

// Both tests read sdl_ok_ from the base suite and skip themselves when it is false, so a machine
// without SDL video does not fail them.
class TextFit : public SdlVideoSuite<> {
protected:
};

// Renders one frame of `rt` and checks each drawn text with a box; returns the count checked.
int check_frame(engine::Runtime& rt, engine::Renderer& renderer, const std::string& where) {
    // The renderer is attached for this one frame only; the many frames the tests run to reach a
    // screen go undrawn. The measurements are read from the renderer afterwards, so they describe
    // just this frame.
    rt.set_renderer(&renderer);
    rt.frame(1.0 / 60);
    rt.set_renderer(nullptr);
    int checked = 0;
    for (const engine::TextFit& f : renderer.text_fits()) {
        // A text without a box or without words has nothing to overflow. It is left out of the
        // count too, so the minimum the callers ask for is met only by texts really measured.
        if (f.box_w <= 0 || f.box_h <= 0 || f.text->value().empty()) continue;
        ++checked;
        std::string what = where + ": '" + f.text->value() + "' on " + f.text->game_object().path();
        EXPECT_LE(f.lines, f.lines_that_fit) << what;
        // One unit of slack: in a box 200 wide, a line of 201 passes and one of 202 fails.
        EXPECT_LE(f.width, f.box_w + 1) << what;
    }
    return checked;
}

// A seeded in-memory game on the source assets, `width` × 720.
engine::Runtime::Options fit_options(int width) {
    app::register_all_types();
    engine::Runtime::Options options;
    options.assets_root = std::filesystem::path(FORESIGHT_SOURCE_DIR) / "assets";
    options.in_memory_store = true;
    options.headless = true;
    options.platform.seeded = true;
    // Must match the window the caller made, which is also `width` by 720, or the layout would be
    // measured for another shape.
    options.screen_size = {static_cast<float>(width), 720};
    return options;
}

// Walks one run per shape and language through the prediction panel, pause, the language list and
// the quit panel, measuring a drawn frame at each stop. The stops depend on one another: each tap
// acts on the screen the previous one left.
TEST_F(TextFit, EveryPanelTextFitsItsBoxInEveryLanguageAtEveryShape) {
    if (!sdl_ok_) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
    for (const Shape& shape : kShapes) {
        SDL_Window* window = SDL_CreateWindow("fit", 0, 0, shape.width, 720, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        auto renderer = engine::make_sdl_renderer(window);
        for (int language = 1; language <= 8; ++language) {
            std::string where = std::string(kLanguageNames[language]) + " at " + shape.name;
            engine::Runtime rt(fit_options(shape.width));
            // One renderer serves eight runtimes in turn, so it is pointed at the assets of each
            // new one before anything is drawn.
            renderer->use_assets(rt.assets());
            // Written before the first scene loads, so that no scene starts in another language.
            rt.store().write("Index_Language", language);
            bool predicted = false;
            rt.trace().add_sink([&](const nlohmann::json& e) {
                // The event name is tested first because `open` is read from a const json, where
                // operator[] on a missing key is undefined.
                if (e["ev"] == "predict" && e["open"] == true) predicted = true;
            });
            rt.load_scene_now("Start");
            rt.frame(1.0 / 60);
            rt.load_scene_now("Level17");
            // Stops at the prediction, or after 3600 frames (60 s of game time), so a story that
            // never asks fails below instead of hanging.
            for (int i = 0; i < 60 * 60 && !predicted; ++i) rt.frame(1.0 / 60);
            ASSERT_TRUE(predicted) << where;
            for (int i = 0; i < 150; ++i) rt.frame(1.0 / 60);  // the panel has come in
            int checked = check_frame(rt, *renderer, where + ", prediction");
            EXPECT_GE(checked, 3) << where << ": the question and both captions";
            for (const char* button : {"btn_Pause", "btn_Language"}) {
                rt.input().queue_tap_on(button);
                for (int i = 0; i < 40; ++i) rt.frame(1.0 / 60);
                check_frame(rt, *renderer, where + ", after " + button);
            }
            // The frame between the tap and the Back key keeps them apart, so they are not both
            // handled in the same frame.
            rt.input().queue_tap_on("btn_Language_Ok");
            rt.frame(1.0 / 60);
            rt.input().queue_key(engine::Key::Back);
            for (int i = 0; i < 40; ++i) rt.frame(1.0 / 60);
            check_frame(rt, *renderer, where + ", quit panel");
        }
        // The renderer was made on this window, so it goes first; the runtimes are already gone,
        // each at the end of its own pass.
        renderer.reset();
        SDL_DestroyWindow(window);
    }
}

TEST_F(TextFit, StartScreenServiceTextsFitInEveryLanguageAtEveryShape) {
    if (!sdl_ok_) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
    for (const Shape& shape : kShapes) {
        SDL_Window* window = SDL_CreateWindow("fit", 0, 0, shape.width, 720, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        auto renderer = engine::make_sdl_renderer(window);
        for (int language = 1; language <= 8; ++language) {
            std::string where = std::string(kLanguageNames[language]) + " at " + shape.name;
            engine::Runtime::Options options = fit_options(shape.width);
            options.platform.id = engine::PlatformId::Android;
            engine::Runtime rt(options);
            renderer->use_assets(rt.assets());
            rt.store().write("Index_Language", language);
            rt.store().write("BestInsight", 1234);
            bool board = false;
            rt.trace().add_sink([&](const nlohmann::json& e) {
                if (e["ev"] == "leaderboard_ui") board = true;
            });
            rt.load_scene_now("Start");
            for (int i = 0; i < 120; ++i) rt.frame(1.0 / 60);  // past the first-visit intro
            rt.input().queue_tap_on("btn_FaceBook");
            for (int i = 0; i < 10; ++i) rt.frame(1.0 / 60);
            EXPECT_GE(check_frame(rt, *renderer, where + ", the share's note"), 2) << where << ": the note and the streak";
            rt.input().queue_tap_on("btn_LeadBroad");
            // At most 300 frames, 5 s of game time, for the board to announce itself in the trace.
            for (int i = 0; i < 60 * 5 && !board; ++i) rt.frame(1.0 / 60);
            ASSERT_TRUE(board) << where;
            rt.frame(1.0 / 60);
            EXPECT_GE(check_frame(rt, *renderer, where + ", the leaderboard"), 2) << where << ": its title and a row";
        }
        renderer.reset();
        SDL_DestroyWindow(window);
    }
}

}  // namespace
