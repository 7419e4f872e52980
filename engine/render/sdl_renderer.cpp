// The SDL renderer: each frame turns the World's draw list (sdl_draw_list.h) into draws,
// sends them into an off-screen picture (the still ones beneath the rest through the
// backdrop, sdl_backdrop.h), shows it, and keeps it for screen captures.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/render.h"
#include "engine/render/renderer.h"
#include "engine/render/sdl_backdrop.h"
#include "engine/render/sdl_draw_list.h"
#include "engine/render/sdl_sprite_cache.h"
#include "engine/render/sdl_text_cache.h"
#include "engine/ui/ui.h"

#ifndef FORESIGHT_ASSET_DIR
#define FORESIGHT_ASSET_DIR "assets"
#endif

namespace engine {

namespace {

using sdl::DrawItem;
using sdl::DrawKind;
using sdl::Space;

Uint8 byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); }

// What a draw shows: a sprite's or text's texture, or none for a plain rectangle.
struct Picture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    bool opaque = false;
};
Picture picture(const sdl::SpritePicture& p) { return {p.texture, p.width, p.height, p.opaque}; }
// A sprite's tint over its picture: a flat picture is a fill of its colour.
Color tint_over(const sdl::SpritePicture& p, Color tint) {
    if (!p.flat) return tint;
    return {tint.r * p.colour[0], tint.g * p.colour[1], tint.b * p.colour[2], tint.a * p.colour[3]};
}
Picture picture(const sdl::TextPicture& p) { return {p.texture, p.width, p.height, false}; }

constexpr Uint32 kFrameFormat = SDL_PIXELFORMAT_RGB888;
// Fills at least this many pixels are drawn as veils in software (see `veil`).
constexpr float kVeilArea = 256 * 256;
constexpr int kVeilRows = 32;

// Text is set at the pixel size it shows; past this it is drawn larger instead.
constexpr float kMaxTextPixels = 512;

class SdlRenderer final : public Renderer {
public:
    // Takes ownership of `renderer` (null: draws nothing).
    SdlRenderer(SDL_Renderer* renderer, SdlRendererOptions options)
        : owner_(renderer), renderer_(renderer), options_(options), sprites_(renderer), texts_(renderer) {
        set_asset_root(FORESIGHT_ASSET_DIR);
        if (!renderer_) return;
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_RendererInfo info{};
        software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
        SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
        if (white) {
            SDL_FillRect(white, nullptr, 0xFFFFFFFFu);
            white_ = SDL_CreateTextureFromSurface(renderer_, white);
            SDL_FreeSurface(white);
        }
        if (white_) SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
    }

    ~SdlRenderer() override {
        if (last_frame_) SDL_FreeSurface(last_frame_);
        if (target_) SDL_DestroyTexture(target_);
        if (backdrop_picture_) SDL_DestroyTexture(backdrop_picture_);
        if (veil_) SDL_DestroyTexture(veil_);
        if (white_) SDL_DestroyTexture(white_);
    }

    void set_asset_root(const std::filesystem::path& root) override {
        sprites_.set_root(root);
        texts_.set_asset_root(root);
    }

    void render(World& world, Vec2) override {
        if (!renderer_) return;
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
        screen_ = {static_cast<float>(w), static_cast<float>(h)};
        bool offscreen = use_target(w, h);

        list_.build(world, screen_);
        draws_.clear();
        verts_.clear();
        indices_.clear();
        for (const DrawItem& item : list_.items()) {
            switch (item.kind) {
                case DrawKind::Sprite: add_sprite(static_cast<SpriteRenderer&>(*item.component), item.space); break;
                case DrawKind::Image: add_image(static_cast<Image&>(*item.component), item.space); break;
                case DrawKind::Text: add_text(static_cast<Text&>(*item.component), item.space); break;
                case DrawKind::Particles: add_particles(static_cast<ParticleSystem&>(*item.component), item.space); break;
            }
        }

        Color bg = list_.background();
        SDL_Color clear{byte(bg.r), byte(bg.g), byte(bg.b), 255};
        size_t kept = offscreen && options_.keep_backdrop ? draw_backdrop(clear, w, h) : 0;
        if (kept == 0) {
            SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
            SDL_RenderClear(renderer_);
        }
        for (size_t i = kept; i < draws_.size(); ++i) send(draws_[i]);

        if (offscreen) {
            SDL_SetRenderTarget(renderer_, nullptr);
            SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
        } else {
            keep_frame(w, h);  // no off-screen pictures here: read the frame back before it is shown
        }
        SDL_RenderPresent(renderer_);
        have_frame_ = true;
        sprites_.end_frame();
        texts_.end_frame();
    }

