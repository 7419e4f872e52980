// Stand-ins under a curtain: what counts as a curtain, and that a frame under one differs from
// the exact frame only by what the curtain lets through, while every frame once it thins is
// the exact frame, pixel for pixel.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/world.h"
#include "engine/io/assets.h"
#include "engine/render/render.h"
#include "engine/render/renderer.h"
#include "engine/render/sdl_draw_list.h"
#include "engine/render/sdl_sprite_cache.h"
#include "engine/render/sdl_stand_ins.h"
#include "engine/ui/ui.h"
#include "support/sdl_video.h"

using namespace engine;

namespace {

// The tests' canvas is 1920 by 1080 units, so one pixel here is three units in both directions.
// Sizes and offsets given in units can be divided by three to find what they cover on the screen.
constexpr int kW = 640, kH = 360;

// Images are drawn in the order they are created, so the last one made lies on top. Without a
// sprite the image is a plain tinted rectangle, the only kind the tests expect to count as a
// curtain. The returned reference lets a test change the tint between frames.
Image& image(GameObject& canvas, Vec2 at, Vec2 size, float alpha, SpriteRef sprite = nullptr) {
    auto& o = canvas.create_child("Image");
    o.transform().set_local_position({at.x, at.y, 0});
    auto& img = o.add_component<Image>();
    img.size = size;
    img.tint = {0.18f, 0.23f, 0.42f, alpha};
    img.sprite_ref = std::move(sprite);
    return img;
}

// Every call makes a new Sprite object naming the same file; a test that needs one identity over
// several requests has to keep the returned reference. The size of 4 by 3 matches the proportions
// of the 400 by 300 drawing.
SpriteRef stripes() { return std::make_shared<Sprite>(Sprite{"sprites/stripes.svg", {4, 3}, {0.5f, 0.5f}}); }

// Stripes two units wide: a picture a quarter the size blurs them.
void write_stripes(const std::filesystem::path& dir) {
    // The folder and file name must agree with the path in stripes(), which is looked up below the
    // directory given to Assets.
    std::filesystem::create_directories(dir / "sprites");
    std::ofstream svg(dir / "sprites" / "stripes.svg");
    svg << R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="300" viewBox="0 0 400 300"><rect width="400" height="300" fill="#ffffff"/>)";
    for (int x = 0; x < 400; x += 4) svg << "<rect x=\"" << x << "\" width=\"2\" height=\"300\" fill=\"#202020\"/>";
    svg << "</svg>";
}

// Gives the picture at its full width and height whether or not it was trimmed, so that a trimmed
// and an untrimmed one can be compared directly. The result is empty for a null picture, a missing
// texture or a failed lock.
std::vector<Uint32> pixels(const sdl::SpritePicture* p) {
    std::vector<Uint32> out;
    void* data = nullptr;
    int pitch = 0;
    if (!p || !p->texture || SDL_LockTexture(p->texture, nullptr, &data, &pitch) != 0) return out;
    // A cut picture: clear beyond what its texture holds.
    const SDL_Rect held = p->trimmed ? p->shown : SDL_Rect{0, 0, p->width, p->height};
    // The zero fill is the clear border of a trimmed picture; only the held rectangle is written
    // over it.
    out.assign(static_cast<size_t>(p->width) * static_cast<size_t>(p->height), 0);
    // Rows are copied one at a time because the texture's pitch may be wider than its pixels. With
    // held at {10, 20}, its first row lands at index 20 * width + 10.
    for (int y = 0; y < held.h; ++y)
        std::memcpy(out.data() + static_cast<size_t>(y + held.y) * p->width + held.x, static_cast<const Uint8*>(data) + y * pitch,
                    static_cast<size_t>(held.w) * 4);
    SDL_UnlockTexture(p->texture);
    return out;
}

}  // namespace

