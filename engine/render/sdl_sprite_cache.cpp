#include "engine/render/sdl_sprite_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/visual.h"
#include "engine/io/assets.h"

namespace engine::sdl {

namespace {
// Released after this many frames without being drawn: about half a minute for a picture
// at a drawn size, two seconds for one made while a size was changing. While the pictures
// together are over the budget, the longest unused go after five seconds (a scene left
// behind), so memory follows what is on screen rather than what was.
constexpr unsigned kKeepFrames = 1800;
constexpr unsigned kKeepStepFrames = 120;
constexpr unsigned kKeepReplacedFrames = 60;
constexpr unsigned kKeepOverBudgetFrames = 300;
constexpr size_t kBudgetBytes = 16u << 20;
constexpr unsigned kSweepEvery = 60;

size_t bytes_of(const SpritePicture& p) { return p.texture ? static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4 : 0; }
constexpr int kMinStepSide = 8;
// A picture asked for larger than this many pixels is first rasterised this small to see
// whether it is of one colour: a flat veil is then a fill at any size, never rasterised large.
constexpr int kProbeArea = 128 * 128;
constexpr int kProbeSide = 64;

bool is_svg(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".svg";
}

SDL_Surface* rasterise_svg(const std::string& text, int width, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    if (!rw) return nullptr;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    return s;
}

// The numbers of an attribute of the SVG root tag `tag` (empty when it is absent).
std::vector<double> root_numbers(std::string_view tag, std::string_view name) {
    std::vector<double> out;
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
        size_t eq = at + name.size();
        while (eq < tag.size() && std::isspace(static_cast<unsigned char>(tag[eq]))) ++eq;
        if (eq >= tag.size() || tag[eq] != '=') continue;
        size_t q = tag.find_first_of("\"'", eq);
        if (q == std::string_view::npos) return out;
        size_t end = tag.find(tag[q], q + 1);
        if (end == std::string_view::npos) return out;
        std::string value(tag.substr(q + 1, end - q - 1));
        for (char& c : value)
            if (c == ',') c = ' ';
        const char* p = value.c_str();
        char* next = nullptr;
        for (double v = std::strtod(p, &next); next != p; v = std::strtod(p, &next)) {
            out.push_back(v);
            p = next;
        }
        // A unit other than pixels: not a plain number.
        while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
        if (*p && std::string_view(p) != "px") out.clear();
        return out;
    }
    return out;
}

// Where the root tag of an SVG starts and ends (the '>' included); false when not found.
bool root_tag(const std::string& text, size_t& begin, size_t& end) {
    begin = text.find("<svg");
    if (begin == std::string::npos) return false;
    end = text.find('>', begin);
    return end != std::string::npos;
}

// The root's plain width, height and view box; false when it has none or its shape differs
// from its view box's (the reader would then centre it, which a cut-out cannot follow).
bool svg_root(const std::string& text, double& w, double& h, double box[4]) {
    size_t b = 0, e = 0;
    if (!root_tag(text, b, e)) return false;
    std::string_view tag(text.data() + b, e - b);
    std::vector<double> ws = root_numbers(tag, "width"), hs = root_numbers(tag, "height"), vb = root_numbers(tag, "viewBox");
    if (ws.size() != 1 || hs.size() != 1 || vb.size() != 4 || ws[0] <= 0 || hs[0] <= 0 || vb[2] <= 0 || vb[3] <= 0) return false;
    if (std::abs(ws[0] / vb[2] - hs[0] / vb[3]) > 1e-6 * (ws[0] / vb[2])) return false;
    w = ws[0];
    h = hs[0];
    for (int i = 0; i < 4; ++i) box[i] = vb[i];
    return true;
}

// The SVG with its root showing only the rectangle (x, y, w, h), in pixels of the picture
// made at `scale` pixels a unit, as a picture of w × h pixels.
std::string svg_part(const std::string& text, double scale, const double box[4], int x, int y, int w, int h) {
    size_t b = 0, e = 0;
    if (!root_tag(text, b, e)) return {};
    std::string tag = text.substr(b, e - b);
    // Without the root's own size, view box and alignment; the part's go in their place.
    for (const char* name : {"width", "height", "viewBox", "preserveAspectRatio"}) {
        for (size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
            if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
            size_t eq = tag.find('=', at);
            size_t q = eq == std::string::npos ? eq : tag.find_first_of("\"'", eq);
            size_t end = q == std::string::npos ? q : tag.find(tag[q], q + 1);
            if (end == std::string::npos) return {};
            tag.erase(at, end + 1 - at);
            break;
        }
    }
    char attrs[256];
    std::snprintf(attrs, sizeof attrs, " width=\"%d\" height=\"%d\" viewBox=\"%.9g %.9g %.9g %.9g\" preserveAspectRatio=\"none\"", w, h,
                  box[0] + x / scale, box[1] + y / scale, w / scale, h / scale);
    tag.insert(4, attrs);
    return text.substr(0, b) + tag + text.substr(e);
}

// The pixels as ARGB8888, the layout of the frame. The SVG reader's RGBA bytes are swapped in
// place (a full-screen picture is tens of MB; a converted copy would double that at once).
// The result is `surface` itself, a view of its pixels, or a converted copy; null on failure.
SDL_Surface* as_argb(SDL_Surface* surface) {
    if (surface->format->format == SDL_PIXELFORMAT_ARGB8888) return surface;
    if (SDL_BYTEORDER == SDL_LIL_ENDIAN && surface->format->format == SDL_PIXELFORMAT_RGBA32 && !SDL_MUSTLOCK(surface)) {
        for (int y = 0; y < surface->h; ++y) {
            Uint8* p = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
            for (int x = 0; x < surface->w; ++x, p += 4) std::swap(p[0], p[2]);
        }
        return SDL_CreateRGBSurfaceWithFormatFrom(surface->pixels, surface->w, surface->h, 32, surface->pitch,
                                                  SDL_PIXELFORMAT_ARGB8888);
    }
    return SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
}

// What one pass over an ARGB8888 surface tells: whether every pixel is the first one's
// colour, and whether every pixel is fully opaque.
struct PixelScan {
    bool flat = true, opaque = true;
    Uint32 first = 0;
};
PixelScan scan(const SDL_Surface* s) {
    PixelScan r;
    r.first = *static_cast<const Uint32*>(s->pixels);
    for (int y = 0; y < s->h && (r.flat || r.opaque); ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            r.flat = r.flat && row[x] == r.first;
            r.opaque = r.opaque && (row[x] >> 24) == 0xFF;
        }
    }
    return r;
}
}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer) : renderer_(renderer), max_side_(4096) {
    SDL_RendererInfo info{};
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) {
        int limit = std::min(info.max_texture_width, info.max_texture_height);
        if (limit > 0) max_side_ = std::min(max_side_, limit);
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
}

