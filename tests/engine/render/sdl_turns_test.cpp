// Turned and mirrored pictures drawn by the software renderer's own turning (sdl_turns.h)
// against SDL's turning copy, the way they were drawn before, and a backdrop zoomed past the
// screen drawn from the part that shows against the whole picture: the same scenes through
// two renderers, frame by frame, compared pixel by pixel. Speed must never change what a player
// sees. Tolerance: every channel within 1 of 255. The turning is SDL's own arithmetic and a
// part is cut from the same raster, so the pixels are the same here; the margin is for another
// SDL version's rounding.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>

#include "engine/core/world.h"
#include "engine/io/assets.h"
#include "engine/render/render.h"
#include "engine/render/renderer.h"
#include "engine/render/sdl_turns.h"
#include "support/frame_difference.h"
#include "support/sdl_video.h"

using namespace engine;

namespace {

constexpr int kW = 480, kH = 270;
constexpr int kTolerance = 1;

class TurnsTest : public SdlVideoSuite<> {
protected:
    void SetUp() override {
        if (!sdl_ok_) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
        for (int i = 0; i < 2; ++i) {
            windows_[i] = SDL_CreateWindow("turns", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
            if (!windows_[i]) GTEST_SKIP() << "no SDL window: " << SDL_GetError();
        }
        own_ = make_sdl_renderer(windows_[0]);
        sdl_ = make_sdl_renderer(windows_[1], {.own_turns = false, .trim_pictures = false});  // as SDL draws whole pictures
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir_ = std::filesystem::temp_directory_path() / ("foresight-turns-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "sprites");
        // See-through with soft edges and a gradient: every blend and interpolation shows.
        write_svg("sprites/leaf.svg", 93, 117,
                  R"(<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#e03020"/>)"
                  R"(<stop offset="1" stop-color="#20a0e0" stop-opacity="0.5"/></linearGradient></defs>)"
                  R"svg(<ellipse cx="46" cy="58" rx="44" ry="56" fill="url(#g)"/><rect x="10" y="10" width="20" height="30" fill="#ffee00"/>)svg");
        // Opaque (no see-through pixel), copied without blending when untinted.
        write_svg("sprites/board.svg", 80, 50,
                  R"(<rect width="80" height="50" fill="#336699"/><rect x="5" y="5" width="30" height="20" fill="#ff8800"/>)"
                  R"(<circle cx="60" cy="30" r="12" fill="#ffffff"/>)");
        write_svg("sprites/sky.svg", 64, 36,
                  R"(<rect width="64" height="36" fill="#808040"/><rect x="32" width="32" height="36" fill="#406080"/>)");
        assets_ = std::make_unique<Assets>(dir_);
        own_->use_assets(*assets_);
        sdl_->use_assets(*assets_);
    }

    void TearDown() override {
        own_.reset();
        sdl_.reset();
        for (SDL_Window* w : windows_)
            if (w) SDL_DestroyWindow(w);
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }

    void write_svg(const std::string& rel, int w, int h, const std::string& body) {
        std::ofstream(dir_ / rel) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
                                  << "\" viewBox=\"0 0 " << w << " " << h << "\">" << body << "</svg>\n";
    }

    SpriteRenderer& sprite(World& w, const std::string& file, Vec2 size, Vec2 at, int order) {
        auto& o = w.create(file);
        o.transform().set_local_position({at.x, at.y, 0});
        auto& s = o.add_component<SpriteRenderer>();
        s.sprite_ref = std::make_shared<Sprite>(Sprite{"sprites/" + file, size, {0.5f, 0.5f}});
        s.order_in_layer = order;
        return s;
    }

    // Draws `w` with both renderers and says how far apart the frames are: the largest
    // difference of a channel, and where.
    std::string compare(World& w) {
        own_->render(w, {kW, kH});
        sdl_->render(w, {kW, kH});
        return test_support::frame_difference(own_->capture_pixels(), sdl_->capture_pixels(), kW, kH, kTolerance);
    }

    SDL_Window* windows_[2] = {};
    std::unique_ptr<Renderer> own_, sdl_;
    std::filesystem::path dir_;
    std::unique_ptr<Assets> assets_;
};

// Each case a scene of several pictures, drawn for a few frames while `change` moves things:
// turning, mirroring, tints, fades, quarter turns, pictures half off the screen.
TEST_F(TurnsTest, TurnedAndMirroredPicturesLandAsSdlDrawsThem) {
    struct Case {
        const char* what;
        std::function<void(World&, int frame)> change;
    };
    std::vector<Case> cases = {
        {"turned at rest, at odd angles",
         [](World& w, int) {
             w.find("leaf.svg")->transform().set_euler_angles({0, 0, 30});
             w.find("board.svg")->transform().set_euler_angles({0, 0, -17.3f});
         }},
        {"turning a little every frame",
         [](World& w, int f) {
             w.find("leaf.svg")->transform().set_euler_angles({0, 0, 5.0f + 2.7f * f});
             w.find("board.svg")->transform().set_euler_angles({0, 0, -1.0f * f});
         }},
        {"quarter turns",
         [](World& w, int f) {
             w.find("leaf.svg")->transform().set_euler_angles({0, 0, 90.0f * f});
             w.find("board.svg")->transform().set_euler_angles({0, 0, -90.0f * f});
         }},
        {"mirrored only, moving",
         [](World& w, int f) {
             auto& leaf = w.find("leaf.svg")->transform();
             leaf.set_euler_angles({0, 0, 0});
             leaf.set_local_scale({-1, 1, 1});
             leaf.set_local_position({-1.3f + 0.37f * f, 0.2f, 0});
             w.find("board.svg")->get_component<SpriteRenderer>()->flip_x = true;
             w.find("board.svg")->transform().set_euler_angles({0, 0, 0});
         }},
        {"mirrored both ways and turned",
         [](World& w, int f) {
             auto& leaf = w.find("leaf.svg")->transform();
             leaf.set_local_scale({-1, -1, 1});
             leaf.set_euler_angles({0, 0, 12.5f * f});
             w.find("board.svg")->transform().set_local_scale({1, -1, 1});
             w.find("board.svg")->transform().set_euler_angles({0, 0, 200});
         }},
        {"tinted and semi-transparent",
         [](World& w, int f) {
             auto* leaf = w.find("leaf.svg")->get_component<SpriteRenderer>();
             leaf->tint = {1, 0.6f, 0.3f, 0.5f + 0.1f * static_cast<float>(f % 4)};
             leaf->transform().set_euler_angles({0, 0, 41});
             auto* board = w.find("board.svg")->get_component<SpriteRenderer>();
             board->tint = {0.4f, 1, 0.7f, f % 2 ? 1.0f : 0.6f};
             board->transform().set_euler_angles({0, 0, -63});
         }},
        {"drawn in another shape than its file, and zooming",
         [](World& w, int f) {
             auto& leaf = w.find("leaf.svg")->transform();
             leaf.set_local_scale({1.3f, 0.8f, 1});
             leaf.set_euler_angles({0, 0, 27});
             auto& board = w.find("board.svg")->transform();
             board.set_local_scale({1.0f + 0.11f * f, -1.0f - 0.11f * f, 1});
             board.set_euler_angles({0, 0, 14});
         }},
        {"half off the screen",
         [](World& w, int f) {
             w.find("leaf.svg")->transform().set_local_position({-6.4f, 2.1f, 0});
             w.find("board.svg")->transform().set_local_position({6.0f + 0.05f * f, -2.6f, 0});
             w.find("board.svg")->transform().set_euler_angles({0, 0, 33});
         }},
    };
    for (const Case& c : cases) {
        World w;
        auto& cam = w.create("Main Camera").add_component<Camera>();
        cam.background = {0.1f, 0.5f, 0.2f, 1};
        sprite(w, "sky.svg", {16, 9}, {0, 0}, 0);
        sprite(w, "leaf.svg", {2.6f, 3.27f}, {-1.3f, 0.2f}, 2);
        sprite(w, "board.svg", {2.2f, 1.375f}, {1.5f, -0.4f}, 1);
        for (int f = 0; f < 6; ++f) {
            c.change(w, f);
            std::string differ = compare(w);
            ASSERT_TRUE(differ.empty()) << c.what << ", frame " << f << ": " << differ;
        }
    }
}

// A crowd swaying every frame: many pictures turned anew at once are made side by side on
// worker threads (stretched first or not, mirrored, tinted, one large enough to be split in
// bands, two at rest among them, one picture drawn twice the same way) and land as SDL
// draws each in turn.
TEST_F(TurnsTest, ACrowdTurnedAnewEveryFrameLandsAsSdlDrawsIt) {
    World w;
    auto& cam = w.create("Main Camera").add_component<Camera>();
    cam.background = {0.1f, 0.5f, 0.2f, 1};
    sprite(w, "sky.svg", {16, 9}, {0, 0}, 0);
    std::vector<SpriteRenderer*> crowd;
    for (int i = 0; i < 14; ++i) {
        const char* file = i % 3 == 2 ? "board.svg" : "leaf.svg";
        SpriteRenderer& s = sprite(w, file, {2.6f, 3.27f}, {-7.0f + 1.05f * static_cast<float>(i), i % 2 ? 1.5f : -1.5f}, 1 + i);
        s.flip_x = i % 4 == 1;
        if (i % 5 == 3) s.tint = {1, 0.7f, 0.4f, 0.8f};
        crowd.push_back(&s);
    }
    write_svg("sprites/banner.svg", 93, 117, R"(<ellipse cx="46" cy="58" rx="44" ry="56" fill="#c04080" fill-opacity="0.7"/>)");
    SpriteRenderer& big = sprite(w, "banner.svg", {9.3f, 11.7f}, {0.5f, 0}, 30);
    SpriteRenderer& twin = sprite(w, "board.svg", {2.6f, 3.27f}, {3, 3}, 31);
    for (int f = 0; f < 8; ++f) {
        for (size_t i = 0; i < crowd.size(); ++i) {
            Transform& t = crowd[i]->transform();
            const float fi = static_cast<float>(i), ff = static_cast<float>(f);
            if (i == 4 || i == 9) {
                t.set_euler_angles({0, 0, 15});  // at rest
                continue;
            }
            t.set_euler_angles({0, 0, 7.0f * std::sin(0.9f * ff + fi) + fi});
            // Most breathe (drawn at another size than their picture: stretched first).
            if (i % 3 != 0) t.set_local_scale({1.0f + 0.03f * static_cast<float>((f + i) % 4), 1.0f - 0.02f * static_cast<float>(f % 3), 1});
        }
        big.transform().set_euler_angles({0, 0, -4.0f + 1.3f * static_cast<float>(f)});
        // Drawn exactly as crowd member 2 is (same picture, size and angle): one turned picture serves both.
        twin.transform().set_euler_angles(crowd[2]->transform().euler_angles());
        twin.transform().set_local_scale(crowd[2]->transform().local_scale());
        std::string differ = compare(w);
        ASSERT_TRUE(differ.empty()) << "frame " << f << ": " << differ;
    }
}

// The same picture drawn at rest and turning in one frame keeps its resting picture: the
// turning one remakes its own, and both still land as SDL draws them.
TEST_F(TurnsTest, APictureAtRestBesideTheSamePictureTurning) {
    World w;
    w.create("Main Camera").add_component<Camera>();
    SpriteRenderer& resting = sprite(w, "leaf.svg", {2.6f, 3.27f}, {-2, 0}, 0);
    SpriteRenderer& turning = sprite(w, "leaf.svg", {2.6f, 3.27f}, {2, 0}, 1);
    resting.transform().set_euler_angles({0, 0, 20});
    for (int f = 0; f < 8; ++f) {
        turning.transform().set_euler_angles({0, 0, -3.0f * f - 1});
        std::string differ = compare(w);
        ASSERT_TRUE(differ.empty()) << "frame " << f << ": " << differ;
    }
}

// A backdrop zoomed to several screens is rasterised only where it shows (with a margin),
// and lands as the whole picture would, while the camera holds and while it pans.
TEST_F(TurnsTest, AZoomedBackdropDrawnFromItsPartLandsAsTheWholeDoes) {
    write_svg("sprites/street.svg", 400, 225,
              R"(<rect width="400" height="225" fill="#87b8e0"/><circle cx="120" cy="80" r="45" fill="#f0d040"/>)"
              R"(<path d="M0 160 C80 120 160 200 240 150 S360 130 400 170 L400 225 L0 225 Z" fill="#3a8f4a" stroke="#20502a" stroke-width="3"/>)"
              R"(<rect x="250" y="60" width="60" height="90" rx="6" fill="#b05030" fill-opacity="0.8"/>)");
    auto whole_window = SDL_CreateWindow("whole", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
    ASSERT_NE(whole_window, nullptr);
    {
        sdl_.reset();  // the window gets a renderer that draws zoomed pictures whole
        sdl_ = make_sdl_renderer(whole_window, {.zoomed_parts = false});
        sdl_->use_assets(*assets_);
        World w;
        auto& cam = w.create("Main Camera").add_component<Camera>();
        cam.orthographic_size = 5;
        sprite(w, "street.svg", {16, 9}, {0, 0}, 0);
        sprite(w, "leaf.svg", {2.6f, 3.27f}, {0.5f, 0.2f}, 1);
        // 16 × 9 units seen 4.32 units high: the street is 1000 × 562 pixels, 4.3 screens, and
        // the picture the SVG reader makes for it is of that size (not a pixel more, which
        // would be stretched, and is then drawn whole).
        cam.orthographic_size = 2.16f;
        for (int f = 0; f < 30; ++f) {
            // Held, then panned from one end to the other, past what the first part holds.
            if (f >= 12) cam.transform().set_local_position({-4.5f + 0.5f * static_cast<float>(f - 12), 0.8f, -10});
            std::string differ = compare(w);
            ASSERT_TRUE(differ.empty()) << "frame " << f << ": " << differ;
        }
    }
    own_.reset();
    sdl_.reset();
    SDL_DestroyWindow(whole_window);
}

// A scene replaced by another: the pictures only the old one drew are released before the new
// one's first frame, the turned ones and the backdrop with them, and the new scene (a picture
// of the same shape turned the same way, a backdrop kept from before) lands as SDL draws it.
TEST_F(TurnsTest, ANewSceneLandsAsSdlDrawsItOnceTheOldOnesPicturesAreGone) {
    auto scene = [&](World& w, const char* turned, float degrees) {
        auto& cam = w.create("Main Camera").add_component<Camera>();
        cam.background = {0.1f, 0.5f, 0.2f, 1};
        sprite(w, "sky.svg", {16, 9}, {0, 0}, 0);
        sprite(w, turned, {2.2f, 1.375f}, {-1.3f, 0.2f}, 1).transform().set_euler_angles({0, 0, degrees});
    };
    write_svg("sprites/sign.svg", 80, 50, R"(<rect width="80" height="50" fill="#c04060"/><circle cx="20" cy="25" r="15" fill="#ffff00"/>)");
    World old_scene, new_scene;
    scene(old_scene, "board.svg", 30);
    scene(new_scene, "sign.svg", 30);
    for (int f = 0; f < 5; ++f) ASSERT_TRUE(compare(old_scene).empty()) << "old scene, frame " << f;
    own_->scene_replaced();
    sdl_->scene_replaced();
    for (int f = 0; f < 5; ++f) {
        std::string differ = compare(new_scene);
        ASSERT_TRUE(differ.empty()) << "new scene, frame " << f << ": " << differ;
    }
}

// A turned or mirrored picture larger than the screen (a backdrop in a close shot) is turned
// only where it shows, with a margin: the same pixels as SDL's whole turned copy, held, panned
// past the margin, turning, and zooming.
TEST_F(TurnsTest, ATurnedPictureLargerThanTheScreenLandsAsSdlDrawsIt) {
    World w;
    auto& cam = w.create("Main Camera").add_component<Camera>();
    cam.background = {0.1f, 0.5f, 0.2f, 1};
    SpriteRenderer& back = sprite(w, "leaf.svg", {40, 50}, {0, 0}, 0);
    sprite(w, "board.svg", {2.2f, 1.375f}, {1.5f, -0.4f}, 1);
    back.flip_x = true;
    for (int f = 0; f < 24; ++f) {
        // Held, then panned, then turning, then growing.
        if (f >= 6) cam.transform().set_local_position({-6.0f + 1.1f * static_cast<float>(f - 6), 3.0f - 0.4f * static_cast<float>(f - 6), -10});
        back.transform().set_euler_angles({0, 0, f >= 12 ? 8.0f + 1.5f * static_cast<float>(f - 12) : 8.0f});
        if (f >= 18) back.transform().set_local_scale({1.0f + 0.05f * static_cast<float>(f - 18), 1.0f + 0.05f * static_cast<float>(f - 18), 1});
        std::string differ = compare(w);
        ASSERT_TRUE(differ.empty()) << "frame " << f << ": " << differ;
    }
}

// Pictures let go while a still, turned scene stays (a card popping up over a frozen story
// releases a size of itself every frame, then a text goes): the turned pictures and the
// backdrop kept from before still land as every layer drawn afresh by SDL's turning copy.
TEST_F(TurnsTest, PicturesLetGoAboveAStillTurnedSceneLeaveItAsDrawnAfresh) {
    auto fresh_window = SDL_CreateWindow("fresh", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
    ASSERT_NE(fresh_window, nullptr);
    {
        sdl_.reset();
        sdl_ = make_sdl_renderer(fresh_window, {.keep_backdrop = false, .own_turns = false, .trim_pictures = false});
        sdl_->use_assets(*assets_);
        World w;
        auto& cam = w.create("Main Camera").add_component<Camera>();
        cam.background = {0.1f, 0.5f, 0.2f, 1};
        sprite(w, "sky.svg", {16, 9}, {0, 0}, 0);
        sprite(w, "leaf.svg", {2.6f, 3.27f}, {-3, 0.2f}, 1).transform().set_euler_angles({0, 0, 23});
        SpriteRenderer& board = sprite(w, "board.svg", {2.2f, 1.375f}, {-0.5f, -1.4f}, 2);
        board.transform().set_euler_angles({0, 0, -11});
        board.flip_x = true;
        SpriteRenderer& card = sprite(w, "leaf.svg", {2.6f, 3.27f}, {3, 0}, 3);
        for (int f = 0; f < 30; ++f) {
            // Held, then popping up to its size and resting there, then moved to the bottom of
            // the order (every kept draw beneath it changes place), then gone.
            float grow = f < 4 ? 0.0f : std::min(1.0f, 0.1f + 0.13f * static_cast<float>(f - 4));
            card.transform().set_local_scale({grow, grow, 1});
            if (f == 20) card.order_in_layer = -1;
            if (f == 25) card.set_enabled(false);
            std::string differ = compare(w);
            ASSERT_TRUE(differ.empty()) << "frame " << f << ": " << differ;
        }
    }
    own_.reset();
    sdl_.reset();
    SDL_DestroyWindow(fresh_window);
}

}  // namespace
