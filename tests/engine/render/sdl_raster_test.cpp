// Pictures made by the rasteriser threads: side by side they are the same pixels as one by
// one; a new size never waits and the newest size wins; pictures made ahead cost the first
// draw nothing; a file that cannot be drawn is said once.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/io/assets.h"
#include "engine/render/render.h"
#include "engine/render/sdl_draw_list.h"
#include "engine/render/sdl_draws.h"
#include "engine/render/sdl_raster_pool.h"
#include "engine/render/sdl_sprite_cache.h"
#include "engine/render/sdl_text_cache.h"
#include "engine/render/sdl_warm.h"
#include "engine/ui/ui.h"

namespace engine {
namespace {

class RasterTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir_ = std::filesystem::temp_directory_path() / ("foresight-raster-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::create_directories(dir_ / "sprites");
        target_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(target_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        // Round and see-through shapes, so sizes and edges show in the pixels.
        for (int i = 0; i < 7; ++i)
            svg("sprites/s" + std::to_string(i) + ".svg",
                "<circle cx=\"50\" cy=\"50\" r=\"" + std::to_string(20 + 5 * i) + "\" fill=\"#" + std::string(i % 2 ? "ff8800" : "2266cc") +
                    "\"/><rect x=\"10\" y=\"" + std::to_string(10 + i) + "\" width=\"30\" height=\"12\" fill=\"#00aa44\" opacity=\"0.5\"/>");
        assets_ = std::make_unique<Assets>(dir_);
    }
    void TearDown() override {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (target_) SDL_FreeSurface(target_);
        std::filesystem::remove_all(dir_);
    }
    void svg(const std::string& rel, const std::string& body) {
        std::ofstream(dir_ / rel) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)" << body
                                  << "</svg>";
    }
    std::unique_ptr<sdl::SpriteCache> cache(int threads) {
        auto c = std::make_unique<sdl::SpriteCache>(renderer_, threads);
        c->set_assets(assets_.get());
        return c;
    }
    // One frame as the renderer draws it: the draws gathered, what they asked for waited for
    // and the draws built again, then what the warm-up asks for after the frame.
    static void warm_frame(sdl::SpriteCache& c, sdl::DrawList& list, sdl::Draws& draws, sdl::WarmUp& warm, World& w, Vec2 screen) {
        list.build(w, screen);
        c.begin_frame();
        c.set_gather(true);
        draws.build(list, screen);
        c.set_gather(false);
        if (c.wanted()) {
            c.wait_wanted();
            draws.build(list, screen);
        }
        warm.after_frame(w, list, c, screen);
        c.end_frame();
    }
    // A picture's pixels, read back from its texture (a cut one clear beyond what it holds).
    static std::vector<Uint32> pixels(const sdl::SpritePicture* p) {
        std::vector<Uint32> out;
        if (!p || !p->texture) return out;
        void* data = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(p->texture, nullptr, &data, &pitch) != 0) return out;
        const SDL_Rect held = p->trimmed ? p->shown : SDL_Rect{0, 0, p->width, p->height};
        out.assign(static_cast<size_t>(p->width) * static_cast<size_t>(p->height), 0);
        for (int y = 0; y < held.h; ++y)
            std::memcpy(out.data() + static_cast<size_t>(y + held.y) * p->width + held.x, static_cast<const Uint8*>(data) + y * pitch,
                        static_cast<size_t>(held.w) * 4);
        SDL_UnlockTexture(p->texture);
        return out;
    }
    static Sprite sprite(int i, Vec2 size = {1, 1}) { return Sprite{"sprites/s" + std::to_string(i) + ".svg", size, {0.5f, 0.5f}}; }

    std::filesystem::path dir_;
    SDL_Surface* target_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Assets> assets_;
};