TEST(StandIns, ACurtainIsAPlainRectangleOverTheWholeScreenOnTop) {
    // The two flags for images on top put something above the curtain: one with alpha 0, which
    // must not matter, and one that shows, which must.
    struct Case {
        const char* what;
        float alpha;
        Vec2 at, size;
        bool sprite_on_it, clear_on_top, shown_on_top;
        bool covered;
    };
    // A canvas of 1920 × 1080 units on 640 × 360 pixels.
    const Case cases[] = {
        {"all but opaque", 0.97f, {0, 0}, {1920, 1080}, false, false, false, true},
        {"opaque, wider than the screen", 1, {0, 0}, {2640, 1080}, false, false, false, true},
        {"too thin", 0.9f, {0, 0}, {1920, 1080}, false, false, false, false},
        {"short of an edge", 1, {30, 0}, {1920, 1080}, false, false, false, false},
        {"a picture, not a plain rectangle", 1, {0, 0}, {1920, 1080}, true, false, false, false},
        {"beneath a see-through image", 1, {0, 0}, {1920, 1080}, false, true, false, true},
        {"beneath a button that shows", 1, {0, 0}, {1920, 1080}, false, false, true, false},
    };
    // Each case gets a world of its own, with a striped backdrop under the candidate curtain. Only
    // a draw list is built and asked, so no window or renderer is needed. The offset of 30 units
    // leaves a strip ten pixels wide open at the left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        w.create("Main Camera").add_component<Camera>();
        GameObject& canvas = w.create("Canvas");
        canvas.add_component<Canvas>();
        image(canvas, {0, 0}, {1920, 1080}, 1, stripes());
        image(canvas, c.at, c.size, c.alpha, c.sprite_on_it ? stripes() : nullptr);
        if (c.clear_on_top) image(canvas, {0, 0}, {200, 200}, 0);
        if (c.shown_on_top) image(canvas, {0, 0}, {200, 200}, 1, stripes());
        sdl::DrawList list;
        list.build(w, {kW, kH});
        EXPECT_EQ(sdl::covered(list, {kW, kH}), c.covered);
    }
}

class StandInsTest : public SdlVideoSuite<> {};