    bool capture_png(const std::filesystem::path& file, Vec2 screen_size) override {
        if (!have_frame_) {
            NullRenderer blank;
            return blank.capture_png(file, screen_size);
        }
        if (target_) {
            SDL_SetRenderTarget(renderer_, target_);
            keep_frame(target_w_, target_h_);
            SDL_SetRenderTarget(renderer_, nullptr);
        }
        if (!last_frame_) return false;
        if (IMG_SavePNG(last_frame_, file.string().c_str()) != 0) {
            std::fprintf(stderr, "RENDER: cannot write %s: %s\n", file.string().c_str(), IMG_GetError());
            return false;
        }
        return true;
    }

private:
    // Draws into the off-screen picture when the renderer can; false to draw on the window.
    bool use_target(int w, int h) {
        if (!targets_) return false;
        if (!target_ || target_w_ != w || target_h_ != h) {
            if (target_) SDL_DestroyTexture(target_);
            // No alpha byte: the frame is opaque, and pictures blend onto it on SDL's fast path.
            target_ = SDL_CreateTexture(renderer_, kFrameFormat, SDL_TEXTUREACCESS_TARGET, w, h);
            if (!target_) target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
            target_w_ = w;
            target_h_ = h;
            if (!target_) {
                std::fprintf(stderr, "RENDER: no off-screen picture (%s); captures read the window back each frame\n", SDL_GetError());
                targets_ = false;
                return false;
            }
        }
        return SDL_SetRenderTarget(renderer_, target_) == 0;
    }