TEST_F(RasterTest, PicturesAskedForTogetherAreTheSameAsOneByOne) {
    auto alone = cache(0);
    auto together = cache(4);
    struct Ask {
        int sprite;
        float w, h;
        Vec2 size;
    };
    const std::vector<Ask> asks = {{0, 100, 100, {1, 1}}, {1, 37.4f, 37.6f, {1, 1}}, {2, 300, 150, {2, 1}},
                                   {3, 90, 210, {1, 2}},   {4, 513, 513, {1, 1}},    {5, 8, 8, {1, 1}},
                                   {6, 1700, 1700, {1, 1}}};  // the last in bands
    together->set_gather(true);
    for (const Ask& a : asks) EXPECT_EQ(together->get(sprite(a.sprite, a.size), a.w, a.h, nullptr), nullptr);
    EXPECT_TRUE(together->wanted());
    EXPECT_EQ(together->pending(), asks.size());
    together->wait_wanted();
    EXPECT_EQ(together->pending(), 0u);
    for (const Ask& a : asks) {
        SCOPED_TRACE(a.sprite);
        const sdl::SpritePicture* one = alone->get(sprite(a.sprite, a.size), a.w, a.h, nullptr);
        const sdl::SpritePicture* both = together->get(sprite(a.sprite, a.size), a.w, a.h, nullptr);
        ASSERT_NE(one, nullptr);
        ASSERT_NE(both, nullptr);
        EXPECT_EQ(one->width, both->width);
        EXPECT_EQ(one->height, both->height);
        EXPECT_EQ(one->opaque, both->opaque);
        EXPECT_EQ(pixels(one), pixels(both));
    }
    EXPECT_EQ(alone->rasterised_pixels(), together->rasterised_pixels());
}

TEST_F(RasterTest, ANewSizeIsDrawnStretchedAtOnceAndTheNewestSizeWins) {
    auto c = cache(2);
    c->set_background(true);
    ASSERT_TRUE(c->background());
    const Sprite dot = sprite(0);
    const sdl::SpritePicture* first = c->get(dot, 100, 100, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width, 100);
    c->end_frame();
    const size_t before = c->rasterised_pixels(), here = c->main_thread_pixels();
    // Held at a new size with the workers stopped: each frame draws the old picture, a step
    // is queued, and the exact size, once the size has held, takes its place in the queue.
    c->pause_workers(true);
    for (unsigned i = 0; i < sdl::SpriteCache::kSettleFrames; ++i) {
        c->begin_frame();
        EXPECT_EQ(c->get(dot, 200, 200, nullptr), first);
        c->end_frame();
    }
    EXPECT_EQ(c->pending(), 1u);
    c->pause_workers(false);
    c->finish(false);
    c->begin_frame();
    const sdl::SpritePicture* exact = c->get(dot, 200, 200, nullptr);
    ASSERT_NE(exact, nullptr);
    EXPECT_EQ(exact->width, 200);
    EXPECT_EQ(exact->height, 200);
    // Only the exact picture was made (and the small look at whether it is one colour).
    EXPECT_EQ(c->rasterised_pixels() - before, 200u * 200u + 64u * 64u);
    EXPECT_EQ(c->main_thread_pixels(), here);  // nothing waited for
    auto same = cache(0);
    EXPECT_EQ(pixels(exact), pixels(same->get(dot, 200, 200, nullptr)));
}

TEST_F(RasterTest, APictureMadeAheadCostsItsFirstDrawNothing) {
    auto c = cache(2);
    World w;
    GameObject& prop = w.create("Prop");
    c->warm(sprite(1), 120, 120, &prop);
    c->warm(sprite(2, {2, 1}), 240, 120, &prop);
    c->finish(false);
    const size_t made = c->rasterised_pixels();
    EXPECT_GT(made, 0u);
    EXPECT_EQ(c->main_thread_pixels(), 0u);
    c->begin_frame();
    c->set_gather(true);
    const sdl::SpritePicture* a = c->get(sprite(1), 120, 120, &prop);
    const sdl::SpritePicture* b = c->get(sprite(2, {2, 1}), 240, 120, &prop);
    EXPECT_FALSE(c->wanted());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    auto cold = cache(0);
    EXPECT_EQ(pixels(a), pixels(cold->get(sprite(1), 120, 120, nullptr)));
    EXPECT_EQ(pixels(b), pixels(cold->get(sprite(2, {2, 1}), 240, 120, nullptr)));
    EXPECT_EQ(c->main_thread_pixels(), 0u);
    EXPECT_EQ(c->rasterised_pixels(), made);
    // A picture made ahead at another size does not stand in while frames wait for theirs:
    // what is drawn never depends on how fast the workers were.
    c->warm(sprite(3), 50, 50, &prop);
    c->finish(false);
    const sdl::SpritePicture* other = c->get(sprite(3), 80, 80, &prop);
    EXPECT_EQ(other, nullptr);
    EXPECT_TRUE(c->wanted());
    c->wait_wanted();
    other = c->get(sprite(3), 80, 80, &prop);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(pixels(other), pixels(cold->get(sprite(3), 80, 80, nullptr)));
}

