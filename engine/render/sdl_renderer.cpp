// The SDL renderer: world sprites through the main camera, then canvases, sorted by layer and
// order; SVG sprites are rasterised by SDL_image once and cached.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <iostream>
#include <map>

#include "engine/core/world.h"
#include "engine/render/render.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui.h"

namespace engine {

namespace {

class SdlRenderer final : public Renderer {
public:
    explicit SdlRenderer(SDL_Window* window) {
        renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        SDL_RendererInfo info{};
        if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0)
            std::cerr << "RENDER: " << (info.flags & SDL_RENDERER_ACCELERATED ? "accelerated" : "software") << " ("
                      << info.name << ")\n";
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    ~SdlRenderer() override {
        for (auto& [k, t] : textures_)
            if (t) SDL_DestroyTexture(t);
        if (renderer_) SDL_DestroyRenderer(renderer_);
    }

    void set_asset_root(const std::filesystem::path& root) override { root_ = root; }

    void render(World& world, Vec2) override {
        if (!renderer_) return;
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        Camera* cam = nullptr;
        for (Component* c : world.components_in_order())
            if (auto* k = dynamic_cast<Camera*>(c); k && k->main && k->is_active_and_enabled()) {
                cam = k;
                break;
            }
        Color bg = cam ? cam->background : Color{0, 0, 0, 1};
        SDL_SetRenderDrawColor(renderer_, byte(bg.r), byte(bg.g), byte(bg.b), 255);
        SDL_RenderClear(renderer_);

        float ortho = cam ? cam->orthographic_size : 5;
        Vec3 eye = cam ? cam->transform().world_position() : Vec3{};
        float world_ppu = h / (2 * ortho);

        struct Item {
            int layer, order;
            size_t seq;
            Component* c;
        };
        std::vector<Item> items;
        size_t seq = 0;
        for (Component* c : world.components_in_order()) {
            ++seq;
            if (!c->is_active_and_enabled()) continue;
            if (auto* s = dynamic_cast<SpriteRenderer*>(c)) {
                items.push_back({layer_rank(s->sorting_layer), s->order_in_layer, seq, c});
            } else if (auto* img = dynamic_cast<Image*>(c)) {
                if (Canvas* cv = canvas_of(img->game_object())) items.push_back({cv->sorting_layer == "UI" ? 1 : 0, cv->sorting_order, seq, c});
            }
        }
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            return std::tie(a.layer, a.order, a.seq) < std::tie(b.layer, b.order, b.seq);
        });
        for (auto& it : items) {
            if (auto* s = dynamic_cast<SpriteRenderer*>(it.c)) {
                if (!s->sprite_ref) continue;
                Vec3 p = s->transform().world_position();
                Vec2 sc = s->transform().world_scale();
                float pw = s->sprite_ref->size.x * std::abs(sc.x) * world_ppu;
                float ph = s->sprite_ref->size.y * std::abs(sc.y) * world_ppu;
                float cx = w / 2.0f + (p.x - eye.x) * world_ppu, cy = h / 2.0f - (p.y - eye.y) * world_ppu;
                bool flip = (sc.x < 0) != s->flip_x;
                draw(s->sprite_ref->path, s->tint, cx, cy, pw, ph, -s->transform().world_rotation(), flip);
            } else if (auto* img = dynamic_cast<Image*>(it.c)) {
                Canvas* cv = canvas_of(img->game_object());
                Vec3 p = img->transform().world_position();
                Vec3 o = cv->transform().world_position();
                Vec2 sc = img->transform().world_scale();
                float ppu = cv->world_space ? world_ppu : h / std::max(1.0f, cv->reference_resolution.y);
                float cx, cy;
                if (cv->world_space) {
                    cx = w / 2.0f + (p.x - eye.x) * world_ppu;
                    cy = h / 2.0f - (p.y - eye.y) * world_ppu;
                } else {
                    cx = w / 2.0f + (p.x - o.x) * ppu;
                    cy = h / 2.0f - (p.y - o.y) * ppu;
                }
                float pw = img->size.x * std::abs(sc.x) * ppu, ph = img->size.y * std::abs(sc.y) * ppu;
                if (img->sprite_ref)
                    draw(img->sprite_ref->path, img->tint, cx, cy, pw, ph, 0, sc.x < 0);
                else {
                    SDL_FRect r{cx - pw / 2, cy - ph / 2, pw, ph};
                    SDL_SetRenderDrawColor(renderer_, byte(img->tint.r), byte(img->tint.g), byte(img->tint.b), byte(img->tint.a));
                    SDL_RenderFillRectF(renderer_, &r);
                }
            }
        }
        capture_frame(w, h);
        SDL_RenderPresent(renderer_);
    }

    bool capture_png(const std::filesystem::path& file, Vec2) override {
        if (!last_frame_) return false;
        return IMG_SavePNG(last_frame_, file.string().c_str()) == 0;
    }

private:
    static Uint8 byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); }

    SDL_Texture* texture(const std::string& rel) {
        auto it = textures_.find(rel);
        if (it != textures_.end()) return it->second;
        SDL_Texture* t = IMG_LoadTexture(renderer_, (root_ / rel).string().c_str());
        if (!t) std::cerr << "RENDER: cannot load sprite " << rel << ": " << IMG_GetError() << "\n";
        textures_[rel] = t;
        return t;
    }

    void draw(const std::string& rel, Color tint, float cx, float cy, float pw, float ph, float degrees, bool flip) {
        SDL_Texture* t = texture(rel);
        if (!t) return;
        SDL_SetTextureColorMod(t, byte(tint.r), byte(tint.g), byte(tint.b));
        SDL_SetTextureAlphaMod(t, byte(tint.a));
        SDL_FRect dst{cx - pw / 2, cy - ph / 2, pw, ph};
        SDL_RenderCopyExF(renderer_, t, nullptr, &dst, degrees, nullptr, flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    }

    void capture_frame(int w, int h) {
        if (!last_frame_ || last_frame_->w != w || last_frame_->h != h) {
            if (last_frame_) SDL_FreeSurface(last_frame_);
            last_frame_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        }
        if (last_frame_) SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, last_frame_->pixels, last_frame_->pitch);
    }

    SDL_Renderer* renderer_ = nullptr;
    std::filesystem::path root_ = "assets";
    std::map<std::string, SDL_Texture*> textures_;
    SDL_Surface* last_frame_ = nullptr;
};

}  // namespace

std::unique_ptr<Renderer> make_sdl_renderer(SDL_Window* window) { return std::make_unique<SdlRenderer>(window); }

}  // namespace engine