TEST_F(StandInsTest, OnlyTheCoveredFrameDiffersAndByNoMoreThanTheCurtainLetsThrough) {
    if (!sdl_ok_) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
    if (SDL_GetCPUCount() < 2) GTEST_SKIP() << "one core: no rasteriser threads, so no pictures made in the background";
    // The process id keeps test runs going on at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("foresight-stand-ins-" + std::to_string(::getpid()));
    write_stripes(dir);
    Assets assets(dir);
    SDL_Window* a = SDL_CreateWindow("stand-ins", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
    SDL_Window* b = SDL_CreateWindow("exact", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
    ASSERT_TRUE(a && b) << SDL_GetError();
    {
        // Both renderers live in this inner block so that they are gone before their windows are
        // destroyed below. They draw the same world, and only the first is asked for pictures made
        // in the background.
        std::unique_ptr<Renderer> quick = make_sdl_renderer(a, {.background_pictures = true});
        std::unique_ptr<Renderer> exact = make_sdl_renderer(b);
        quick->use_assets(assets);
        exact->use_assets(assets);
        World w;
        w.create("Main Camera").add_component<Camera>();
        GameObject& canvas = w.create("Canvas");
        canvas.add_component<Canvas>();
        // 1200 by 900 units are 400 by 300 pixels, so the exact picture shows the bars two pixels
        // wide.
        image(canvas, {-200, 0}, {1200, 900}, 1, stripes());
        Image& curtain = image(canvas, {0, 0}, {1920, 1080}, 0.97f);
        int frame = 0;
        // The first frame is covered. The second is the first one not covered and must already be
        // exact; the third repeats it to show that it stays so, and the last has no visible
        // curtain left.
        for (float alpha : {0.97f, 0.5f, 0.5f, 0.0f}) {
            SCOPED_TRACE("frame " + std::to_string(++frame) + ", curtain " + std::to_string(alpha));
            curtain.tint.a = alpha;
            quick->render(w, {kW, kH});
            exact->render(w, {kW, kH});
            FramePixels p = quick->capture_pixels(), q = exact->capture_pixels();
            ASSERT_EQ(p.rgba.size(), q.rgba.size());
            ASSERT_FALSE(p.rgba.empty());
            // most is the largest difference in a single channel, and differ counts channel
            // values, not pixels.
            int most = 0;
            size_t differ = 0;
            for (size_t i = 0; i < p.rgba.size(); ++i) {
                int d = std::abs(int{p.rgba[i]} - int{q.rgba[i]});
                most = std::max(most, d);
                differ += d > 0;
            }
            if (frame == 1) {
                EXPECT_GT(differ, 0u) << "the covered frame was not drawn from a stand-in";
                // At alpha 0.97 the curtain lets through 0.03 of a channel, 255 * 0.03 = 7.65; one
                // more for rounding gives 8.65, cut to 8.
                EXPECT_LE(most, static_cast<int>(255 * (1 - alpha) + 1));
            } else {
                EXPECT_EQ(differ, 0u) << "a frame not covered differs from the exact one (by up to " << most << ")";
            }
        }
    }
    SDL_DestroyWindow(a);
    SDL_DestroyWindow(b);
    std::filesystem::remove_all(dir);
}

// With the workers held: the stand-in is made for the frame, the exact picture waits in the
// queue; covered frames keep the stand-in, the first frame not covered waits for the exact one.
// The same for a sprite larger than the screen (a start screen's backdrop), which also keeps a
// small whole picture of itself once it has its exact one.
TEST(StandIns, AStandInServesWhileCoveredAndTheExactPictureIsWaitedForAfter) {
    if (SDL_GetCPUCount() < 2) GTEST_SKIP() << "one core: no rasteriser threads";
    const auto dir = std::filesystem::temp_directory_path() / ("foresight-stand-in-cache-" + std::to_string(::getpid()));
    write_stripes(dir);
    Assets assets(dir);
    // The surface is only there so that a renderer exists to make textures. Nothing is drawn on
    // it, so its 64 by 64 pixels do not limit the 400 by 300 pictures.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    for (const bool larger_than_screen : {false, true}) {
        SCOPED_TRACE(larger_than_screen ? "a sprite larger than the screen" : "a sprite smaller than the screen");
        // The plain cache gets 0 where the other gets 2, and its background mode is not turned on,
        // so its picture serves as the reference. Both are local to the pass and end before the
        // renderer they use.
        sdl::SpriteCache cache(renderer, 2), plain(renderer, 0);
        // 320 by 180 is smaller than the requested 400 by 300 in both directions.
        if (larger_than_screen) cache.set_screen(320, 180);
        cache.set_assets(&assets);
        plain.set_assets(&assets);
        cache.set_background(true);
        ASSERT_TRUE(cache.background());
        const SpriteRef ref = stripes();
        const Sprite& s = *ref;
        // Held before the first request, so that the pending counts below do not depend on how
        // quickly a worker runs.
        cache.pause_workers(true);
        // Plays one frame: a first request while gathering, and if it gives nothing but leaves
        // something wanted, a wait and a second request. The workers are still held during that
        // wait, so it cannot count on them.
        auto frame = [&](bool covered) {
            cache.begin_frame();
            cache.set_stand_ins(covered);
            cache.set_gather(true);
            const sdl::SpritePicture* p = cache.get(s, 400, 300, nullptr);
            if (!p && cache.wanted()) {
                cache.wait_wanted();
                p = cache.get(s, 400, 300, nullptr);
            }
            cache.set_gather(false);
            cache.end_frame();
            return p;
        };
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE("covered frame " + std::to_string(i + 1));
            const sdl::SpritePicture* p = frame(true);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->width, 100);
            EXPECT_EQ(p->height, 75);
            EXPECT_EQ(cache.pending(), 1u) << "the exact picture, queued behind the held workers";
        }
        const sdl::SpritePicture* p = frame(false);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->width, 400);
        EXPECT_EQ(p->height, 300);
        EXPECT_EQ(cache.pending(), larger_than_screen ? 1u : 0u) << "only the small whole picture, queued";
        EXPECT_EQ(pixels(p), pixels(plain.get(s, 400, 300, nullptr)));
        cache.pause_workers(false);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    std::filesystem::remove_all(dir);
}
