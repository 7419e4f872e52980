#include "engine/render/sdl_sprite_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "engine/core/visual.h"

namespace engine::sdl {

namespace {
// Released after this many frames without being drawn (about half a minute).
constexpr unsigned kKeepFrames = 1800;
constexpr unsigned kSweepEvery = 300;
constexpr int kMinSide = 8;

bool is_svg(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".svg";
}
}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer) : renderer_(renderer), max_side_(4096) {
    SDL_RendererInfo info{};
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) {
        int limit = std::min(info.max_texture_width, info.max_texture_height);
        if (limit > 0) max_side_ = std::min(max_side_, limit);
    }
}

SpriteCache::~SpriteCache() { release_all(); }

void SpriteCache::release_all() {
    for (auto& [key, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    entries_.clear();
    failed_.clear();
}

void SpriteCache::set_root(std::filesystem::path root) {
    if (root == root_) return;
    release_all();
    root_ = std::move(root);
}

SDL_Texture* SpriteCache::get(const Sprite& sprite, float width, float height, const std::string& user) {
    if (sprite.path.empty() || failed_.count(sprite.path)) return nullptr;
    std::filesystem::path file = root_ / sprite.path;
    // SVGs are fit to their longer side (by the sprite's own shape), rounded up to a
    // half-octave so a zoom or a pulse rasterises a few sizes, not one per frame.
    int step = 0, fit_w = 0, fit_h = 0;
    if (is_svg(file)) {
        bool wide = sprite.size.x >= sprite.size.y;
        float need = std::clamp(wide ? width : height, static_cast<float>(kMinSide), static_cast<float>(max_side_));
        int half_octaves = static_cast<int>(std::ceil(2 * std::log2(need) - 1e-3));
        int side = std::min(max_side_, static_cast<int>(std::ceil(std::pow(2.0, half_octaves / 2.0))));
        step = wide ? half_octaves : -half_octaves;
        (wide ? fit_w : fit_h) = side;
    }
    auto key = std::make_pair(sprite.path, step);
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.last_used = frame_;
        return it->second.texture;
    }
    std::string error;
    SDL_Texture* t = load(file, fit_w, fit_h, error);
    if (!t) {
        std::fprintf(stderr, "RENDER: cannot draw sprite '%s' of '%s': %s\n", sprite.path.c_str(), user.c_str(), error.c_str());
        failed_.insert(sprite.path);
        return nullptr;
    }
    entries_[key] = {t, frame_};
    return t;
}

SDL_Texture* SpriteCache::load(const std::filesystem::path& file, int width, int height, std::string& error) {
    if (!std::filesystem::is_regular_file(file)) {
        error = "no file " + file.string();
        return nullptr;
    }
    SDL_Surface* surface = nullptr;
    if (is_svg(file)) {
        std::ifstream in(file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The SVG reader leaks on text it cannot parse at all; such a file is plainly no SVG.
        if (text.find("<svg") == std::string::npos) {
            error = file.string() + " is not an SVG file (no <svg> element)";
            return nullptr;
        }
        SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
        if (rw) {
            surface = IMG_LoadSizedSVG_RW(rw, width, height);
            SDL_RWclose(rw);
        }
    } else {
        surface = IMG_Load(file.string().c_str());
    }
    if (!surface || surface->w <= 0 || surface->h <= 0) {
        error = file.string() + (surface ? " has no drawable area" : std::string(" cannot be read: ") + IMG_GetError());
        if (surface) SDL_FreeSurface(surface);
        return nullptr;
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!t) {
        error = std::string("no texture: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

void SpriteCache::end_frame() {
    ++frame_;
    if (frame_ % kSweepEvery != 0) return;
    std::erase_if(entries_, [&](auto& kv) {
        if (frame_ - kv.second.last_used < kKeepFrames) return false;
        SDL_DestroyTexture(kv.second.texture);
        return true;
    });
}

}  // namespace engine::sdl
