// Every level's backdrop fills the screen at every shape from 4:3 to 21:9, at every camera
// shot: the level is played through with the real renderer (software, hidden window) and
// the camera's clear colour set to a colour no backdrop uses; once a second of game time,
// while no panel covers the story, no column at the screen's sides may show it, and no seam
// may run down the frame where two backdrop pieces meet. The start screen is held to the
// same rules through its first-visit intro and after it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/game_setup.h"
#include "engine/render/render.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"
#include "support/sdl_video.h"

namespace {

namespace fs = std::filesystem;

struct Shape {
    const char* name;
    int width;  // at 720 pixels high
};
constexpr Shape kShapes[] = {{"4:3", 960}, {"16:9", 1280}, {"19.5:9", 1560}, {"21:9", 1680}};
const engine::Color kSentinel{1, 0, 1, 1};  // magenta: the clear colour no scene paints
constexpr double kFrame = 1.0 / 60;
constexpr double kSampleEvery = 1.0;  // seconds of game time
constexpr int kSide = 24;             // the columns checked at each side, pixels

std::vector<int> story_levels() {
    std::vector<int> out;
    static const std::regex name(R"(Level(\d+)\.json)");
    for (auto& f : fs::directory_iterator(fs::path(FORESIGHT_SOURCE_DIR) / "assets/scenes")) {
        std::smatch m;
        std::string file = f.path().filename().string();
        if (std::regex_match(file, m, name)) out.push_back(std::stoi(m[1]));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Pixels of the sentinel colour in the side columns of a frame that belong to a band at
// least two pixels wide: a lone column at the very edge is the rasteriser rounding a moving
// camera's view, not a backdrop that ends short.
int sentinel_at_sides(const engine::FramePixels& f) {
    auto sentinel = [&](int x, int y) {
        const unsigned char* p = f.at(x, y);
        return p[0] > 240 && p[1] < 16 && p[2] > 240;
    };
    int n = 0;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            if (x >= kSide && x < f.width - kSide) continue;
            int inner = x < kSide ? x + 1 : x - 1;
            if (sentinel(x, y) && sentinel(inner, y)) ++n;
        }
    return n;
}

// The first column of a seam: a line one or two pixels wide down most of the frame that
// differs from the pixels on both its sides (what lies beneath showing through where two
// pieces of a backdrop fail to meet); -1 when there is none. No drawing has such a line:
// outlines are thicker, and no figure is as tall as the screen.
int seam_column(const engine::FramePixels& f) {
    auto differ = [&](int x0, int x1, int y) {
        const unsigned char *a = f.at(x0, y), *b = f.at(x1, y);
        return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 24;
    };
    for (int width = 1; width <= 2; ++width)
        for (int x = 1; x + width < f.width; ++x) {
            int rows = 0;
            for (int y = 0; y < f.height; ++y) {
                bool line = differ(x - 1, x, y) && differ(x + width - 1, x + width, y) && !differ(x, x + width - 1, y) &&
                            !differ(x - 1, x + width, y);
                rows += line;
            }
            if (rows * 10 >= f.height * 7) return x;
        }
    return -1;
}

class BackdropBands : public SdlVideoSuite<::testing::TestWithParam<int>> {
protected:
};

// One screen shape: a hidden window with the real renderer, and a game running at its size.
struct ShapeRun {
    explicit ShapeRun(const Shape& s) : shape(s) {
        window = SDL_CreateWindow("bands", 0, 0, shape.width, 720, SDL_WINDOW_HIDDEN);
        if (!window) return;
        renderer = engine::make_sdl_renderer(window);
        app::register_all_types();
        engine::Runtime::Options options;
        options.assets_root = fs::path(FORESIGHT_SOURCE_DIR) / "assets";
        options.in_memory_store = true;
        options.headless = true;
        options.platform.seeded = true;
        options.screen_size = {static_cast<float>(shape.width), 720};
        rt = std::make_unique<engine::Runtime>(options);
        renderer->use_assets(rt->assets());
    }
    ~ShapeRun() {
        rt.reset();
        renderer.reset();
        if (window) SDL_DestroyWindow(window);
    }

    // Runs one frame drawn with the sentinel as the clear colour and checks its sides; on a
    // band, saves the frame as `name`-shape.png and returns false.
    bool drawn_frame_fills(const std::string& name, const std::string& when) {
        if (engine::Camera* cam = rt->main_camera()) cam->background = kSentinel;
        rt->set_renderer(renderer.get());
        rt->frame(kFrame);
        rt->set_renderer(nullptr);
        engine::FramePixels frame = renderer->capture_pixels();
        EXPECT_EQ(frame.width, shape.width);
        int band = sentinel_at_sides(frame);
        EXPECT_EQ(band, 0) << name << " at " << shape.name << ", " << when << ": empty backdrop at the screen's sides";
        int seam = seam_column(frame);
        EXPECT_EQ(seam, -1) << name << " at " << shape.name << ", " << when << ": a seam down the backdrop at x = " << seam;
        if (band == 0 && seam < 0) return true;
        const fs::path dir = fs::temp_directory_path() / "foresight-bands";
        fs::create_directories(dir);
        fs::path png = dir / (name + "-" + shape.name + ".png");
        renderer->capture_png(png, {static_cast<float>(shape.width), 720});
        ADD_FAILURE() << "the frame: " << png.string();
        return false;
    }

    const Shape& shape;
    SDL_Window* window = nullptr;
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<engine::Runtime> rt;
};

TEST_P(BackdropBands, FillTheScreenAtEveryShapeAndShot) {
    if (!sdl_ok_) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
    const int level = GetParam();
    const std::string scene = "Level" + std::to_string(level);
    for (const Shape& shape : kShapes) {
        ShapeRun run(shape);
        ASSERT_NE(run.window, nullptr) << SDL_GetError();
        engine::Runtime& rt = *run.rt;
        bool panel_open = false, finished = false;
        rt.trace().add_sink([&](const nlohmann::json& e) {
            if (e["ev"] == "predict") panel_open = e["open"].get<bool>();
            if (e["ev"] == "result" || e["ev"] == "rate_prompt") finished = true;
        });
        rt.load_scene_now("Start");
        rt.frame(kFrame);
        rt.load_scene_now(scene);
        for (int i = 0; i < 60; ++i) rt.frame(kFrame);  // past the fade into the level
        double next_sample = rt.clock().game_time();
        int samples = 0;
        // The empty level has no story to finish: a while of it is enough.
        const int frames = level == 31 ? 60 * 20 : 60 * 120;
        for (int i = 0; i < frames && !finished; ++i) {
            if (panel_open) rt.input().queue_key(engine::Key::Choice1);
            if (panel_open || rt.clock().game_time() < next_sample) {
                rt.frame(kFrame);
                continue;
            }
            next_sample = rt.clock().game_time() + kSampleEvery;
            ++samples;
            if (!run.drawn_frame_fills(scene, std::to_string(rt.clock().game_time()) + " s of game time"))
                break;  // one picture of the fault is enough
        }
        EXPECT_GT(samples, 0) << scene << " at " << shape.name;
    }
}

// The start screen's own backdrop (the dusk sky and the hill on its canvas), every sixth of
// a second through the first-visit intro, whose curtain lifts off it, and a while after.
TEST_F(BackdropBands, StartScreenFillsTheScreenAtEveryShape) {
    if (!sdl_ok_) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
    for (const Shape& shape : kShapes) {
        ShapeRun run(shape);
        ASSERT_NE(run.window, nullptr) << SDL_GetError();
        run.rt->load_scene_now("Start");
        for (int i = 0; i < 60 * 4; ++i) {
            if (i % 10 != 0) {
                run.rt->frame(kFrame);
                continue;
            }
            if (!run.drawn_frame_fills("Start", "frame " + std::to_string(i))) break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllLevels, BackdropBands, ::testing::ValuesIn(story_levels()),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