// With background sizes on, a sprite an eighth of the screen or larger first seen mid-story (a
// flash, a house shown again) is drawn from a picture half its size each way, made at once,
// until its exact picture lands; no step is made meanwhile. Smaller, off, or in a scene's
// first frame, the exact picture is waited for.
TEST_F(RasterTest, ALargeSpriteFirstSeenIsDrawnFromAHalfSizePictureUntilItsOwnLands) {
    struct Case {
        int side;  // drawn, on a screen of 100 × 100
        int first_width;  // of the picture drawn at first
        size_t asked;  // pictures on their way meanwhile
    };
    // The exact picture, and for one larger than the screen the small one it keeps; one
    // under an eighth of the screen is the exact picture at once.
    for (const Case& k : {Case{200, 100, 2}, Case{40, 20, 1}, Case{34, 34, 0}}) {
        SCOPED_TRACE(k.side);
        auto c = cache(2);
        c->set_screen(100, 100);
        c->set_background(true);
        const Sprite flash = sprite(0);
        ASSERT_NE(c->get(sprite(1), 50, 50, nullptr), nullptr);  // the scene's first frame, which waits for all
        c->end_frame();
        c->pause_workers(k.first_width != k.side);  // the half picture is made by the frame that waits for it
        for (int f = 0; f < 3; ++f) {
            SCOPED_TRACE(f);
            c->begin_frame();
            const sdl::SpritePicture* p = c->get(flash, static_cast<float>(k.side), static_cast<float>(k.side), nullptr);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->width, k.first_width);
            EXPECT_EQ(c->pending(), k.asked);  // no step meanwhile
            c->end_frame();
        }
        c->pause_workers(false);
        c->finish(false);
        c->begin_frame();
        const sdl::SpritePicture* exact = c->get(flash, static_cast<float>(k.side), static_cast<float>(k.side), nullptr);
        ASSERT_NE(exact, nullptr);
        EXPECT_EQ(exact->width, k.side);
        auto same = cache(0);
        EXPECT_EQ(pixels(exact), pixels(same->get(flash, static_cast<float>(k.side), static_cast<float>(k.side), nullptr)));
    }
}

TEST_F(RasterTest, AFileThatCannotBeDrawnIsSaidOnceNamingSpriteAndObject) {
    std::ofstream(dir_ / "sprites" / "broken.svg") << "this is not a picture";
    auto c = cache(2);
    World w;
    GameObject& prop = w.create("Prop");
    ::testing::internal::CaptureStderr();
    for (int frame = 0; frame < 3; ++frame) {
        c->begin_frame();
        c->set_gather(true);
        for (const char* path : {"sprites/missing.svg", "sprites/broken.svg"})
            EXPECT_EQ(c->get(Sprite{path, {1, 1}, {0.5f, 0.5f}}, 50, 50, &prop), nullptr);
        c->set_gather(false);
        c->wait_wanted();
        c->end_frame();
    }
    c->warm(Sprite{"sprites/broken.svg", {1, 1}, {0.5f, 0.5f}}, 60, 60, &prop);
    c->finish();
    const std::string err = ::testing::internal::GetCapturedStderr();
    for (const char* path : {"sprites/missing.svg", "sprites/broken.svg"}) {
        std::string line = std::string("cannot draw sprite '") + path + "' of 'Prop'";
        EXPECT_NE(err.find(line), std::string::npos) << err;
        EXPECT_EQ(err.find(line), err.rfind(line)) << err;
    }
}