SpriteCache::~SpriteCache() { release_all(); }

static std::string who(const GameObject* user) { return user ? user->path() : std::string("?"); }

void SpriteCache::release_all() {
    flat_.clear();
    not_flat_.clear();
    for (auto& [key, e] : entries_)
        if (e.picture.texture) SDL_DestroyTexture(e.picture.texture);
    released_ += static_cast<unsigned>(entries_.size());
    entries_.clear();
    bytes_ = 0;
    settling_.clear();
    failed_.clear();
    sources_.clear();  // after the entries, whose keys view it
}

void SpriteCache::set_assets(const Assets* assets) {
    if (assets == assets_) return;
    release_all();
    assets_ = assets;
}

const std::pair<const std::string, SpriteCache::Source>* SpriteCache::source_of(const Sprite& sprite, const GameObject* user) {
    if (!assets_ || sprite.path.empty()) return nullptr;
    auto source = sources_.find(sprite.path);
    if (source == sources_.end()) {
        if (failed_.count(sprite.path)) return nullptr;
        Source found;
        try {
            found.file = assets_->resolve(sprite.path);
        } catch (const AssetError& e) {
            std::fprintf(stderr, "RENDER: cannot draw sprite '%s' of '%s': %s\n", sprite.path.c_str(), who(user).c_str(), e.what());
            failed_.insert(sprite.path);
            return nullptr;
        }
        found.svg = is_svg(found.file);
        source = sources_.emplace(sprite.path, std::move(found)).first;
    }
    if (!failed_.empty() && failed_.count(sprite.path)) return nullptr;
    return &*source;
}

