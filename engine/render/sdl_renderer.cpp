// The SDL renderer: each frame draws the World's draw list (sdl_draw_list.h) into an
// off-screen picture, shows it, and keeps it for screen captures.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/render.h"
#include "engine/render/renderer.h"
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

// Text is set at the pixel size it shows; past this it is drawn larger instead.
constexpr float kMaxTextPixels = 512;

class SdlRenderer final : public Renderer {
public:
    // Takes ownership of `renderer` (null: draws nothing).
    explicit SdlRenderer(SDL_Renderer* renderer) : owner_(renderer), renderer_(renderer), sprites_(renderer), texts_(renderer) {
        set_asset_root(FORESIGHT_ASSET_DIR);
        if (!renderer_) return;
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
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
        Color bg = list_.background();
        SDL_SetRenderDrawColor(renderer_, byte(bg.r), byte(bg.g), byte(bg.b), 255);
        SDL_RenderClear(renderer_);
        for (const DrawItem& item : list_.items()) {
            switch (item.kind) {
                case DrawKind::Sprite: draw_sprite(static_cast<SpriteRenderer&>(*item.component), item.space); break;
                case DrawKind::Image: draw_image(static_cast<Image&>(*item.component), item.space); break;
                case DrawKind::Text: draw_text(static_cast<Text&>(*item.component), item.space); break;
                case DrawKind::Particles: draw_particles(static_cast<ParticleSystem&>(*item.component), item.space); break;
            }
        }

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
            target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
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

    // Whether a picture `w` × `h` pixels whose pivot is at `at` can touch the screen
    // (turned any way, no corner is further from the pivot than w + h).
    bool on_screen(Vec2 at, float w, float h) const {
        float r = w + h;
        return w > 0.01f && h > 0.01f && at.x + r >= 0 && at.x - r <= screen_.x && at.y + r >= 0 && at.y - r <= screen_.y;
    }

    // Draws `texture` (white when null: a plain rectangle) `w` × `h` pixels with its pivot
    // (0..1 from the bottom-left) at pixel `at`, turned `degrees` counter-clockwise.
    void blit(SDL_Texture* texture, Vec2 at, float w, float h, Vec2 pivot, float degrees, bool mirror_x, bool mirror_y, Color tint) {
        if (!texture) texture = white_;
        if (!texture || tint.a <= 0) return;
        float px = mirror_x ? 1 - pivot.x : pivot.x;
        float py = mirror_y ? 1 - pivot.y : pivot.y;
        SDL_FRect dst{at.x - px * w, at.y - (1 - py) * h, w, h};
        SDL_FPoint centre{px * w, (1 - py) * h};
        int flip = (mirror_x ? SDL_FLIP_HORIZONTAL : 0) | (mirror_y ? SDL_FLIP_VERTICAL : 0);
        SDL_SetTextureColorMod(texture, byte(tint.r), byte(tint.g), byte(tint.b));
        SDL_SetTextureAlphaMod(texture, byte(tint.a));
        SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, -degrees, &centre, static_cast<SDL_RendererFlip>(flip));
    }

    void draw_sprite(const SpriteRenderer& s, const Space& space) {
        const Sprite& sprite = *s.sprite_ref;
        const Transform& t = s.transform();
        Vec2 scale = t.world_scale();
        float w = std::abs(scale.x) * sprite.size.x * space.pixels_per_unit;
        float h = std::abs(scale.y) * sprite.size.y * space.pixels_per_unit;
        Vec2 at = space.to_pixel(t.world_position().xy());
        if (s.tint.a <= 0 || !on_screen(at, w, h)) return;
        SDL_Texture* tex = sprites_.get(sprite, w, h, s.game_object().path());
        if (!tex) return;
        blit(tex, at, w, h, sprite.pivot, t.world_rotation(), (scale.x < 0) != s.flip_x, scale.y < 0, s.tint);
    }

    void draw_image(const Image& image, const Space& space) {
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
        SDL_Texture* tex = sprite ? sprites_.get(*sprite, w, h, image.game_object().path()) : nullptr;
        if (sprite && !tex) return;
        blit(tex, at, w, h, {0.5f, 0.5f}, t.world_rotation(), scale.x < 0, scale.y < 0, image.tint);
    }

    void draw_text(const Text& text, const Space& space) {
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
        blit(pic->texture, centre, w, h, {0.5f, 0.5f}, t.world_rotation(), scale.x < 0, scale.y < 0, text.tint);
    }

    void draw_particles(const ParticleSystem& ps, const Space& space) {
        const auto& particles = ps.particles();
        Vec2 origin = ps.transform().world_position().xy();
        float side = ps.size * space.pixels_per_unit;
        if (side <= 0.01f) return;
        SDL_Texture* tex = white_;
        float aspect = 1;
        if (const Sprite* sprite = ps.particle.get()) {
            if (sprite->size.y > 0) aspect = sprite->size.x / sprite->size.y;
            tex = sprites_.get(*sprite, side * aspect, side, ps.game_object().path());
            if (!tex) return;
        }
        float hw = side * aspect / 2, hh = side / 2;
        verts_.clear();
        indices_.clear();
        for (const auto& p : particles) {
            float k = ps.lifetime > 0 ? std::clamp(p.age / ps.lifetime, 0.0f, 1.0f) : 1.0f;
            Color c{lerp(ps.start_color.r, ps.end_color.r, k), lerp(ps.start_color.g, ps.end_color.g, k),
                    lerp(ps.start_color.b, ps.end_color.b, k), lerp(ps.start_color.a, ps.end_color.a, k)};
            if (c.a <= 0) continue;
            Vec2 at = space.to_pixel(origin + p.position);
            if (!on_screen(at, hw * 2, hh * 2)) continue;
            SDL_Color col{byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
            int base = static_cast<int>(verts_.size());
            verts_.push_back({{at.x - hw, at.y - hh}, col, {0, 0}});
            verts_.push_back({{at.x + hw, at.y - hh}, col, {1, 0}});
            verts_.push_back({{at.x + hw, at.y + hh}, col, {1, 1}});
            verts_.push_back({{at.x - hw, at.y + hh}, col, {0, 1}});
            for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
        }
        if (verts_.empty()) return;
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        SDL_RenderGeometry(renderer_, tex, verts_.data(), static_cast<int>(verts_.size()), indices_.data(), static_cast<int>(indices_.size()));
    }

    struct Destroy {
        void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    };
    std::unique_ptr<SDL_Renderer, Destroy> owner_;  // first, so it goes after every texture
    SDL_Renderer* renderer_;
    sdl::SpriteCache sprites_;
    sdl::TextCache texts_;
    sdl::DrawList list_;
    Vec2 screen_;
    SDL_Texture* white_ = nullptr;
    bool targets_ = true;
    SDL_Texture* target_ = nullptr;
    int target_w_ = 0, target_h_ = 0;
    SDL_Surface* last_frame_ = nullptr;
    bool have_frame_ = false;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
};

}  // namespace

std::unique_ptr<Renderer> make_sdl_renderer(SDL_Window* window) {
    SDL_Renderer* r = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (!r && window) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    SDL_RendererInfo info{};
    if (r && SDL_GetRendererInfo(r, &info) == 0)
        std::fprintf(stderr, "RENDER: %s (%s)\n", (info.flags & SDL_RENDERER_ACCELERATED) ? "accelerated" : "software", info.name);
    else
        std::fprintf(stderr, "RENDER: no renderer for this window (%s); nothing will be drawn\n", SDL_GetError());
    return std::make_unique<SdlRenderer>(r);
}

}  // namespace engine