// What a scene holds and does not draw yet (a hidden prop, a hidden panel's card) is made
// ahead at the size it is then drawn: showing it rasterises nothing on the main thread.
TEST_F(RasterTest, HiddenPropsAndCardsAreMadeAheadAtTheSizeTheyAreDrawn) {
    auto c = cache(2);
    sdl::TextCache texts(renderer_);
    sdl::DrawList list;
    sdl::Draws draws(*c, texts, nullptr);
    sdl::WarmUp warm;
    const Vec2 screen{640, 360};
    c->set_screen(640, 360);
    World w;
    auto& cam = w.create("Main Camera").add_component<Camera>();
    cam.orthographic_size = 3;
    GameObject& prop = w.create("Prop");
    prop.transform().set_local_scale({1.3f, 0.7f, 1});
    auto& s = prop.add_component<SpriteRenderer>();
    s.sprite_ref = std::make_shared<Sprite>(sprite(1, {2, 1}));
    s.tint = {1, 1, 1, 1};
    prop.set_active(false);
    GameObject& panel = w.create("Panel");
    auto& canvas = panel.add_component<Canvas>();
    canvas.reference_resolution = {1920, 1080};
    GameObject& card = panel.create_child("Card");
    card.transform().set_local_scale({0.9f, 0.9f, 1});
    auto& image = card.add_component<Image>();
    image.sprite_ref = std::make_shared<Sprite>(sprite(2, {1, 1.4f}));
    image.size = {300, 300};
    image.tint = {1, 1, 1, 1};
    panel.set_active(false);

    auto frame = [&] { warm_frame(*c, list, draws, warm, w, screen); };
    frame();
    c->finish(false);
    const size_t ahead = c->rasterised_pixels();
    EXPECT_GT(ahead, 0u);
    prop.set_active(true);
    panel.set_active(true);
    frame();
    EXPECT_EQ(draws.blits().size(), 2u);
    EXPECT_EQ(c->rasterised_pixels(), ahead);
    EXPECT_EQ(c->main_thread_pixels(), 0u);
}

// With background pictures and room for only some pictures made ahead, the props nearest the
// screen get it, whatever their order in the scene: the one a zoom out shows first is there
// when it shows.
TEST_F(RasterTest, PicturesMadeAheadGoFirstToThePropsNearestTheScreen) {
    auto c = cache(2);
    c->set_background(true);  // the game's window: off, they go in the scene's order
    sdl::TextCache texts(renderer_);
    sdl::DrawList list;
    sdl::Draws draws(*c, texts, nullptr);
    sdl::WarmUp warm;
    const Vec2 screen{64, 64};
    c->set_screen(64, 64);  // a budget of 64 kB: three of the props below made ahead, not four
    World w;
    auto& cam = w.create("Main Camera").add_component<Camera>();
    cam.orthographic_size = 3;  // 64 pixels for 6 units
    auto prop = [&](int i, float x) -> GameObject& {
        GameObject& o = w.create("Prop" + std::to_string(i));
        o.transform().set_local_position({x, 0, 0});
        auto& s = o.add_component<SpriteRenderer>();
        s.sprite_ref = std::make_shared<Sprite>(sprite(i, {6.5f, 6.5f}));  // 69 pixels across: 19 kB
        s.tint = {1, 1, 1, 1};
        return o;
    };
    for (int i = 0; i < 3; ++i) prop(i, 40.0f + 10.0f * static_cast<float>(i));  // far beyond the right edge
    GameObject& near = prop(3, 8.0f);  // just past it
    auto frame = [&] { warm_frame(*c, list, draws, warm, w, screen); };
    frame();
    c->finish(false);
    const size_t ahead = c->rasterised_pixels();
    EXPECT_GT(ahead, 0u);
    EXPECT_EQ(draws.blits().size(), 0u);
    cam.game_object().transform().set_local_position({near.transform().local_position().x, 0, 0});
    frame();
    EXPECT_EQ(draws.blits().size(), 1u);
    EXPECT_EQ(c->rasterised_pixels(), ahead);
}