const SpritePicture* SpriteCache::get(const Sprite& sprite, float width, float height, const GameObject* user) {
    const auto* found = source_of(sprite, user);
    if (!found) return nullptr;
    const std::string_view path = found->first;
    const Source* source = &found->second;
    const std::filesystem::path& file = source->file;
    float aspect = sprite.size.y > 0 ? sprite.size.x / sprite.size.y : 0;
    if (!source->svg) {
        Key own{path, false, 0, 0};
        if (const SpritePicture* p = find(own)) return p;
        return add(own, file, aspect, user);
    }
    // Past three screens across, more pixels only fill memory: such a sprite is mostly off
    // the screen, and the few on it are stretched a little.
    float longest = std::max(width, height);
    if (screen_side_ > 0 && longest > 3.0f * screen_side_) {
        float fit = 3.0f * screen_side_ / longest;
        width *= fit;
        height *= fit;
    }
    auto side = [&](float v) { return std::clamp(static_cast<int>(std::lround(v)), 1, max_side_); };
    Key exact{path, false, side(width), side(height)};
    if (const SpritePicture* p = find(exact)) return p;
    if (!has_any(path)) return add(exact, file, aspect, user);  // first seen: at its size

    // A size this sprite has no exact picture for: drawn from a step picture until the size
    // has held for a while (it may be passing through it in a zoom).
    Settling& s = settling_[exact];
    if (s.frames == 0 || (s.last_seen != frame_ && s.last_seen + 1 != frame_))
        s.frames = 1;
    else if (s.last_seen + 1 == frame_)
        ++s.frames;
    s.last_seen = frame_;
    if (s.frames >= kSettleFrames && !settled_this_frame_) {
        settled_this_frame_ = true;
        settling_.erase(exact);
        return add(exact, file, aspect, user);
    }

    // Any picture of it already big enough serves, up to twice the size (a shrinking sprite
    // costs nothing new); else one fit to the longer side by the sprite's own shape, rounded
    // up to an octave (past 1024 pixels, where an octave is a lot of memory, a quarter more),
    // so a zoom or a pop-in rasterises a few sizes, not one per frame.
    bool wide = sprite.size.x >= sprite.size.y;
    float need = std::clamp(wide ? width : height, static_cast<float>(kMinStepSide), static_cast<float>(max_side_));
    Entry* best = nullptr;
    for (auto it = entries_.lower_bound(Key{path, false, 0, 0}); it != entries_.end() && it->first.path == path; ++it) {
        if (it->first.part_w > 0) continue;  // a part is no whole picture
        int have = wide ? it->second.picture.width : it->second.picture.height;
        if (have + 0.5f >= need && have <= 2 * need && (!best || have < (wide ? best->picture.width : best->picture.height)))
            best = &it->second;
    }
    if (best) {
        best->last_used = frame_;
        return &best->picture;
    }
    int fit = 1 << std::clamp(static_cast<int>(std::ceil(std::log2(need) - 1e-3)), 0, 30);
    if (fit > 1024) fit = std::max(1024, static_cast<int>(std::ceil(need * 1.25f)));
    fit = std::min(max_side_, fit);
    Key step{path, true, wide ? fit : 0, wide ? 0 : fit};
    if (const SpritePicture* p = find(step)) return p;
    return add(step, file, aspect, user);
}

