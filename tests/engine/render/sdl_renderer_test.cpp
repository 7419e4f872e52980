// The SDL renderer drawing hand-built worlds into a hidden 640×360 window with the software
// renderer, checked on the captured PNG: where sprites, canvas images, text and particles
// land, their order, and what is not drawn. Set FORESIGHT_TEST_PICTURES to a folder to
// keep the pictures for a look.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#include "engine/core/world.h"
#include "engine/io/assets.h"
#include "engine/render/render.h"
#include "engine/render/renderer.h"
#include "engine/render/sdl_backdrop.h"
#include "engine/render/sdl_sprite_cache.h"
#include "engine/ui/ui.h"
#include "support/sdl_video.h"

using namespace engine;

namespace {

constexpr int kW = 640, kH = 360;
// Camera: orthographic size 5 over 360 pixels, so 36 pixels a world unit, origin at the centre.
constexpr float kPpu = 36;
const Color kBackground{0.2f, 0.2f, 0.2f, 1};
const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1};

struct Rgb {
    int r, g, b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};
std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << "rgb(" << c.r << "," << c.g << "," << c.b << ")"; }
Rgb rgb(Color c) { return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f)}; }
bool near(Rgb a, Rgb b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// World units to the pixel at the default camera.
int px(float x) { return static_cast<int>(kW / 2 + x * kPpu); }
int py(float y) { return static_cast<int>(kH / 2 - y * kPpu); }

class Picture {
public:
    explicit Picture(const std::filesystem::path& png) {
        SDL_Surface* loaded = IMG_Load(png.string().c_str());
        if (!loaded) return;
        surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    ~Picture() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool ok() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    Rgb at(int x, int y) const {
        const Uint8* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }
    // Pixels in a rectangle that differ clearly from `base`.
    int count_unlike(Rgb base, int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(height(), y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width(), x1); ++x)
                if (!near(at(x, y), base, 40)) ++n;
        return n;
    }

private:
    SDL_Surface* surface_ = nullptr;
};

class SdlRendererTest : public SdlVideoSuite<> {
protected:
    void SetUp() override {
        if (!sdl_ok_) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
        window_ = SDL_CreateWindow("test", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
        if (!window_) GTEST_SKIP() << "no SDL window: " << SDL_GetError();
        renderer_ = make_sdl_renderer(window_);
        ASSERT_TRUE(renderer_);
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir_ = std::filesystem::temp_directory_path() / ("foresight-render-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "sprites");
        write_svg("sprites/white.svg", 100, 100, R"(<rect width="100" height="100" fill="#ffffff"/>)");
        write_svg("sprites/red.svg", 100, 100, R"(<rect width="100" height="100" fill="#ff0000"/>)");
        write_svg("sprites/green.svg", 100, 100, R"(<rect width="100" height="100" fill="#00ff00"/>)");
        // Left half red, right half green: shows mirroring and turning.
        write_svg("sprites/halves.svg", 200, 100,
                  R"(<rect width="100" height="100" fill="#ff0000"/><rect x="100" width="100" height="100" fill="#00ff00"/>)");
        assets_ = std::make_unique<Assets>(dir_);
        renderer_->use_assets(*assets_);
    }

    void TearDown() override {
        renderer_.reset();
        if (window_) SDL_DestroyWindow(window_);
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }

    void write_svg(const std::string& rel, int w, int h, const std::string& body) {
        std::ofstream(dir_ / rel) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
                                  << "\" viewBox=\"0 0 " << w << " " << h << "\">" << body << "</svg>\n";
    }

    static SpriteRef sprite(std::string path, Vec2 size = {1, 1}, Vec2 pivot = {0.5f, 0.5f}) {
        return std::make_shared<Sprite>(Sprite{std::move(path), size, pivot});
    }

    Camera& camera(World& w) {
        auto& cam = w.create("Main Camera").add_component<Camera>();
        cam.background = kBackground;
        return cam;
    }
    SpriteRenderer& sprite_at(GameObject& parent_or_root, const std::string& file, Vec2 at, int order = 0) {
        auto& o = parent_or_root.create_child(file);
        o.transform().set_local_position({at.x, at.y, 0});
        auto& s = o.add_component<SpriteRenderer>();
        s.sprite_ref = sprite("sprites/" + file);
        s.order_in_layer = order;
        return s;
    }
    SpriteRenderer& sprite_at(World& w, const std::string& file, Vec2 at, int order = 0) {
        auto& o = w.create(file);
        o.transform().set_local_position({at.x, at.y, 0});
        auto& s = o.add_component<SpriteRenderer>();
        s.sprite_ref = sprite("sprites/" + file);
        s.order_in_layer = order;
        return s;
    }
    Canvas& canvas(World& w) { return w.create("Canvas").add_component<Canvas>(); }
    Image& image_at(Canvas& c, Vec2 at, Vec2 size, Color tint, SpriteRef s = nullptr) {
        auto& o = c.game_object().create_child("Image");
        o.transform().set_local_position({at.x, at.y, 0});
        auto& img = o.add_component<Image>();
        img.size = size;
        img.tint = tint;
        img.sprite_ref = std::move(s);
        return img;
    }

    // Draws the same frame until the pictures are cached and the still layers kept in the
    // backdrop, so the path checked is the one a player sees most, and reads it back.
    std::unique_ptr<Picture> draw(World& w) {
        for (unsigned i = 0; i < sdl::Backdrop::kStillFrames + 2; ++i) renderer_->render(w, {kW, kH});
        std::filesystem::path png = dir_ / "frame.png";
        EXPECT_TRUE(renderer_->capture_png(png, {kW, kH}));
        if (const char* keep = std::getenv("FORESIGHT_TEST_PICTURES")) {
            std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
            std::filesystem::copy_file(png, std::filesystem::path(keep) / (name + "-" + std::to_string(++pictures_) + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        auto pic = std::make_unique<Picture>(png);
        EXPECT_TRUE(pic->ok());
        return pic;
    }

    // Pixels that differ between the frames `kept` and `drawn` last drew, read back as a
    // screenshot would be; -1 when either could not be read.
    int pixels_apart(Renderer& kept, Renderer& drawn) {
        EXPECT_TRUE(kept.capture_png(dir_ / "kept.png", {kW, kH}));
        EXPECT_TRUE(drawn.capture_png(dir_ / "drawn.png", {kW, kH}));
        Picture a(dir_ / "kept.png"), b(dir_ / "drawn.png");
        if (!a.ok() || !b.ok()) return -1;
        int differ = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) differ += a.at(x, y) == b.at(x, y) ? 0 : 1;
        return differ;
    }

    SDL_Window* window_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::filesystem::path dir_;
    std::unique_ptr<Assets> assets_;
    int pictures_ = 0;
};

TEST_F(SdlRendererTest, SpritesImagesAndTextLandWhereTheyBelong) {
    World w;
    camera(w);
    sprite_at(w, "red.svg", {-5, 0});
    Canvas& c = canvas(w);
    // Screen canvas: 1080 reference rows onto 360, so a canvas unit is a third of a pixel.
    image_at(c, {600, 0}, {150, 150}, kBlue);
    auto& label = c.game_object().create_child("Label");
    label.transform().set_local_position({0, 300, 0});
    auto& text = label.add_component<Text>();
    text.set_value_silently("Hello, world");
    text.tint = kWhite;
    text.font_size = 90;

    auto pic = draw(w);
    ASSERT_TRUE(pic->ok());
    EXPECT_EQ(pic->width(), kW);
    EXPECT_EQ(pic->height(), kH);
    EXPECT_TRUE(near(pic->at(5, 5), rgb(kBackground))) << pic->at(5, 5);
    EXPECT_TRUE(near(pic->at(px(-5), py(0)), rgb(kRed))) << pic->at(px(-5), py(0));
    EXPECT_TRUE(near(pic->at(px(-5) + 16, py(0) - 16), rgb(kRed)));  // 36 pixels wide
    EXPECT_TRUE(near(pic->at(px(-5) + 20, py(0)), rgb(kBackground)));
    EXPECT_TRUE(near(pic->at(520, 180), rgb(kBlue))) << pic->at(520, 180);  // 320 + 600/3
    EXPECT_TRUE(near(pic->at(520 + 23, 180 - 23), rgb(kBlue)));              // 50 pixels square
    EXPECT_TRUE(near(pic->at(520 + 28, 180), rgb(kBackground)));
    // The text sits 100 pixels above the centre, about 30 pixels high, centred.
    int ink = pic->count_unlike(rgb(kBackground), 220, 60, 420, 100);
    EXPECT_GT(ink, 300);
    EXPECT_EQ(pic->count_unlike(rgb(kBackground), 0, 60, 200, 100), 0);
    EXPECT_EQ(pic->count_unlike(rgb(kBackground), 440, 60, 640, 100), 0);
}

TEST_F(SdlRendererTest, EveryScriptDrawsWithItsFace) {
    for (const char* value : {"Tiếng Việt", "Привет", "สวัสดี 123", "こんにちは", "안녕하세요"}) {
        World w;
        camera(w);
        Canvas& c = canvas(w);
        auto& text = c.game_object().create_child("Label").add_component<Text>();
        text.set_value_silently(value);
        text.tint = kWhite;
        auto pic = draw(w);
        ASSERT_TRUE(pic->ok());
        EXPECT_GT(pic->count_unlike(rgb(kBackground), 0, 0, kW, kH), 150) << value;
    }
}

TEST_F(SdlRendererTest, TextAlignsAcrossItsBoxAndWraps) {
    World w;
    camera(w);
    Canvas& c = canvas(w);
    auto add = [&](float y, const char* align, const char* value) {
        auto& o = c.game_object().create_child(align);
        o.transform().set_local_position({0, y, 0});
        auto& t = o.add_component<Text>();
        t.set_value_silently(value);
        t.tint = kWhite;
        t.align = align;
        t.box = {1200, 120};  // 400 pixels, from x 120 to 520
        return &t;
    };
    add(400, "left", "Left");
    add(200, "right", "Right");
    add(-200, "center", "one two three four five six seven eight nine ten eleven twelve");
    auto pic = draw(w);
    ASSERT_TRUE(pic->ok());
    Rgb bg = rgb(kBackground);
    // "Left" near x 120 at row 180 - 400/3; "Right" ends near 520 at row 180 - 200/3.
    EXPECT_GT(pic->count_unlike(bg, 120, 30, 200, 70), 50);
    EXPECT_EQ(pic->count_unlike(bg, 200, 30, 640, 70), 0);
    EXPECT_GT(pic->count_unlike(bg, 440, 97, 520, 130), 50);
    EXPECT_EQ(pic->count_unlike(bg, 0, 97, 440, 130), 0);
    // The long line wraps inside the box: ink on two or more rows, none past its sides.
    EXPECT_EQ(pic->count_unlike(bg, 0, 200, 118, 300) + pic->count_unlike(bg, 522, 200, 640, 300), 0);
    EXPECT_GT(pic->count_unlike(bg, 120, 230, 520, 246), 50);
    EXPECT_GT(pic->count_unlike(bg, 120, 248, 520, 275), 50);
}

TEST_F(SdlRendererTest, DrawingOrder) {
    World w;
    camera(w);
    // Spot A: a higher order in layer wins over a later place in the hierarchy.
    sprite_at(w, "red.svg", {-6, 0}, 1);
    sprite_at(w, "green.svg", {-6, 0}, 0);
    // Spot B: at the same order the later object is on top.
    sprite_at(w, "red.svg", {-3, 0});
    sprite_at(w, "green.svg", {-3, 0});
    // Spot C: a sorting group at order 5 lifts its low-ordered child over an order-3 sprite.
    auto& group = w.create("Group");
    group.add_component<SortingGroup>().order_in_layer = 5;
    sprite_at(group, "red.svg", {0, 0}, -10);
    sprite_at(w, "green.svg", {0, 0}, 3);
    // Spot D: the UI layer covers Default whatever the orders.
    sprite_at(w, "green.svg", {3, 0}, 1000);
    Canvas& ui = canvas(w);
    image_at(ui, {3 * kPpu * 3, 0}, {60, 60}, kBlue);
    // Spot E: a canvas moved to the Default layer below order 0 is covered by sprites.
    Canvas& low = canvas(w);
    low.sorting_layer = kLayerDefault;
    low.sorting_order = -1;
    image_at(low, {6 * kPpu * 3, 0}, {60, 60}, kBlue);
    sprite_at(w, "red.svg", {6, 0}, 0);

    auto pic = draw(w);
    ASSERT_TRUE(pic->ok());
    struct Spot {
        float x;
        Color expected;
    } spots[] = {{-6, kRed}, {-3, kGreen}, {0, kRed}, {3, kBlue}, {6, kRed}};
    for (const Spot& s : spots) EXPECT_TRUE(near(pic->at(px(s.x), py(0)), rgb(s.expected))) << "x=" << s.x << " " << pic->at(px(s.x), py(0));
}

TEST_F(SdlRendererTest, TransformsPlaceScaleMirrorTurnAndTint) {
    struct Probe {
        Vec2 at;  // world units
        Color expected;
    };
    struct Case {
        const char* name;
        std::function<void(SpriteRenderer&)> setup;
        std::vector<Probe> probes;
    };
    // A 2×1 sprite, red on its left half and green on its right, drawn at the origin.
    std::vector<Case> cases = {
        {"plain", [](SpriteRenderer&) {}, {{{-0.5f, 0}, kRed}, {{0.5f, 0}, kGreen}, {{1.2f, 0}, kBackground}}},
        {"flip_x", [](SpriteRenderer& s) { s.flip_x = true; }, {{{-0.5f, 0}, kGreen}, {{0.5f, 0}, kRed}}},
        {"negative scale", [](SpriteRenderer& s) { s.transform().set_local_scale({-1, 1, 1}); },
         {{{-0.5f, 0}, kGreen}, {{0.5f, 0}, kRed}}},
        {"flip_x and negative scale cancel", [](SpriteRenderer& s) {
             s.flip_x = true;
             s.transform().set_local_scale({-1, 1, 1});
         },
         {{{-0.5f, 0}, kRed}, {{0.5f, 0}, kGreen}}},
        {"scaled by its parent", [](SpriteRenderer& s) { s.transform().parent()->set_local_scale({2, 2, 1}); },
         {{{-1.5f, 0}, kRed}, {{1.5f, 0}, kGreen}, {{-1, 0.8f}, kRed}, {{-1, 1.2f}, kBackground}}},
        {"turned a quarter", [](SpriteRenderer& s) { s.transform().set_euler_angles({0, 0, 90}); },
         {{{0, 0.5f}, kGreen}, {{0, -0.5f}, kRed}, {{0.8f, 0}, kBackground}}},
        {"pivot bottom-left", [](SpriteRenderer& s) { s.sprite_ref = sprite("sprites/halves.svg", {2, 1}, {0, 0}); },
         {{{0.5f, 0.5f}, kRed}, {{1.5f, 0.5f}, kGreen}, {{-0.5f, 0.5f}, kBackground}, {{0.5f, -0.5f}, kBackground}}},
        {"turned about its pivot", [](SpriteRenderer& s) {
             s.sprite_ref = sprite("sprites/halves.svg", {2, 1}, {0, 0});
             s.transform().set_euler_angles({0, 0, 90});
         },
         {{{-0.5f, 0.5f}, kRed}, {{-0.5f, 1.5f}, kGreen}, {{0.5f, 0.5f}, kBackground}}},
        {"tinted", [](SpriteRenderer& s) {
             s.sprite_ref = sprite("sprites/white.svg", {2, 1});
             s.tint = {0, 0, 1, 1};
         },
         {{{0, 0}, kBlue}}},
        {"half transparent", [](SpriteRenderer& s) {
             s.sprite_ref = sprite("sprites/white.svg", {2, 1});
             s.tint = {1, 1, 1, 0.5f};
         },
         {{{0, 0}, {0.6f, 0.6f, 0.6f, 1}}}},
    };
    for (const Case& c : cases) {
        World w;
        camera(w);
        auto& holder = w.create("Holder");
        auto& s = sprite_at(holder, "halves.svg", {0, 0});
        s.sprite_ref = sprite("sprites/halves.svg", {2, 1});
        c.setup(s);
        auto pic = draw(w);
        ASSERT_TRUE(pic->ok());
        for (const Probe& p : c.probes) {
            Rgb got = pic->at(px(p.at.x), py(p.at.y));
            EXPECT_TRUE(near(got, rgb(p.expected))) << c.name << " at " << p.at.x << "," << p.at.y << ": " << got;
        }
    }
}

TEST_F(SdlRendererTest, HiddenThingsAreNotDrawn) {
    World w;
    camera(w);
    sprite_at(w, "red.svg", {-6, 0}).game_object().set_active(false);
    auto& parent = w.create("Off");
    sprite_at(parent, "red.svg", {-4, 0});
    parent.set_active(false);
    sprite_at(w, "red.svg", {-2, 0}).set_enabled(false);
    sprite_at(w, "red.svg", {0, 0}).tint.a = 0;
    sprite_at(w, "red.svg", {2, 0}).sprite_ref = nullptr;
    Canvas& off = canvas(w);
    image_at(off, {4 * kPpu * 3, 0}, {60, 60}, kBlue);
    off.set_enabled(false);
    // An interface element outside any canvas has no place to be drawn.
    w.create("Loose").add_component<Image>().tint = kBlue;
    auto pic = draw(w);
    ASSERT_TRUE(pic->ok());
    EXPECT_EQ(pic->count_unlike(rgb(kBackground), 0, 0, kW, kH), 0);
}

TEST_F(SdlRendererTest, PanelsWorldCanvasesParticlesAndNoCamera) {
    World w;
    Camera& cam = camera(w);
    cam.transform().set_local_position({1, 0, -10});
    Canvas& screen = canvas(w);
    // A panel without a sprite fills its rectangle; half alpha over the background.
    image_at(screen, {-600, 0}, {150, 150}, {1, 1, 1, 0.5f});
    // A world canvas at 0.01 units per canvas unit: a 100-unit image is one world unit.
    auto& board = w.create("Board");
    board.transform().set_local_position({3, 2, 0});
    board.transform().set_local_scale({0.01f, 0.01f, 1});
    auto& world_canvas = board.add_component<Canvas>();
    world_canvas.world_space = true;
    image_at(world_canvas, {0, 0}, {100, 100}, kGreen);
    // Particles that stand still: squares of their size at the system, coloured by age.
    auto& sparks = w.create("Sparks");
    sparks.transform().set_local_position({-2, -2, 0});
    auto& ps = sparks.add_component<ParticleSystem>();
    ps.speed = 0;
    ps.size = 1;
    ps.lifetime = 10;
    ps.start_color = kRed;
    ps.end_color = kBlue;
    ps.play();
    ps.simulate(0.5f, [](void*) { return 0.5f; }, nullptr);
    ASSERT_FALSE(ps.particles().empty());

    auto pic = draw(w);
    ASSERT_TRUE(pic->ok());
    EXPECT_TRUE(near(pic->at(120, 180), rgb({0.6f, 0.6f, 0.6f, 1}))) << pic->at(120, 180);  // 320 - 600/3
    // The camera looks at x = 1, so world x lands 36 pixels further left.
    EXPECT_TRUE(near(pic->at(px(2), py(2)), rgb(kGreen))) << pic->at(px(2), py(2));
    EXPECT_TRUE(near(pic->at(px(2) + 20, py(2)), rgb(kBackground)));
    Rgb spark = pic->at(px(-3), py(-2));
    EXPECT_GT(spark.r, 200) << spark;  // young particles are still near their start colour
    EXPECT_LT(spark.b, 60) << spark;

    cam.set_enabled(false);
    auto dark = draw(w);
    ASSERT_TRUE(dark->ok());
    EXPECT_EQ(dark->at(5, 5), (Rgb{0, 0, 0}));
}

TEST_F(SdlRendererTest, UnreadableSpritesAreSkippedAndCapturesWorkBeforeAnyFrame) {
    std::filesystem::path early = dir_ / "early.png";
    ASSERT_TRUE(renderer_->capture_png(early, {320, 200}));
    Picture blank(early);
    ASSERT_TRUE(blank.ok());
    EXPECT_EQ(blank.width(), 320);
    EXPECT_EQ(blank.height(), 200);

    std::ofstream(dir_ / "sprites" / "broken.svg") << "this is not a picture";
    World w;
    camera(w);
    sprite_at(w, "missing.svg", {-3, 0});
    sprite_at(w, "broken.svg", {0, 0});
    sprite_at(w, "red.svg", {3, 0});
    // A picture outside the assets folder is refused even where the file exists.
    std::string outside = "escape-" + std::to_string(::getpid()) + ".svg";
    write_svg("../" + outside, 100, 100, R"(<rect width="100" height="100" fill="#ff0000"/>)");
    sprite_at(w, "../../" + outside, {-3, 2});
    auto pic = draw(w);
    std::filesystem::remove(dir_.parent_path() / outside);
    ASSERT_TRUE(pic->ok());
    EXPECT_TRUE(near(pic->at(px(-3), py(2)), rgb(kBackground)));
    EXPECT_TRUE(near(pic->at(px(-3), py(0)), rgb(kBackground)));
    EXPECT_TRUE(near(pic->at(px(0), py(0)), rgb(kBackground)));
    EXPECT_TRUE(near(pic->at(px(3), py(0)), rgb(kRed)));
}

TEST_F(SdlRendererTest, SpritePicturesAreExactWhenStillAndSteppedWhileTheSizeMoves) {
    SDL_Window* win = SDL_CreateWindow("cache", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    SDL_Renderer* r = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(r, nullptr);
    write_svg("sprites/dot.svg", 100, 100, R"(<circle cx="50" cy="50" r="40" fill="#ff0000"/>)");
    {
        sdl::SpriteCache cache(r);
        cache.set_assets(assets_.get());
        Sprite red{"sprites/red.svg", {1, 1}, {0.5f, 0.5f}};
        auto size_of = [](const sdl::SpritePicture* p) { return p ? std::make_pair(p->width, p->height) : std::make_pair(-1, -1); };

        // First drawn: at exactly its size, and again the same picture.
        const sdl::SpritePicture* first = cache.get(red, 100, 100, nullptr);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(size_of(first), std::make_pair(100, 100));
        EXPECT_TRUE(first->opaque);
        EXPECT_EQ(cache.get(red, 100.3f, 99.8f, nullptr), first);

        // A zoom: every frame a new size, drawn from pictures at least as big and at most
        // twice, a few octave steps, no exact pictures.
        for (int i = 0; i < 20; ++i) {
            const sdl::SpritePicture* p = cache.get(red, 150.0f + 15 * i, 150.0f + 15 * i, nullptr);
            ASSERT_NE(p, nullptr);
            EXPECT_GE(p->width, 150 + 15 * i);
            EXPECT_LE(p->width, (150 + 15 * i) * 2);
            cache.end_frame();
        }
        EXPECT_EQ(cache.size(), 2u);  // the last two sizes: each new one replaces those before

        // The zoom ends: after a few frames at one size the picture is exact again.
        const sdl::SpritePicture* p = nullptr;
        for (unsigned i = 0; i < sdl::SpriteCache::kSettleFrames; ++i) {
            p = cache.get(red, 333, 333, nullptr);
            cache.end_frame();
        }
        EXPECT_EQ(size_of(p), std::make_pair(333, 333));
        // The sizes the zoom left behind go soon after it, the first one too: only the size
        // on screen stays.
        for (int i = 0; i < 200; ++i) {
            cache.get(red, 333, 333, nullptr);
            cache.end_frame();
        }
        EXPECT_EQ(cache.size(), 1u);

        // Stretched sideways: the picture covers the drawn width (it is only ever shrunk).
        Sprite stretched{"sprites/dot.svg", {1, 1}, {0.5f, 0.5f}};
        const sdl::SpritePicture* wide = cache.get(stretched, 300, 100, nullptr);
        ASSERT_NE(wide, nullptr);
        EXPECT_EQ(size_of(wide), std::make_pair(300, 300));
        EXPECT_FALSE(wide->opaque);  // a circle: the corners show what is beneath

        // Drawn far bigger than the screen: the picture stops at three screens across (and a
        // quarter, while the size is still changing).
        cache.set_screen(640, 360);
        const sdl::SpritePicture* huge = cache.get(stretched, 5000, 5000, nullptr);
        ASSERT_NE(huge, nullptr);
        EXPECT_GE(huge->width, 1920);
        EXPECT_LE(huge->width, 2400);
        cache.set_screen(0, 0);

        // A large picture of one colour is a fill: no texture, its colour kept, and never
        // rasterised at its drawn size, neither first nor at a new size later.
        Sprite green{"sprites/green.svg", {1, 1}, {0.5f, 0.5f}};
        size_t before = cache.rasterised_pixels();
        const sdl::SpritePicture* veil = cache.get(green, 900, 700, nullptr);
        for (unsigned i = 0; i < sdl::SpriteCache::kSettleFrames; ++i) {
            EXPECT_TRUE(cache.get(green, 1800, 1400, nullptr)->flat);
            cache.end_frame();
        }
        EXPECT_LT(cache.rasterised_pixels() - before, 100u * 100u);
        veil = cache.get(green, 900, 700, nullptr);
        ASSERT_NE(veil, nullptr);
        EXPECT_TRUE(veil->flat);
        EXPECT_EQ(veil->texture, nullptr);
        EXPECT_FLOAT_EQ(veil->colour[0], 0);
        EXPECT_FLOAT_EQ(veil->colour[1], 1);
        EXPECT_FLOAT_EQ(veil->colour[3], 1);
        Sprite halves{"sprites/halves.svg", {2, 1}, {0.5f, 0.5f}};
        const sdl::SpritePicture* two = cache.get(halves, 1200, 600, nullptr);
        ASSERT_NE(two, nullptr);
        EXPECT_FALSE(two->flat);
        EXPECT_NE(two->texture, nullptr);

        for (int i = 0; i < 3000; ++i) cache.end_frame();
        EXPECT_EQ(cache.size(), 0u);  // not drawn for a long while
        EXPECT_GT(cache.released(), 0u);
    }
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(win);
}

TEST_F(SdlRendererTest, LargeFlatPicturesAreDrawnAsTintedFills) {
    World w;
    camera(w);
    // A 12×8-unit veil (432×288 pixels, big enough to be a fill), half-transparent blue.
    SpriteRenderer& veil = sprite_at(w, "white.svg", {-2, 0});
    veil.sprite_ref = sprite("sprites/white.svg", {12, 8});
    veil.tint = {0, 0, 1, 0.5f};
    // The same turned a quarter: now 8 wide and 12 high, over the veil's right edge.
    SpriteRenderer& turned = sprite_at(w, "red.svg", {6, 0}, 1);
    turned.sprite_ref = sprite("sprites/red.svg", {12, 8});
    turned.transform().set_euler_angles({0, 0, 90});
    auto pic = draw(w);
    ASSERT_TRUE(pic->ok());
    Rgb mixed{26, 26, 153};  // 0.2 grey under half blue
    EXPECT_TRUE(near(pic->at(px(-2), py(0)), mixed)) << pic->at(px(-2), py(0));
    EXPECT_TRUE(near(pic->at(px(-7.5f), py(3.5f)), mixed));
    EXPECT_TRUE(near(pic->at(px(-8.5f), py(0)), rgb(kBackground)));
    EXPECT_TRUE(near(pic->at(px(6), py(4.5f)), rgb(kRed))) << pic->at(px(6), py(4.5f));
    EXPECT_TRUE(near(pic->at(px(6), py(-4.5f)), rgb(kRed)));
    EXPECT_TRUE(near(pic->at(px(1.5f), py(0)), mixed));  // left of the turned one's 8-unit width
}

TEST_F(SdlRendererTest, ParticlesOfAFlatPictureKeepItsColour) {
    World w;
    camera(w);
    auto& ps = w.create("Sparks").add_component<ParticleSystem>();
    ps.particle = sprite("sprites/green.svg");  // one flat colour: no texture, a fill colour
    ps.speed = 0;
    ps.size = 1;
    ps.lifetime = 10;
    ps.start_color = ps.end_color = kWhite;
    ps.play();
    ps.simulate(0.5f, [](void*) { return 0.5f; }, nullptr);
    auto pic = draw(w);
    ASSERT_TRUE(pic->ok());
    EXPECT_TRUE(near(pic->at(px(0), py(0)), rgb(kGreen))) << pic->at(px(0), py(0));
}

// The backdrop must never show: frames drawn through it are the frames drawn layer by
// layer, pixel for pixel, however the scene changes beneath and above the still part.
TEST_F(SdlRendererTest, TheBackdropChangesNoPixel) {
    SDL_Window* plain_window = SDL_CreateWindow("plain", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
    ASSERT_NE(plain_window, nullptr);
    {
        std::unique_ptr<Renderer> plain = make_sdl_renderer(plain_window, {.keep_backdrop = false});
        plain->use_assets(*assets_);
        write_svg("sprites/dot.svg", 100, 100, R"(<circle cx="50" cy="50" r="40" fill="#00ff00" fill-opacity="0.6"/>)");

        World w;
        Camera& cam = camera(w);
        SpriteRenderer& ground = sprite_at(w, "red.svg", {0, -3});
        ground.transform().set_local_scale({20, 3, 1});
        SpriteRenderer& middle = sprite_at(w, "dot.svg", {-2, 0}, 1);
        SpriteRenderer& hill = sprite_at(w, "halves.svg", {3, 0}, 1);
        hill.sprite_ref = sprite("sprites/halves.svg", {4, 2});
        // A turned limb and a mirrored one beneath the veil and the card, as in a frozen story.
        SpriteRenderer& limb = sprite_at(w, "halves.svg", {2.5f, 0.5f}, 2);
        limb.transform().set_euler_angles({0, 0, 30});
        SpriteRenderer& mirrored = sprite_at(w, "halves.svg", {3, -1}, 2);
        mirrored.sprite_ref = sprite("sprites/halves.svg", {2, 1});
        mirrored.flip_x = true;
        Canvas& c = canvas(w);
        image_at(c, {0, 0}, {1920, 1080}, {0, 0, 0, 0.4f});  // a dimming veil, as under a panel
        Image& card = image_at(c, {300, 0}, {300, 400}, kWhite, sprite("sprites/dot.svg"));
        auto& sparks = w.create("Sparks");
        auto& ps = sparks.add_component<ParticleSystem>();
        ps.speed = 0;
        ps.size = 0.5f;
        ps.lifetime = 10;
        ps.play();
        ps.simulate(0.5f, [](void*) { return 0.5f; }, nullptr);

        struct Step {
            const char* what;
            std::function<void(int frame)> change;
            int frames = 8;
            bool each = true;  // compare every frame, or only the last
        };
        // Long enough for whatever moved before to be kept again.
        const Step rest{"all rests", [](int) {}, static_cast<int>(sdl::Backdrop::kRestlessFrames + sdl::Backdrop::kStillFrames), false};
        std::vector<Step> steps = {
            {"all still", [](int) {}},
            // Nothing above sparks is kept: without them the veil is kept, and a card coming
            // up over it is drawn onto the kept picture once it rests.
            {"the sparks go out and the card goes", [&](int) {
                 sparks.set_active(false);
                 card.game_object().set_active(false);
             }},
            {"the card comes up over the kept veil", [&](int) { card.game_object().set_active(true); }},
            // A draw the picture holds changes once: drawn again only where it was, from the
            // draws beneath (turned, mirrored, blended under the veil).
            {"a kept card pops up once and rests", [&](int f) { if (f == 2) card.transform().set_local_position({280, 40, 0}); }},
            rest,
            // The veil above it covers the screen: the picture is made again whole.
            {"a turned limb beneath the veil turns once", [&](int f) { if (f == 1) limb.transform().set_euler_angles({0, 0, 45}); }},
            rest,
            // The hill, drawn from an in-between picture while its size settles, is stretched
            // when the card, drawn onto the kept picture, pops: the picture starts again from
            // its copy from before the card.
            {"a hill grows, the card comes back onto the picture and pops", [&](int f) {
                 if (f < 3) hill.transform().set_local_scale({1.0f + 0.1f * static_cast<float>(f + 1), 1, 1});
                 card.game_object().set_active(f >= 3);
                 if (f == 9) card.transform().set_local_position({260, 40, 0});
             }, 12},
            rest,
            {"the card goes while all beneath is kept", [&](int f) { if (f == 3) card.game_object().set_active(false); }},
            {"the card comes back and nods", [&](int f) {
                 card.game_object().set_active(true);
                 card.transform().set_local_position({280, f % 4 == 1 ? 60.0f : 40.0f, 0});
             }},
            {"a limb moves, holds, moves on and stops", [&](int f) {
                 static constexpr float kAngle[] = {50, 55, 55, 55, 60, 65, 65, 65};
                 limb.transform().set_euler_angles({0, 0, kAngle[f]});
             }},
            {"the sparks come back", [&](int) { sparks.set_active(true); }},
            {"the top card moves", [&](int f) { card.transform().set_local_position({300.0f + 7 * f, 0, 0}); }},
            {"a sprite beneath the veil fades", [&](int f) { middle.tint.a = 1.0f - 0.1f * static_cast<float>(f % 5); }},
            {"the background colour changes once", [&](int f) { if (f == 2) cam.background = kBlue; }},
            {"the camera pans", [&](int f) { cam.transform().set_local_position({0.1f * f, 0, -10}); }},
            {"a still scene again", [](int) {}},
        };
        auto pixels_of = [&](Renderer& r, const char* name) {
            std::filesystem::path png = dir_ / (std::string(name) + ".png");
            EXPECT_TRUE(r.capture_png(png, {kW, kH}));
            auto pic = std::make_unique<Picture>(png);
            EXPECT_TRUE(pic->ok());
            return pic;
        };
        for (const Step& step : steps) {
            for (int f = 0; f < step.frames; ++f) {
                step.change(f);
                renderer_->render(w, {kW, kH});
                plain->render(w, {kW, kH});
                if (!step.each && f + 1 < step.frames) continue;
                auto kept = pixels_of(*renderer_, "kept");
                auto drawn = pixels_of(*plain, "drawn");
                ASSERT_TRUE(kept->ok() && drawn->ok());
                int differ = 0;
                for (int y = 0; y < kH; ++y)
                    for (int x = 0; x < kW; ++x) differ += kept->at(x, y) == drawn->at(x, y) ? 0 : 1;
                ASSERT_EQ(differ, 0) << step.what << ", frame " << f;
            }
        }
        ground.tint.a = 1;
    }
    SDL_DestroyWindow(plain_window);
}

// A pan holds nothing still, so the backdrop lets go of its picture and the picture's copy
// (two screens of memory); as the scene comes to rest they are made again from the bottom,
// and a card resting on them and popping changes no pixel either.
TEST_F(SdlRendererTest, TheBackdropLetGoOfInAPanChangesNoPixel) {
    renderer_.reset();  // this window's renderer, made again with the backdrop's log
    ::setenv("FORESIGHT_BACKDROP_LOG", "100000", 1);  // its compositions and let-goes, no frame times
    std::unique_ptr<Renderer> logged = make_sdl_renderer(window_);
    ::unsetenv("FORESIGHT_BACKDROP_LOG");
    logged->use_assets(*assets_);
    SDL_Window* plain_window = SDL_CreateWindow("plain", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
    ASSERT_NE(plain_window, nullptr);
    std::string log;
    {
        std::unique_ptr<Renderer> plain = make_sdl_renderer(plain_window, {.keep_backdrop = false});
        plain->use_assets(*assets_);
        World w;
        Camera& cam = camera(w);
        sprite_at(w, "red.svg", {0, -3}).transform().set_local_scale({20, 3, 1});
        sprite_at(w, "halves.svg", {2, 0}, 1).sprite_ref = sprite("sprites/halves.svg", {4, 2});
        Canvas& c = canvas(w);
        image_at(c, {0, 0}, {1920, 1080}, {0, 0, 0, 0.4f});
        Image& card = image_at(c, {300, 0}, {300, 400}, kWhite, sprite("sprites/halves.svg"));
        card.game_object().set_active(false);
        const int pan = 25;  // frames: longer than the renderer waits before letting go
        struct Step {
            const char* what;
            std::function<void(int frame)> change;
            int frames;
        };
        auto show_card = [&](int) { card.game_object().set_active(true); };
        auto pan_to = [&](float x) {
            card.game_object().set_active(false);
            cam.transform().set_local_position({x, 0, -10});
        };
        const std::vector<Step> steps = {
            {"all still", [](int) {}, 8},
            {"a card comes up on the kept picture", show_card, 8},
            {"the camera pans", [&](int f) { pan_to(0.05f * static_cast<float>(f + 1)); }, pan},
            {"still again", [](int) {}, 8},
            {"the card comes up on the new picture", show_card, 8},
            {"the card pops, put back from the new copy", [&](int f) { if (f == 2) card.transform().set_local_position({280, 40, 0}); }, 8},
            {"the camera pans back", [&](int f) { pan_to(0.05f * static_cast<float>(pan - f)); }, pan},
            {"still again", [](int) {}, 8},
        };
        ::testing::internal::CaptureStderr();
        for (const Step& step : steps)
            for (int f = 0; f < step.frames; ++f) {
                step.change(f);
                logged->render(w, {kW, kH});
                plain->render(w, {kW, kH});
                int differ = pixels_apart(*logged, *plain);
                if (differ != 0) log = ::testing::internal::GetCapturedStderr();
                ASSERT_EQ(differ, 0) << step.what << ", frame " << f;
            }
        log = ::testing::internal::GetCapturedStderr();
    }
    SDL_DestroyWindow(plain_window);
    size_t let_go = 0;
    for (size_t at = log.find("let go of the picture"); at != std::string::npos; at = log.find("let go of the picture", at + 1)) ++let_go;
    EXPECT_EQ(let_go, 2u) << log;
    EXPECT_NE(log.find("from the copy", log.find("let go of the picture")), std::string::npos) << log;
}

// A sun low in the order pulsing every frame: the still draws above it beside it are kept
// and the sun drawn after them, those reaching it drawn every frame in order; it growing into
// a kept one, resting and pulsing again change no pixel either.
TEST_F(SdlRendererTest, ADrawLeftOutBeneathKeptOnesChangesNoPixel) {
    SDL_Window* plain_window = SDL_CreateWindow("plain", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
    ASSERT_NE(plain_window, nullptr);
    {
        std::unique_ptr<Renderer> plain = make_sdl_renderer(plain_window, {.keep_backdrop = false});
        plain->use_assets(*assets_);
        write_svg("sprites/sun.svg", 100, 100, R"(<circle cx="50" cy="50" r="45" fill="#ffcc00" fill-opacity="0.8"/>)");
        World w;
        camera(w);
        SpriteRenderer& ground = sprite_at(w, "red.svg", {0, -3});
        ground.transform().set_local_scale({20, 3, 1});
        SpriteRenderer& sun = sprite_at(w, "sun.svg", {-5, 2}, 1);
        SpriteRenderer& beside = sprite_at(w, "halves.svg", {-1, 2}, 2);  // grown into later
        beside.tint.a = 0.7f;
        sprite_at(w, "halves.svg", {4, 1}, 2).transform().set_euler_angles({0, 0, 30});
        SpriteRenderer& cloud = sprite_at(w, "red.svg", {-5.3f, 2.2f}, 3);  // over the sun
        cloud.tint.a = 0.5f;
        sprite_at(w, "halves.svg", {-6, 2.8f}, 4).tint.a = 0.6f;  // over the cloud only
        sprite_at(w, "red.svg", {2, -1}, 5);

        int frame = 0;
        auto pulse = [&](float size) { sun.transform().set_local_scale({size, size, 1}); };
        struct Step {
            const char* what;
            std::function<void(int frame)> change;
            int frames;
        };
        std::vector<Step> steps = {
            {"the sun pulses", [&](int f) { pulse(1.0f + 0.05f * static_cast<float>(f % 7)); },
             static_cast<int>(sdl::Backdrop::kMovingFrames + 30)},
            {"the sun grows into kept draws", [&](int f) { pulse(1.3f + 0.25f * static_cast<float>(f)); }, 30},
            {"the sun rests", [&](int) {}, static_cast<int>(sdl::Backdrop::kRestlessFrames + 10)},
            {"the sun pulses again", [&](int f) { pulse(1.0f + 0.05f * static_cast<float>(f % 5)); },
             static_cast<int>(sdl::Backdrop::kMovingFrames + 20)},
        };
        for (const Step& step : steps)
            for (int f = 0; f < step.frames; ++f, ++frame) {
                step.change(f);
                renderer_->render(w, {kW, kH});
                plain->render(w, {kW, kH});
                if (f % 4 != 0 && f + 20 < step.frames) continue;  // each of the last frames, where it changes course
                int differ = pixels_apart(*renderer_, *plain);
                ASSERT_EQ(differ, 0) << step.what << ", frame " << f;
            }
    }
    SDL_DestroyWindow(plain_window);
}

}  // namespace