// A veil of one colour zoomed past the screen is a fill: it is looked at small first (its
// shape, 5:3, lands on no whole pixel there) and never rasterised in parts.
TEST_F(RasterTest, AVeilZoomedPastTheScreenIsAFillNotAPart) {
    std::ofstream(dir_ / "sprites" / "veil.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="240" viewBox="0 0 400 240">)"
                                                 << R"(<rect width="400" height="240" fill="#3f2c20"/></svg>)";
    auto c = cache(2);
    c->set_screen(640, 360);
    const Sprite veil{"sprites/veil.svg", {5, 3}, {0.5f, 0.5f}};
    SDL_Rect part{};
    int whole_w = 0, whole_h = 0;
    c->set_gather(true);
    const sdl::SpritePicture* p = c->get_part(veil, 1500, 900, {400, 300, 640, 360}, part, whole_w, whole_h, nullptr);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->pending);
    EXPECT_TRUE(c->wanted());
    c->wait_wanted();
    EXPECT_EQ(c->get_part(veil, 1500, 900, {400, 300, 640, 360}, part, whole_w, whole_h, nullptr), nullptr);
    const sdl::SpritePicture* whole = c->get(veil, 1500, 900, nullptr);
    EXPECT_FALSE(c->wanted());
    ASSERT_NE(whole, nullptr);
    EXPECT_TRUE(whole->flat);
    EXPECT_EQ(whole->texture, nullptr);
    EXPECT_NEAR(whole->colour[0], 0x3f / 255.0f, 1e-6f);
    EXPECT_EQ(c->rasterised_pixels(), 64u * 39u);
}