const SpritePicture* SpriteCache::get_part(const Sprite& sprite, float width, float height, SDL_Rect want, SDL_Rect& part,
                                          int& whole_w, int& whole_h, const GameObject* user) {
    auto* found = const_cast<std::pair<const std::string, Source>*>(source_of(sprite, user));
    if (!found || !found->second.svg || flat_.count(sprite.path)) return nullptr;
    Source& src = found->second;
    const std::string_view path = found->first;
    // Past three screens the whole picture is made smaller and stretched; that stays so.
    if (screen_side_ <= 0 || std::max(width, height) > 3.0f * screen_side_) return nullptr;
    if (!src.root_read) {
        std::ifstream in(src.file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        src.root_read = true;
        src.root_ok = svg_root(text, src.root_w, src.root_h, src.box);
    }
    if (!src.root_ok) return nullptr;
    const int w = std::clamp(static_cast<int>(std::lround(width)), 1, max_side_);
    const int h = std::clamp(static_cast<int>(std::lround(height)), 1, max_side_);
    // The whole picture as the SVG reader would make it for this size: fit to the side it
    // is stretched along, the file's shape kept (its scale and rounding in floats, as there).
    float aspect = sprite.size.y > 0 ? sprite.size.x / sprite.size.y : 0;
    if (!(aspect > 0)) return nullptr;
    const bool by_width = static_cast<float>(w) / static_cast<float>(h) > aspect;
    float reader = by_width ? static_cast<float>(w) / static_cast<float>(src.root_w) : static_cast<float>(h) / static_cast<float>(src.root_h);
    whole_w = static_cast<int>(std::ceil(static_cast<float>(src.root_w) * reader));
    whole_h = static_cast<int>(std::ceil(static_cast<float>(src.root_h) * reader));
    // Only where the whole picture would be copied pixel for pixel: a part then lands exactly
    // as the whole does (a whole stretched by a pixel or more is left as it is drawn).
    if (std::abs(static_cast<float>(whole_w) - width) >= 1 || std::abs(static_cast<float>(whole_h) - height) >= 1) return nullptr;
    const double scale = static_cast<double>(reader) * (src.root_w / src.box[2]);  // pixels a view-box unit
    // What is wanted, in the whole picture's pixels.
    const float kx = static_cast<float>(whole_w) / width, ky = static_cast<float>(whole_h) / height;
    int wx0 = std::max(0, static_cast<int>(std::floor(static_cast<float>(want.x) * kx)));
    int wy0 = std::max(0, static_cast<int>(std::floor(static_cast<float>(want.y) * ky)));
    int wx1 = std::min(whole_w, static_cast<int>(std::ceil(static_cast<float>(want.x + want.w) * kx)));
    int wy1 = std::min(whole_h, static_cast<int>(std::ceil(static_cast<float>(want.y + want.h) * ky)));
    if (wx1 <= wx0 || wy1 <= wy0) return nullptr;
    // A part already made that holds it.
    for (auto it = entries_.lower_bound(Key{path, false, w, h}); it != entries_.end() && it->first.path == path; ++it) {
        const Key& k = it->first;
        if (k.step || k.width != w || k.height != h) break;
        if (k.part_w > 0 && k.part_x <= wx0 && k.part_y <= wy0 && k.part_x + k.part_w >= wx1 && k.part_y + k.part_h >= wy1) {
            it->second.last_used = frame_;
            part = {k.part_x, k.part_y, k.part_w, k.part_h};
            return &it->second.picture;
        }
    }
    // A new part only once the size has held (as for a whole picture: a zoom passes through
    // sizes), or for a sprite first seen, or where a part at this size exists (a pan); never
    // where the whole picture at this size is there already.
    if (entries_.count(Key{path, false, w, h})) return nullptr;
    if (has_any(path)) {
        bool part_at_size = false;
        for (auto it = entries_.lower_bound(Key{path, false, w, h}); it != entries_.end() && it->first.path == path; ++it)
            if (!it->first.step && it->first.width == w && it->first.height == h) part_at_size = true;
        auto st = settling_.find(Key{path, false, w, h});
        bool held = st != settling_.end() && st->second.last_seen + 1 == frame_ && st->second.frames + 1 >= kSettleFrames;
        if ((!held && !part_at_size) || settled_this_frame_) return nullptr;
        settled_this_frame_ = true;
        if (st != settling_.end()) settling_.erase(st);
    }
    // A margin of a third of the wanted size each way, on a grid, so a pan or a small move
    // keeps using it.
    constexpr int kGrid = 64;
    int mx = (wx1 - wx0) / 3, my = (wy1 - wy0) / 3;
    int x0 = std::max(0, (wx0 - mx) / kGrid * kGrid), y0 = std::max(0, (wy0 - my) / kGrid * kGrid);
    int x1 = std::min(whole_w, (wx1 + mx + kGrid - 1) / kGrid * kGrid);
    int y1 = std::min(whole_h, (wy1 + my + kGrid - 1) / kGrid * kGrid);
    if (x1 <= x0 || y1 <= y0 || x1 - x0 > max_side_ || y1 - y0 > max_side_) return nullptr;
    std::ifstream in(src.file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    part_text_ = svg_part(text, scale, src.box, x0, y0, x1 - x0, y1 - y0);
    if (part_text_.empty()) return nullptr;
    Key key{path, false, w, h, x0, y0, x1 - x0, y1 - y0};
    const SpritePicture* p = add(key, src.file, aspect, user);
    part_text_.clear();
    part = {x0, y0, x1 - x0, y1 - y0};
    return p;
}

const SpritePicture* SpriteCache::find(const Key& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    it->second.last_used = frame_;
    return &it->second.picture;
}

bool SpriteCache::has_any(std::string_view path) const {
    auto it = entries_.lower_bound(Key{path, false, 0, 0});
    return it != entries_.end() && it->first.path == path;
}

const SpritePicture* SpriteCache::add(const Key& key, const std::filesystem::path& file, float aspect, const GameObject* user) {
    std::string error;
    SpritePicture picture;
    if (!load(file, key, aspect, picture, error)) {
        std::string path(key.path);
        std::fprintf(stderr, "RENDER: cannot draw sprite '%s' of '%s': %s\n", path.c_str(), who(user).c_str(), error.c_str());
        failed_.insert(path);
        return nullptr;
    }
    // The sizes of this sprite not drawn since last frame are replaced by this one.
    for (auto it = entries_.lower_bound(Key{key.path, false, 0, 0}); it != entries_.end() && it->first.path == key.path;) {
        if (it->second.last_used + 1 < frame_)
            it = release(it);
        else
            ++it;
    }
    Entry& e = entries_[key];
    e = {picture, frame_};
    bytes_ += bytes_of(picture);
    return &e.picture;
}

bool SpriteCache::load(const std::filesystem::path& file, const Key& key, float aspect, SpritePicture& out, std::string& error) {
    if (!std::filesystem::is_regular_file(file)) {
        error = "no file " + file.string();
        return false;
    }
    SDL_Surface* surface = nullptr;
    if (is_svg(file)) {
        std::ifstream in(file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The SVG reader leaks on text it cannot parse at all; such a file is plainly no SVG.
        if (text.find("<svg") == std::string::npos) {
            error = file.string() + " is not an SVG file (no <svg> element)";
            return false;
        }
        // The SVG reader keeps the file's shape, fitting it inside the size asked for; a
        // sprite drawn stretched gets the side it is stretched along, so the picture covers
        // the drawn size and is only ever shrunk to it, never blown up.
        int fit_w = key.width, fit_h = key.height;
        if (!key.step && fit_w > 0 && fit_h > 0 && aspect > 0) {
            if (static_cast<float>(fit_w) / static_cast<float>(fit_h) > aspect)
                fit_h = 0;
            else
                fit_w = 0;
        }
        if (key.part_w > 0) {
            surface = rasterise_svg(part_text_, key.part_w, key.part_h);
        } else if (const SpritePicture* flat = flat_svg(std::string(key.path), text, fit_w, fit_h, aspect)) {
            out = *flat;
            out.width = key.width > 0 ? key.width : out.width;
            out.height = key.height > 0 ? key.height : out.height;
            return true;
        } else {
            surface = rasterise_svg(text, fit_w, fit_h);
        }
    } else {
        surface = IMG_Load(file.string().c_str());
    }
    if (!surface || surface->w <= 0 || surface->h <= 0) {
        error = file.string() + (surface ? " has no drawable area" : std::string(" cannot be read: ") + IMG_GetError());
        if (surface) SDL_FreeSurface(surface);
        return false;
    }
    // In the frame's own layout, so SDL blends it on its fast path; an opaque picture goes in
    // without its alpha byte, so that even a faded copy of it takes the fast path; a picture
    // of one colour (a veil, a night sky) needs no texture at all.
    SDL_Surface* argb = as_argb(surface);
    auto free_surfaces = [&] {
        if (argb && argb != surface) SDL_FreeSurface(argb);
        SDL_FreeSurface(surface);
    };
    if (!argb) {
        error = std::string("cannot convert pixels: ") + SDL_GetError();
        free_surfaces();
        return false;
    }
    out = {};
    out.width = argb->w;
    out.height = argb->h;
    PixelScan pixels = scan(argb);
    rasterised_pixels_ += static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h);
    if (pixels.flat) {
        free_surfaces();
        out.flat = true;
        const int shifts[4] = {16, 8, 0, 24};  // r, g, b, a in ARGB8888
        for (int i = 0; i < 4; ++i) out.colour[i] = static_cast<float>((pixels.first >> shifts[i]) & 0xFF) / 255;
        out.opaque = pixels.opaque;
        return true;
    }
    bool opaque = pixels.opaque;
    // In software a streaming texture is the same picture in memory, and its pixels can be read
    // back to turn it (sdl_turns.h); elsewhere streaming would keep a second copy.
    SDL_Texture* t = SDL_CreateTexture(renderer_, opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888,
                                       software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, argb->w, argb->h);
    if (t && SDL_UpdateTexture(t, nullptr, argb->pixels, argb->pitch) != 0) {
        SDL_DestroyTexture(t);
        t = nullptr;
    }
    if (!t) {
        opaque = false;
        t = SDL_CreateTextureFromSurface(renderer_, argb);
    }
    free_surfaces();
    out.texture = t;
    out.opaque = opaque;
    if (!t) {
        error = std::string("no texture: ") + SDL_GetError();
        return false;
    }
    SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return true;
}

const SpritePicture* SpriteCache::flat_svg(const std::string& path, const std::string& text, int fit_w, int fit_h, float aspect) {
    if (auto it = flat_.find(path); it != flat_.end()) return &it->second;
    if (not_flat_.count(path)) return nullptr;
    // Too small to be worth a probe: the picture itself tells.
    float w = static_cast<float>(fit_w), h = static_cast<float>(fit_h);
    if (aspect > 0 && w <= 0) w = h * aspect;
    if (aspect > 0 && h <= 0) h = w / aspect;
    if (w * h <= static_cast<float>(kProbeArea)) return nullptr;
    bool wide = w >= h;
    SDL_Surface* surface = rasterise_svg(text, wide ? kProbeSide : 0, wide ? 0 : kProbeSide);
    SDL_Surface* argb = surface && surface->w > 0 && surface->h > 0 ? as_argb(surface) : nullptr;
    bool flat = false;
    SpritePicture picture;
    if (argb) {
        rasterised_pixels_ += static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h);
        PixelScan pixels = scan(argb);
        flat = pixels.flat;
        picture.flat = true;
        picture.opaque = pixels.opaque;
        picture.width = argb->w;
        picture.height = argb->h;
        const int shifts[4] = {16, 8, 0, 24};  // r, g, b, a in ARGB8888
        for (int i = 0; i < 4; ++i) picture.colour[i] = static_cast<float>((pixels.first >> shifts[i]) & 0xFF) / 255;
    }
    if (argb && argb != surface) SDL_FreeSurface(argb);
    if (surface) SDL_FreeSurface(surface);
    if (!flat) {
        not_flat_.insert(path);
        return nullptr;
    }
    return &(flat_[path] = picture);
}

std::map<SpriteCache::Key, SpriteCache::Entry>::iterator SpriteCache::release(std::map<Key, Entry>::iterator it) {
    if (it->second.picture.texture) SDL_DestroyTexture(it->second.picture.texture);
    bytes_ -= bytes_of(it->second.picture);
    ++released_;
    return entries_.erase(it);
}

void SpriteCache::end_frame() {
    ++frame_;
    settled_this_frame_ = false;
    std::erase_if(settling_, [&](auto& kv) { return kv.second.last_seen + 1 < frame_; });
    if (frame_ % kSweepEvery != 0) return;
    // A size of a sprite that another of its sizes has replaced on screen goes after a second
    // (a zoom leaves a trail of them); otherwise in-between sizes after two seconds and the
    // rest after half a minute.
    for (auto it = entries_.begin(); it != entries_.end();) {
        const std::string_view path = it->first.path;  // views sources_, which outlives the entries
        bool in_use = false;
        for (auto jt = it; jt != entries_.end() && jt->first.path == path; ++jt) in_use = in_use || frame_ - jt->second.last_used <= 1;
        while (it != entries_.end() && it->first.path == path) {
            unsigned idle = frame_ - it->second.last_used;
            unsigned keep = in_use ? kKeepReplacedFrames : it->first.step ? kKeepStepFrames : kKeepFrames;
            if (idle >= keep)
                it = release(it);
            else
                ++it;
        }
    }
    while (bytes_ > kBudgetBytes) {
        auto oldest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->second.picture.texture && (oldest == entries_.end() || it->second.last_used < oldest->second.last_used)) oldest = it;
        if (oldest == entries_.end() || frame_ - oldest->second.last_used < kKeepOverBudgetFrames) break;
        release(oldest);
    }
}

}  // namespace engine::sdl