    void keep_frame(int w, int h) {
        if (!last_frame_ || last_frame_->w != w || last_frame_->h != h) {
            if (last_frame_) SDL_FreeSurface(last_frame_);
            last_frame_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        }
        if (last_frame_) SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, last_frame_->pixels, last_frame_->pitch);
    }

    // Brings the backdrop picture up to date and copies it into the frame; returns how many
    // leading draws it stood for (0: nothing was copied, the frame still needs clearing).
    size_t draw_backdrop(SDL_Color clear, int w, int h) {
        unsigned released = sprites_.released() + texts_.released();
        bool reset = clear.r != backdrop_clear_.r || clear.g != backdrop_clear_.g || clear.b != backdrop_clear_.b ||
                     w != backdrop_w_ || h != backdrop_h_ || released != backdrop_released_;
        backdrop_clear_ = clear;
        backdrop_released_ = released;
        sdl::Backdrop::Plan plan = backdrop_.plan(draws_, reset);
        if (plan.compose > 0) {
            if (!backdrop_ready(w, h) || SDL_SetRenderTarget(renderer_, backdrop_picture_) != 0) {
                backdrop_.forget();
                SDL_SetRenderTarget(renderer_, target_);
                return 0;
            }
            SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
            SDL_RenderClear(renderer_);
            for (size_t i = 0; i < plan.compose; ++i) send(draws_[i]);
            SDL_SetRenderTarget(renderer_, target_);
        }
        if (plan.kept == 0) return 0;
        SDL_RenderCopy(renderer_, backdrop_picture_, nullptr, nullptr);
        return plan.kept;
    }

    bool backdrop_ready(int w, int h) {
        if (backdrop_picture_ && backdrop_w_ == w && backdrop_h_ == h) return true;
        if (backdrop_picture_) SDL_DestroyTexture(backdrop_picture_);
        Uint32 format = SDL_PIXELFORMAT_ARGB8888;
        SDL_QueryTexture(target_, &format, nullptr, nullptr, nullptr);
        backdrop_picture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
        backdrop_w_ = backdrop_picture_ ? w : 0;
        backdrop_h_ = backdrop_picture_ ? h : 0;
        if (!backdrop_picture_) return false;
        SDL_SetTextureBlendMode(backdrop_picture_, SDL_BLENDMODE_NONE);  // opaque: a copy, not a blend
        return true;
    }

    // Hands one draw to SDL. Unturned, unmirrored pictures take SDL's plain copy, cut to the
    // screen, which the software renderer does without the intermediate pictures a turned or
    // stretched-past-the-edge copy needs; plain rectangles are fills.
    void send(const sdl::Blit& b) {
        if (b.particles) {
            SDL_SetTextureColorMod(b.texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(b.texture, 255);
            SDL_RenderGeometry(renderer_, b.texture, verts_.data() + b.first_vertex, b.vertices, indices_.data() + b.first_index,
                               b.indices);
            return;
        }
        if (!b.texture) {
            if (b.tint.a < 255 && software_ && b.dst.w * b.dst.h >= kVeilArea && veil(b)) return;
            SDL_SetRenderDrawBlendMode(renderer_, b.tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer_, b.tint.r, b.tint.g, b.tint.b, b.tint.a);
            SDL_RenderFillRectF(renderer_, &b.dst);
            return;
        }
        SDL_SetTextureColorMod(b.texture, b.tint.r, b.tint.g, b.tint.b);
        SDL_SetTextureAlphaMod(b.texture, b.tint.a);
        if (b.opaque) SDL_SetTextureBlendMode(b.texture, b.tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        if (b.degrees == 0 && b.flip == SDL_FLIP_NONE)
            copy_on_screen(b);
        else
            SDL_RenderCopyExF(renderer_, b.texture, nullptr, &b.dst, b.degrees, &b.centre, static_cast<SDL_RendererFlip>(b.flip));
    }

    // A large see-through fill (a veil over the scene, a fade) drawn in software as copies of
    // a strip of its colour: SDL blends a faded copy of an opaque picture about three times
    // faster than it blends a fill. False when the strip cannot be made.
    bool veil(const sdl::Blit& b) {
        int x0 = std::max(0, static_cast<int>(b.dst.x)), y0 = std::max(0, static_cast<int>(b.dst.y));
        int x1 = std::min(static_cast<int>(screen_.x), static_cast<int>(b.dst.x + b.dst.w));
        int y1 = std::min(static_cast<int>(screen_.y), static_cast<int>(b.dst.y + b.dst.h));
        if (x1 <= x0 || y1 <= y0) return true;
        Uint32 colour = (Uint32{b.tint.r} << 16) | (Uint32{b.tint.g} << 8) | b.tint.b;
        if (!veil_ || veil_colour_ != colour || veil_w_ < x1 - x0) {
            if (veil_) SDL_DestroyTexture(veil_);
            veil_w_ = std::max(x1 - x0, static_cast<int>(screen_.x));
            veil_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, veil_w_, kVeilRows);
            if (!veil_) return false;
            std::vector<Uint32> row(static_cast<size_t>(veil_w_) * kVeilRows, colour);
            SDL_UpdateTexture(veil_, nullptr, row.data(), veil_w_ * 4);
            SDL_SetTextureBlendMode(veil_, SDL_BLENDMODE_BLEND);
            veil_colour_ = colour;
        }
        SDL_SetTextureAlphaMod(veil_, b.tint.a);
        for (int y = y0; y < y1; y += kVeilRows) {
            SDL_Rect src{0, 0, x1 - x0, std::min(kVeilRows, y1 - y)};
            SDL_Rect dst{x0, y, src.w, src.h};
            SDL_RenderCopy(renderer_, veil_, &src, &dst);
        }
        return true;
    }

    // Copies only the texels that land on the screen.
    void copy_on_screen(const sdl::Blit& b) {
        const SDL_FRect& d = b.dst;
        float x0 = std::max(d.x, 0.0f), y0 = std::max(d.y, 0.0f);
        float x1 = std::min(d.x + d.w, screen_.x), y1 = std::min(d.y + d.h, screen_.y);
        if (x1 <= x0 || y1 <= y0) return;
        if (x0 == d.x && y0 == d.y && x1 == d.x + d.w && y1 == d.y + d.h) {
            SDL_RenderCopyF(renderer_, b.texture, nullptr, &d);
            return;
        }
        // Whole texels outward from the visible part, and where exactly they land.
        float sx = b.texture_w / d.w, sy = b.texture_h / d.h;
        int u0 = std::clamp(static_cast<int>(std::floor((x0 - d.x) * sx)), 0, b.texture_w);
        int v0 = std::clamp(static_cast<int>(std::floor((y0 - d.y) * sy)), 0, b.texture_h);
        int u1 = std::clamp(static_cast<int>(std::ceil((x1 - d.x) * sx)), 0, b.texture_w);
        int v1 = std::clamp(static_cast<int>(std::ceil((y1 - d.y) * sy)), 0, b.texture_h);
        if (u1 <= u0 || v1 <= v0) return;
        SDL_Rect src{u0, v0, u1 - u0, v1 - v0};
        SDL_FRect dst{d.x + u0 / sx, d.y + v0 / sy, (u1 - u0) / sx, (v1 - v0) / sy};
        SDL_RenderCopyF(renderer_, b.texture, &src, &dst);
    }

    // Whether a picture `w` × `h` pixels whose pivot is at `at` can touch the screen
    // (turned any way, no corner is further from the pivot than w + h).
    bool on_screen(Vec2 at, float w, float h) const {
        float r = w + h;
        return w > 0.01f && h > 0.01f && at.x + r >= 0 && at.x - r <= screen_.x && at.y + r >= 0 && at.y - r <= screen_.y;
    }

    // Adds a draw of `texture` (none: a plain rectangle) `w` × `h` pixels with its pivot
    // (0..1 from the bottom-left) at pixel `at`, turned `degrees` counter-clockwise.
    void blit(const Picture& texture, Vec2 at, float w, float h, Vec2 pivot, float degrees, bool mirror_x, bool mirror_y,
              Color tint) {
        if (tint.a <= 0) return;
        float px = mirror_x ? 1 - pivot.x : pivot.x;
        float py = mirror_y ? 1 - pivot.y : pivot.y;
        sdl::Blit b;
        b.texture = texture.texture;
        b.texture_w = texture.width;
        b.texture_h = texture.height;
        b.opaque = texture.opaque;
        b.dst = {at.x - px * w, at.y - (1 - py) * h, w, h};
        b.centre = {px * w, (1 - py) * h};
        b.degrees = -degrees;
        b.flip = (mirror_x ? SDL_FLIP_HORIZONTAL : 0) | (mirror_y ? SDL_FLIP_VERTICAL : 0);
        b.tint = {byte(tint.r), byte(tint.g), byte(tint.b), byte(tint.a)};
        if (!b.texture && (b.degrees != 0 || b.flip)) {
            if (!white_) return;
            b.texture = white_;  // a turned rectangle: a stretched white pixel
            b.texture_w = b.texture_h = 1;
        }
        // A picture made at the size it is drawn lands on whole pixels, so it is copied, not
        // resampled.
        if (b.texture && b.degrees == 0 && std::abs(w - b.texture_w) < 1 && std::abs(h - b.texture_h) < 1) {
            b.dst = {std::round(b.dst.x), std::round(b.dst.y), static_cast<float>(b.texture_w), static_cast<float>(b.texture_h)};
            b.centre = {std::round(b.centre.x), std::round(b.centre.y)};
        }
        draws_.push_back(b);
    }

    void add_sprite(const SpriteRenderer& s, const Space& space) {
        const Sprite& sprite = *s.sprite_ref;
        const Transform& t = s.transform();
        Vec2 scale = t.world_scale();
        float w = std::abs(scale.x) * sprite.size.x * space.pixels_per_unit;
        float h = std::abs(scale.y) * sprite.size.y * space.pixels_per_unit;
        Vec2 at = space.to_pixel(t.world_position().xy());
        if (s.tint.a <= 0 || !on_screen(at, w, h)) return;
        const sdl::SpritePicture* pic = sprites_.get(sprite, w, h, s.game_object().path());
        if (!pic) return;
        blit(picture(*pic), at, w, h, sprite.pivot, t.world_rotation(), (scale.x < 0) != s.flip_x, scale.y < 0, tint_over(*pic, s.tint));
    }

    void add_image(const Image& image, const Space& space) {
        const Transform& t = image.transform();
        const Sprite* sprite = image.sprite_ref.get();
        Vec2 size = image.size;
        if (sprite && size.x == 0 && size.y == 0) size = sprite->size * 100;
        if (sprite && image.preserve_aspect && sprite->size.x > 0 && sprite->size.y > 0 && size.x > 0 && size.y > 0) {
            float aspect = sprite->size.x / sprite->size.y;
            if (size.x / size.y > aspect)
                size.x = size.y * aspect;
            else
                size.y = size.x / aspect;
        }
        Vec2 scale = t.world_scale();
        float w = std::abs(scale.x) * size.x * space.pixels_per_unit;
        float h = std::abs(scale.y) * size.y * space.pixels_per_unit;
        Vec2 at = space.to_pixel(t.world_position().xy());
        if (image.tint.a <= 0 || !on_screen(at, w, h)) return;
        const sdl::SpritePicture* pic = sprite ? sprites_.get(*sprite, w, h, image.game_object().path()) : nullptr;
        if (sprite && !pic) return;
        blit(pic ? picture(*pic) : Picture{}, at, w, h, {0.5f, 0.5f}, t.world_rotation(), scale.x < 0, scale.y < 0,
             pic ? tint_over(*pic, image.tint) : image.tint);
    }

    void add_text(const Text& text, const Space& space) {
        if (text.tint.a <= 0) return;
        const Transform& t = text.transform();
        Vec2 scale = t.world_scale();
        float sx = std::abs(scale.x), sy = std::abs(scale.y);
        float exact = text.font_size * sy * space.pixels_per_unit;
        if (exact < 2 || sx <= 0) return;
        // Set at the size it shows, so it stays crisp; very large text is set smaller and stretched.
        float set_size = std::min(std::round(exact), kMaxTextPixels);
        float shrink = set_size / exact;
        float box_w = text.box.x * sx * space.pixels_per_unit;
        float box_h = text.box.y * sy * space.pixels_per_unit;
        int wrap = box_w > 0 ? static_cast<int>(box_w * shrink) : 0;
        sdl::TextAlign align = text.align == "left" ? sdl::TextAlign::Left : text.align == "right" ? sdl::TextAlign::Right : sdl::TextAlign::Center;
        Vec2 at = space.to_pixel(t.world_position().xy());
        if (!on_screen(at, std::max(box_w, 1.0f) * 2, std::max(box_h, exact) * 2)) return;
        const sdl::TextPicture* pic = texts_.get(text.value(), static_cast<int>(set_size), wrap, align, text.font_size >= 60);
        if (!pic) return;
        float w = pic->width / shrink * (sx / sy), h = pic->height / shrink;
        // Lines are placed across the box by the alignment and centred down it; the box
        // turns with the object, so the offset turns too.
        float dx = align == sdl::TextAlign::Left ? (w - box_w) / 2 : align == sdl::TextAlign::Right ? (box_w - w) / 2 : 0;
        if (box_w <= 0) dx = 0;
        if (scale.x < 0) dx = -dx;
        float radians = t.world_rotation() * 3.14159265f / 180;
        Vec2 centre{at.x + dx * std::cos(radians), at.y - dx * std::sin(radians)};
        blit(picture(*pic), centre, w, h, {0.5f, 0.5f}, t.world_rotation(), scale.x < 0, scale.y < 0, text.tint);
    }

    void add_particles(const ParticleSystem& ps, const Space& space) {
        const auto& particles = ps.particles();
        Vec2 origin = ps.transform().world_position().xy();
        float side = ps.size * space.pixels_per_unit;
        if (side <= 0.01f) return;
        SDL_Texture* tex = white_;
        float aspect = 1;
        if (const Sprite* sprite = ps.particle.get()) {
            if (sprite->size.y > 0) aspect = sprite->size.x / sprite->size.y;
            const sdl::SpritePicture* pic = sprites_.get(*sprite, side * aspect, side, ps.game_object().path());
            if (!pic) return;
            if (pic->texture) tex = pic->texture;
        }
        float hw = side * aspect / 2, hh = side / 2;
        sdl::Blit b;
        b.texture = tex;
        b.particles = true;
        b.first_vertex = static_cast<int>(verts_.size());
        b.first_index = static_cast<int>(indices_.size());
        for (const auto& p : particles) {
            float k = ps.lifetime > 0 ? std::clamp(p.age / ps.lifetime, 0.0f, 1.0f) : 1.0f;
            Color c{lerp(ps.start_color.r, ps.end_color.r, k), lerp(ps.start_color.g, ps.end_color.g, k),
                    lerp(ps.start_color.b, ps.end_color.b, k), lerp(ps.start_color.a, ps.end_color.a, k)};
            if (c.a <= 0) continue;
            Vec2 at = space.to_pixel(origin + p.position);
            if (!on_screen(at, hw * 2, hh * 2)) continue;
            SDL_Color col{byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
            int base = static_cast<int>(verts_.size()) - b.first_vertex;
            verts_.push_back({{at.x - hw, at.y - hh}, col, {0, 0}});
            verts_.push_back({{at.x + hw, at.y - hh}, col, {1, 0}});
            verts_.push_back({{at.x + hw, at.y + hh}, col, {1, 1}});
            verts_.push_back({{at.x - hw, at.y + hh}, col, {0, 1}});
            for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
        }
        b.vertices = static_cast<int>(verts_.size()) - b.first_vertex;
        b.indices = static_cast<int>(indices_.size()) - b.first_index;
        if (b.vertices > 0) draws_.push_back(b);
    }

    struct Destroy {
        void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    };
    std::unique_ptr<SDL_Renderer, Destroy> owner_;  // first, so it goes after every texture
    SDL_Renderer* renderer_;
    SdlRendererOptions options_;
    sdl::SpriteCache sprites_;
    sdl::TextCache texts_;
    sdl::DrawList list_;
    Vec2 screen_;
    SDL_Texture* white_ = nullptr;
    bool software_ = false;
    SDL_Texture* veil_ = nullptr;  // a strip of one colour, for veils in software
    Uint32 veil_colour_ = 0;
    int veil_w_ = 0;
    bool targets_ = true;
    SDL_Texture* target_ = nullptr;
    int target_w_ = 0, target_h_ = 0;
    SDL_Surface* last_frame_ = nullptr;
    bool have_frame_ = false;
    std::vector<sdl::Blit> draws_;  // this frame's, bottom first
    std::vector<SDL_Vertex> verts_;  // every particle system's, in order
    std::vector<int> indices_;
    sdl::Backdrop backdrop_;
    SDL_Texture* backdrop_picture_ = nullptr;
    int backdrop_w_ = 0, backdrop_h_ = 0;
    SDL_Color backdrop_clear_{0, 0, 0, 0};
    unsigned backdrop_released_ = 0;
};

}  // namespace

