// Pictures whose clear edges are cut off when they are made (SdlRendererOptions::trim_pictures)
// against the same scenes drawn from whole pictures: two renderers, frame by frame, pixel by
// pixel, plain, tinted, see-through, turned, mirrored and stretched draws, and pivots in the
// clear part of the picture (a cut moves the point a turn goes about). Tolerance: every
// channel within 1 of 255, as for the turns (a turn's 16.16 start rounds toward zero, so a
// cut may move it by 1/65536 of a pixel); the pixels are the same here. Also that a cut
// picture's texture is smaller and holds exactly the whole's pixels.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/world.h"
#include "engine/io/assets.h"
#include "engine/render/render.h"
#include "engine/render/renderer.h"
#include "engine/render/sdl_sprite_cache.h"
#include "support/frame_difference.h"
#include "support/sdl_video.h"

using namespace engine;

namespace {

constexpr int kW = 480, kH = 270;
constexpr int kTolerance = 0;

void write_svg(const std::filesystem::path& file, int w, int h, const std::string& body) {
    std::ofstream(file) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h << "\" viewBox=\"0 0 " << w
                        << " " << h << "\">" << body << "</svg>\n";
}

// A character's piece: a soft, see-through shape off-centre in a canvas mostly clear, as
// pieces drawn on the whole figure's canvas are.
void write_pictures(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir / "sprites");
    write_svg(dir / "sprites" / "arm.svg", 200, 240,
              R"(<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#e03020"/>)"
              R"(<stop offset="1" stop-color="#20a0e0" stop-opacity="0.4"/></linearGradient></defs>)"
              R"svg(<ellipse cx="132" cy="70" rx="26" ry="41" fill="url(#g)"/><rect x="120" y="96" width="13" height="31" fill="#ffee00"/>)svg");
    // Touching the canvas's left and bottom edges: cut on two sides only.
    write_svg(dir / "sprites" / "corner.svg", 120, 90,
              R"(<path d="M0 90 L0 40 Q30 30 55 90 Z" fill="#3366cc" fill-opacity="0.8"/><circle cx="12" cy="70" r="9" fill="#ffffff"/>)");
    // Over a million pixels: made in bands, put together only within its clear edges.
    write_svg(dir / "sprites" / "wide.svg", 1600, 800,
              R"(<ellipse cx="900" cy="420" rx="300" ry="200" fill="#aa3366" fill-opacity="0.7"/>)"
              R"(<rect x="700" y="300" width="60" height="260" fill="#223344"/>)");
    write_svg(dir / "sprites" / "sky.svg", 64, 36,
              R"(<rect width="64" height="36" fill="#808040"/><rect x="32" width="32" height="36" fill="#406080"/>)");
}

class TrimTest : public SdlVideoSuite<> {
protected:
    void SetUp() override {
        if (!sdl_ok_) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
        for (int i = 0; i < 2; ++i) {
            windows_[i] = SDL_CreateWindow("trim", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
            if (!windows_[i]) GTEST_SKIP() << "no SDL window: " << SDL_GetError();
        }
        cut_ = make_sdl_renderer(windows_[0]);
        whole_ = make_sdl_renderer(windows_[1], {.trim_pictures = false});
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir_ = std::filesystem::temp_directory_path() / ("foresight-trim-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(dir_);
        write_pictures(dir_);
        assets_ = std::make_unique<Assets>(dir_);
        cut_->use_assets(*assets_);
        whole_->use_assets(*assets_);
    }

    void TearDown() override {
        cut_.reset();
        whole_.reset();
        for (SDL_Window* w : windows_)
            if (w) SDL_DestroyWindow(w);
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }

    SpriteRenderer& sprite(World& w, const std::string& file, Vec2 size, Vec2 pivot, Vec2 at, int order) {
        auto& o = w.create(file);
        o.transform().set_local_position({at.x, at.y, 0});
        auto& s = o.add_component<SpriteRenderer>();
        s.sprite_ref = std::make_shared<Sprite>(Sprite{"sprites/" + file, size, pivot});
        s.order_in_layer = order;
        return s;
    }

    // Draws `w` with both renderers: empty when the frames agree, else how far apart they are.
    std::string compare(World& w) {
        cut_->render(w, {kW, kH});
        whole_->render(w, {kW, kH});
        return test_support::frame_difference(cut_->capture_pixels(), whole_->capture_pixels(), kW, kH, kTolerance);
    }

    SDL_Window* windows_[2] = {};
    std::unique_ptr<Renderer> cut_, whole_;
    std::filesystem::path dir_;
    std::unique_ptr<Assets> assets_;
};

// Each case a scene drawn for a few frames while `change` moves things. The arm's pivot is a
// shoulder in its clear part; the corner's is its canvas's bottom-left corner, where nothing is
// cut. At 27 pixels a unit the arm's picture is a pixel taller than it is drawn, so it is
// drawn stretched, as breathing or shrinking sprites are; the corner is drawn at its own size
// but where it breathes or shrinks.
TEST_F(TrimTest, CutPicturesLandAsWholeOnes) {
    struct Case {
        const char* what;
        std::function<void(World&, int frame)> change;
    };
    auto arm = [](World& w) -> SpriteRenderer& { return *w.find("arm.svg")->get_component<SpriteRenderer>(); };
    auto corner = [](World& w) -> SpriteRenderer& { return *w.find("corner.svg")->get_component<SpriteRenderer>(); };
    std::vector<Case> cases = {
        {"at rest, moving by fractions of a pixel",
         [&](World& w, int f) {
             arm(w).transform().set_local_position({-1.3f + 0.013f * f, 0.2f - 0.021f * f, 0});
             corner(w).transform().set_local_position({1.1f - 0.017f * f, -0.7f, 0});
         }},
        {"tinted and semi-transparent",
         [&](World& w, int f) {
             arm(w).tint = {1, 0.6f, 0.3f, 0.45f + 0.1f * static_cast<float>(f % 4)};
             corner(w).tint = {0.4f, 1, 0.7f, f % 2 ? 1.0f : 0.6f};
         }},
        {"turned at rest and turning",
         [&](World& w, int f) {
             arm(w).transform().set_euler_angles({0, 0, 17.3f + 3.1f * f});
             corner(w).transform().set_euler_angles({0, 0, -41});
         }},
        {"quarter turns",
         [&](World& w, int f) {
             arm(w).transform().set_euler_angles({0, 0, 90.0f * f});
             corner(w).transform().set_euler_angles({0, 0, -90.0f * f});
         }},
        {"mirrored, moving",
         [&](World& w, int f) {
             arm(w).transform().set_local_scale({-1, 1, 1});
             arm(w).transform().set_local_position({-1.3f + 0.37f * f, 0.2f, 0});
             corner(w).flip_x = true;
             corner(w).transform().set_local_scale({1, -1, 1});
         }},
        {"mirrored and turned, tinted",
         [&](World& w, int f) {
             arm(w).transform().set_local_scale({-1, -1, 1});
             arm(w).transform().set_euler_angles({0, 0, 12.5f * f});
             arm(w).tint = {0.8f, 0.9f, 1, 0.7f};
             corner(w).flip_x = true;
             corner(w).transform().set_euler_angles({0, 0, 200 + 7.0f * f});
         }},
        {"half off the screen, turned",
         [&](World& w, int f) {
             arm(w).transform().set_local_position({-7.1f, 2.1f, 0});
             arm(w).transform().set_euler_angles({0, 0, 33 + 1.0f * f});
             corner(w).transform().set_local_position({-5.5f - 0.05f * f, -1.1f, 0});  // the whole starts past the left edge, its part on screen
             corner(w).transform().set_euler_angles({0, 0, 14.5f + 2.0f * f});
             corner(w).flip_x = true;  // its cut edge now on the left
         }},
        {"breathing: drawn stretched a little from the picture it has",
         [&](World& w, int f) {
             const float k = 1.0f + 0.012f * static_cast<float>(f % 3);
             arm(w).transform().set_local_scale({k, 2.0f - k, 1});
             corner(w).transform().set_local_scale({2.0f - k, k, 1});
         }},
        {"breathing, mirrored and turned",
         [&](World& w, int f) {
             const float k = 1.0f + 0.015f * static_cast<float>(f % 3);
             arm(w).transform().set_local_scale({-k, 1, 1});
             arm(w).transform().set_euler_angles({0, 0, 21});
             corner(w).transform().set_local_scale({k, -k, 1});
             corner(w).transform().set_euler_angles({0, 0, 3.0f * f});
             corner(w).tint = {1, 0.8f, 0.8f, 0.75f};
         }},
        {"shrinking, half off the screen",
         [&](World& w, int f) {
             arm(w).transform().set_local_scale({1.0f - 0.06f * f, 1.0f - 0.06f * f, 1});
             arm(w).transform().set_local_position({-8.6f, 4.3f, 0});
             corner(w).transform().set_local_scale({-(1.0f - 0.05f * f), 1.0f - 0.05f * f, 1});
             corner(w).transform().set_local_position({8.2f, -4.3f, 0});
         }},
        {"drawn in another shape than its file, and growing",
         [&](World& w, int f) {
             arm(w).transform().set_local_scale({1.3f, 0.8f, 1});
             arm(w).transform().set_euler_angles({0, 0, 27});
             corner(w).transform().set_local_scale({1.0f + 0.11f * f, 1.0f + 0.11f * f, 1});
         }},
    };
    for (const Case& c : cases) {
        World w;
        auto& cam = w.create("Main Camera").add_component<Camera>();
        cam.background = {0.1f, 0.5f, 0.2f, 1};
        sprite(w, "sky.svg", {16, 9}, {0.5f, 0.5f}, {0, 0}, 0);
        sprite(w, "arm.svg", {2.5f, 3.0f}, {0.62f, 0.55f}, {-1.3f, 0.2f}, 2);
        sprite(w, "corner.svg", {120.0f / 27, 90.0f / 27}, {0, 0}, {1.1f, -0.7f}, 1);  // at its own size
        for (int f = 0; f < 10; ++f) {
            c.change(w, f);
            std::string differ = compare(w);
            ASSERT_TRUE(differ.empty()) << c.what << ", frame " << f << ": " << differ;
        }
    }
}

// The cut picture holds the whole's pixels where it lies, the whole is clear everywhere else,
// and a clear pixel is kept beyond each cut edge; a picture with nothing clear at an edge is
// not cut there.
TEST(TrimPictures, ACutPictureHoldsTheWholesPixelsInLess) {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const auto dir = std::filesystem::temp_directory_path() / ("foresight-trim-" + std::to_string(::getpid()) + "-" + name);
    write_pictures(dir);
    Assets assets(dir);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    auto read = [](const sdl::SpritePicture* p) {
        std::vector<Uint32> out;
        void* data = nullptr;
        int pitch = 0;
        if (!p || !p->texture || SDL_LockTexture(p->texture, nullptr, &data, &pitch) != 0) return out;
        const SDL_Rect held = p->trimmed ? p->shown : SDL_Rect{0, 0, p->width, p->height};
        out.assign(static_cast<size_t>(held.w) * static_cast<size_t>(held.h), 0);
        for (int y = 0; y < held.h; ++y)
            std::memcpy(out.data() + static_cast<size_t>(y) * held.w, static_cast<const Uint8*>(data) + y * pitch, static_cast<size_t>(held.w) * 4);
        SDL_UnlockTexture(p->texture);
        return out;
    };
    struct Case {
        const char* file;
        int w, h;
        int left, top, right, bottom;  // the clear columns and rows at each edge of the whole picture, at least
    };
    for (const Case& c : {Case{"arm", 200, 240, 100, 25, 40, 110}, Case{"corner", 120, 90, 0, 25, 60, 0},
                          Case{"wide", 1600, 800, 590, 210, 390, 170}}) {
        SCOPED_TRACE(c.file);
        const Sprite sprite{std::string("sprites/") + c.file + ".svg", {1, 1}, {0.5f, 0.5f}};
        sdl::SpriteCache cut(renderer, 0), whole(renderer, 0);
        whole.set_trim(false);
        cut.set_assets(&assets);
        whole.set_assets(&assets);
        const sdl::SpritePicture* a = cut.get(sprite, static_cast<float>(c.w), static_cast<float>(c.h), nullptr);
        const sdl::SpritePicture* b = whole.get(sprite, static_cast<float>(c.w), static_cast<float>(c.h), nullptr);
        ASSERT_TRUE(a && b && a->texture && b->texture);
        ASSERT_TRUE(a->trimmed);
        EXPECT_FALSE(b->trimmed);
        EXPECT_EQ(a->width, c.w);
        EXPECT_EQ(a->height, c.h);
        const SDL_Rect s = a->shown;
        EXPECT_GE(s.x, c.left > 0 ? c.left - 1 : 0);
        EXPECT_GE(s.y, c.top - 1);
        EXPECT_LE(s.x + s.w, c.w - (c.right > 0 ? c.right - 1 : 0));
        EXPECT_LE(s.y + s.h, c.h - (c.bottom > 0 ? c.bottom - 1 : 0));
        int tw = 0, th = 0;
        SDL_QueryTexture(a->texture, nullptr, nullptr, &tw, &th);
        EXPECT_EQ(tw, s.w);
        EXPECT_EQ(th, s.h);
        const std::vector<Uint32> part = read(a), all = read(b);
        ASSERT_EQ(all.size(), static_cast<size_t>(c.w) * static_cast<size_t>(c.h));
        bool margin_clear[4] = {true, true, true, true};  // left, top, right, bottom
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const Uint32 want = all[static_cast<size_t>(y) * c.w + x];
                const bool inside = x >= s.x && x < s.x + s.w && y >= s.y && y < s.y + s.h;
                const Uint32 got = inside ? part[static_cast<size_t>(y - s.y) * s.w + (x - s.x)] : 0;
                ASSERT_EQ(got, want) << "at " << x << ", " << y;
                if (inside && x == s.x && want) margin_clear[0] = false;
                if (inside && y == s.y && want) margin_clear[1] = false;
                if (inside && x == s.x + s.w - 1 && want) margin_clear[2] = false;
                if (inside && y == s.y + s.h - 1 && want) margin_clear[3] = false;
            }
        EXPECT_EQ(margin_clear[0], s.x > 0);
        EXPECT_EQ(margin_clear[1], s.y > 0);
        EXPECT_EQ(margin_clear[2], s.x + s.w < c.w);
        EXPECT_EQ(margin_clear[3], s.y + s.h < c.h);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    std::filesystem::remove_all(dir);
}

}  // namespace