// With background sizes on, a backdrop whose zoom holds past the screen is drawn from its
// picture so far, stretched over the whole drawn size, while the part that shows is made;
// the part then lands as a frame that waits makes it.
TEST_F(RasterTest, AZoomHeldPastTheScreenDoesNotWaitForItsPart) {
    svg("sprites/street.svg", R"(<rect width="100" height="100" fill="#87b8e0"/><circle cx="30" cy="40" r="20" fill="#f0d040"/>)"
                              R"(<path d="M0 70 C30 55 60 85 100 60 L100 100 L0 100 Z" fill="#3a8f4a" stroke="#20502a"/>)");
    const Sprite street{"sprites/street.svg", {1, 1}, {0.5f, 0.5f}};
    const SDL_Rect screen{500, 400, 480, 270};  // what shows of the street drawn 1200 pixels across
    SDL_Rect part{};
    int whole_w = 0, whole_h = 0;
    auto c = cache(2);
    c->set_screen(480, 270);
    c->set_background(true);
    ASSERT_TRUE(c->background());
    const sdl::SpritePicture* first = c->get(street, 300, 300, nullptr);
    ASSERT_NE(first, nullptr);
    c->end_frame();
    const size_t here = c->main_thread_pixels();
    c->pause_workers(true);
    for (unsigned f = 0; f < sdl::SpriteCache::kSettleFrames + 3; ++f) {
        SCOPED_TRACE(f);
        c->begin_frame();
        c->set_gather(true);
        const sdl::SpritePicture* p = c->get_part(street, 1200, 1200, screen, part, whole_w, whole_h, nullptr);
        if (!p) p = c->get(street, 1200, 1200, nullptr);
        EXPECT_FALSE(c->wanted());
        EXPECT_EQ(p, first);
        c->set_gather(false);
        c->end_frame();
    }
    EXPECT_EQ(part.w, 1200);  // the stand-in covers the whole drawn picture
    EXPECT_EQ(c->main_thread_pixels(), here);
    c->pause_workers(false);
    c->finish(false);
    c->begin_frame();
    const sdl::SpritePicture* made = c->get_part(street, 1200, 1200, screen, part, whole_w, whole_h, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(c->main_thread_pixels(), here);
    EXPECT_LT(made->width, 1200);
    EXPECT_TRUE(part.x <= screen.x && part.y <= screen.y && part.x + part.w >= screen.x + screen.w && part.y + part.h >= screen.y + screen.h);
    auto waits = cache(0);
    waits->set_screen(480, 270);
    SDL_Rect same_part{};
    const sdl::SpritePicture* waited = waits->get_part(street, 1200, 1200, screen, same_part, whole_w, whole_h, nullptr);
    ASSERT_NE(waited, nullptr);
    EXPECT_EQ(same_part.x, part.x);
    EXPECT_EQ(same_part.w, part.w);
    EXPECT_EQ(pixels(made), pixels(waited));
}

// With background sizes on, a backdrop drawn past the screen keeps a small whole picture of
// itself: once its part has replaced its whole picture, a zoom past three screens (no part
// there) is drawn from that small one, stretched, instead of waiting for a new whole.
TEST_F(RasterTest, ABackdropDrawnInPartsStillHasAWholePictureToStandInForANewSize) {
    svg("sprites/street.svg", R"(<rect width="100" height="100" fill="#87b8e0"/><circle cx="30" cy="40" r="20" fill="#f0d040"/>)");
    const Sprite street{"sprites/street.svg", {1, 1}, {0.5f, 0.5f}};
    const SDL_Rect screen{500, 400, 480, 270};
    SDL_Rect part{};
    int whole_w = 0, whole_h = 0;
    auto c = cache(2);
    c->set_screen(480, 270);
    c->set_background(true);
    ASSERT_NE(c->get(street, 1000, 1000, nullptr), nullptr);  // first seen: waited for
    c->end_frame();
    c->finish(false);
    // Held at a new size, drawn from its part once the part lands; the whole goes.
    const sdl::SpritePicture* p = nullptr;
    for (unsigned f = 0; f < sdl::SpriteCache::kSettleFrames + 3; ++f) {
        c->begin_frame();
        p = c->get_part(street, 1200, 1200, screen, part, whole_w, whole_h, nullptr);
        if (!p) p = c->get(street, 1200, 1200, nullptr);
        c->end_frame();
        c->finish(false);
    }
    c->begin_frame();
    p = c->get_part(street, 1200, 1200, screen, part, whole_w, whole_h, nullptr);
    ASSERT_NE(p, nullptr);
    EXPECT_LT(p->width, 1200);  // the part
    c->end_frame();
    // Zoomed on past three screens across: no part, no large whole; nothing is waited for.
    c->pause_workers(true);
    c->begin_frame();
    c->set_gather(true);
    EXPECT_EQ(c->get_part(street, 1600, 1600, screen, part, whole_w, whole_h, nullptr), nullptr);
    p = c->get(street, 1600, 1600, nullptr);
    EXPECT_FALSE(c->wanted());
    ASSERT_NE(p, nullptr);
    EXPECT_LE(p->width, 480);  // the small whole, stretched meanwhile
    c->set_gather(false);
    c->end_frame();
    c->pause_workers(false);
    c->finish(false);
}

// A mirrored copy beside a backdrop, wholly off the screen though within a turned sprite's
// reach, asks for no picture: in a close shot it would need the whole backdrop.
TEST_F(RasterTest, AnUnturnedSpriteWhollyOffTheScreenAsksForNoPicture) {
    auto c = cache(2);
    sdl::TextCache texts(renderer_);
    sdl::DrawList list;
    sdl::Draws draws(*c, texts, nullptr);
    const Vec2 screen{640, 360};
    c->set_screen(640, 360);
    World w;
    w.create("Main Camera").add_component<Camera>().orthographic_size = 3;  // 60 pixels a unit
    GameObject& edge = w.create("Edge");
    edge.transform().set_local_position({22, 0, 0});  // its left side 300 pixels past the right
    edge.transform().set_local_scale({-1, 1, 1});
    auto& s = edge.add_component<SpriteRenderer>();
    s.sprite_ref = std::make_shared<Sprite>(sprite(1, {20, 10}));
    list.build(w, screen);
    draws.build(list, screen);
    EXPECT_TRUE(draws.blits().empty());
    EXPECT_EQ(c->pending(), 0u);
    EXPECT_EQ(c->rasterised_pixels(), 0u);
}

// A large picture made in bands is the SVG reader's whole picture but for the odd edge pixel
// where a band's own rounding falls otherwise.
TEST_F(RasterTest, APictureMadeInBandsIsTheWholePicture) {
    svg("sprites/hills.svg", R"(<rect width="100" height="100" fill="#8fd0ff"/>)"
                             R"(<path d="M0 56 C25 47 52 52 76 54 S100 48 100 49 L100 100 L0 100 Z" fill="#3a8f4a" stroke="#20502a"/>)"
                             R"(<circle cx="30" cy="30" r="12.3" fill="#f0d040" opacity="0.8"/>)");
    auto c = cache(3);
    const sdl::SpritePicture* p = c->get(Sprite{"sprites/hills.svg", {1, 1}, {0.5f, 0.5f}}, 1900, 1900, nullptr);
    ASSERT_NE(p, nullptr);
    std::ifstream in(dir_ / "sprites" / "hills.svg");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    SDL_Surface* whole = IMG_LoadSizedSVG_RW(rw, 0, 1900);
    SDL_RWclose(rw);
    ASSERT_NE(whole, nullptr);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(whole, SDL_PIXELFORMAT_ARGB8888, 0);
    ASSERT_EQ(p->width, argb->w);
    ASSERT_EQ(p->height, argb->h);
    std::vector<Uint32> made = pixels(p);
    size_t differ = 0;
    int worst = 0;
    for (int y = 0; y < argb->h; ++y)
        for (int x = 0; x < argb->w; ++x) {
            Uint32 a = made[static_cast<size_t>(y) * argb->w + x];
            Uint32 b = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch)[x];
            if (p->opaque) b |= 0xFF000000u, a |= 0xFF000000u;
            int most = 0;
            for (int shift : {0, 8, 16, 24}) most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
            differ += most > 0;
            worst = std::max(worst, most);
        }
    EXPECT_LE(worst, 8);
    EXPECT_LT(differ, made.size() / 1000);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(whole);
}

// The pool's whole picture from bands is each band's own picture stacked row for row, and what
// a band lacks (one narrower than the whole) is clear, as in a cleared picture filled in.
TEST(RasterPoolBands, AWholeFromBandsIsItsBandsStacked) {
    auto band_svg = [](int w, int h, const char* body) {
        return std::make_shared<const std::string>("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
                                                   std::to_string(h) + "\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) + "\">" + body +
                                                   "</svg>");
    };
    sdl::RasterTask task;
    task.width = 240;
    task.bands = {{band_svg(240, 70, R"(<circle cx="60" cy="40" r="33" fill="#2266cc" opacity="0.7"/>)"), 70},
                  {band_svg(80, 80, R"(<rect x="5" y="5" width="70" height="70" fill="#ff8800"/>)"), 80},  // narrower
                  {band_svg(240, 50, R"(<rect width="240" height="50" fill="#00aa44"/>)"), 50}};
    const std::vector<sdl::RasterTask::Band> bands = task.bands;
    sdl::RasterPool pool(2);
    sdl::Raster whole = pool.wait(pool.submit(task, sdl::RasterPriority::Frame));
    ASSERT_TRUE(whole.error.empty()) << whole.error;
    ASSERT_NE(whole.surface, nullptr);
    ASSERT_EQ(whole.width, 240);
    ASSERT_EQ(whole.height, 200);
    int y = 0;
    for (const sdl::RasterTask::Band& b : bands) {
        sdl::RasterTask alone;
        alone.svg = b.svg;
        alone.width = 240;
        alone.height = b.height;
        sdl::Raster own = sdl::rasterise(alone);
        ASSERT_TRUE(own.surface || own.flat);  // one of one colour is a fill: it keeps no pixels
        for (int i = 0; i < b.height; ++i, ++y) {
            const Uint8* got = static_cast<const Uint8*>(whole.surface->pixels) + static_cast<size_t>(y) * whole.surface->pitch;
            std::vector<Uint8> want(240 * 4, 0);
            if (!own.surface)
                for (size_t x = 0; x < 240; ++x) std::memcpy(want.data() + x * 4, &own.first, 4);
            else if (i < own.surface->h)
                std::memcpy(want.data(), static_cast<const Uint8*>(own.surface->pixels) + static_cast<size_t>(i) * own.surface->pitch,
                            static_cast<size_t>(std::min(240, own.surface->w)) * 4);
            ASSERT_EQ(std::memcmp(got, want.data(), want.size()), 0) << "row " << y;
        }
    }
}

}  // namespace
}  // namespace engine