namespace {
bool software_asked() {
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    return driver && SDL_strcasecmp(driver, "software") == 0;
}

// The software renderer draws into the window's surface, which SDL otherwise backs with an
// OpenGL texture: that loads the whole GL driver (tens of MB) only to upload each frame.
// A plain window surface is the cheaper way to show pixels drawn on the CPU. The default
// priority leaves an SDL_FRAMEBUFFER_ACCELERATION the user set in charge.
void plain_window_surface() { SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT); }

// The name of the OpenGL implementation behind `r` when it rasterises on the CPU (Mesa's
// llvmpipe or softpipe, on machines without a graphics card or in a virtual display): SDL
// counts it as accelerated, but for this game SDL's own software renderer is faster, starts
// sooner and needs a fraction of the memory. Empty for real hardware and other renderers.
std::string gl_on_cpu(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) != 0 || SDL_strncmp(info.name, "opengl", 6) != 0) return {};
    using GetString = const unsigned char* (*)(unsigned);
    auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!get_string || !SDL_GL_GetCurrentContext()) return {};
    constexpr unsigned kGlRenderer = 0x1F01;
    const char* name = reinterpret_cast<const char*>(get_string(kGlRenderer));
    if (!name) return {};
    for (const char* cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (SDL_strstr(name, cpu)) return name;
    return {};
}
}  // namespace

std::unique_ptr<Renderer> make_sdl_renderer(SDL_Window* window, SdlRendererOptions options) {
    if (software_asked()) plain_window_surface();
    SDL_Renderer* r = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (r && !SDL_GetHint(SDL_HINT_RENDER_DRIVER)) {
        if (std::string cpu = gl_on_cpu(r); !cpu.empty()) {
            std::fprintf(stderr, "RENDER: OpenGL here is %s, drawn on the CPU; drawing with SDL's software renderer instead\n",
                         cpu.c_str());
            SDL_DestroyRenderer(r);
            r = nullptr;
        }
    }
    if (!r && window) {
        plain_window_surface();
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    SDL_RendererInfo info{};
    if (r && SDL_GetRendererInfo(r, &info) == 0)
        std::fprintf(stderr, "RENDER: %s (%s)\n", (info.flags & SDL_RENDERER_ACCELERATED) ? "accelerated" : "software", info.name);
    else
        std::fprintf(stderr, "RENDER: no renderer for this window (%s); nothing will be drawn\n", SDL_GetError());
    return std::make_unique<SdlRenderer>(r, options);
}

}  // namespace engine
