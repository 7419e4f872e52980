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
#include "engine/render/sdl_clock.h"
#include "engine/render/sdl_large_blocks.h"
#include "engine/render/sdl_raster_pool.h"

namespace engine::sdl {

namespace {
// Released after this many frames without being drawn: about half a minute for a picture
// at a drawn size, two seconds for one made while a size was changing, a second for a size
// another size of the same sprite has replaced on screen. While the pictures together are
// over the budget (a few screens' worth of pixels, so it follows the screen), those not drawn
// for a second and a half go, the longest unused first, and a replaced size after a few
// frames, or at once when it is large (a zoom leaves a trail of large ones; a small sprite
// that bounces keeps its resting size): memory follows what is on screen rather than what
// was. A picture drawn every frame is never released, whatever the budget.
constexpr unsigned kKeepFrames = 1800;
constexpr unsigned kKeepStepFrames = 120;
constexpr unsigned kKeepReplacedFrames = 60;
constexpr unsigned kKeepOverBudgetFrames = 90;
constexpr unsigned kKeepReplacedOverBudgetFrames = 12;
constexpr unsigned kKeepLargeReplacedOverBudgetFrames = 2;
constexpr size_t kLargeOfBudget = 16;  // large: at least this part of the budget (a quarter screen)
constexpr float kBudgetScreens = 4;
constexpr size_t kBudgetBytes = 16u << 20;  // before the screen's size is known
constexpr unsigned kOverBudgetEvery = 15;
constexpr unsigned kSweepEvery = 60;

// A cut picture counts as its whole (sdl_sprite_cache.h: SpritePicture::trimmed), so what is
// kept and let go, and so what a stretched draw is drawn from, is as without cutting.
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

}  // namespace

namespace {
// FORESIGHT_PICTURE_WAITS=<ms>: each wait for a picture, and each texture made, that takes at
// least that long is said on stderr with the frame and the picture (finding slow frames; off
// when unset).
double waits_said_from() {
    static const double ms = [] {
        const char* v = std::getenv("FORESIGHT_PICTURE_WAITS");
        return v && *v ? std::atof(v) : -1.0;
    }();
    return ms;
}

// What get_part gives for a part asked for while gathering, not made yet.
const SpritePicture kPending = [] {
    SpritePicture p;
    p.pending = true;
    return p;
}();
// The key of a sprite's probe, the small look at whether it is of one colour.
constexpr int kProbeKey = -1;
constexpr long kBandPixels = 1L << 20;
constexpr long kMaxBands = 4;
// Pixels made in the background that become textures in one frame, at most (bytes; one more
// picture may pass it).
constexpr size_t kLandBytesPerFrame = 12u << 20;
// Pictures made ahead of their first draw share the general budget: they are made while all
// pictures together stay within it, and in any case up to a floor of this many screens'
// pixels (what the interface opens next: the prediction's cards, the result's board), one
// picture at most that large: a little over one screen, so that a flash or a veil a little
// larger than the screen, first shown mid-story, is there when it shows.
constexpr float kWarmFloorScreens = 1.25f;
// A sprite first seen mid-story from this share of the screen is drawn from a half-size
// picture until its own lands (Level 19's house at 1920×1080, 806×748: a 13–20 ms wait).
constexpr float kHalfFirstSeenFrom = 0.125f;

// A picture of one colour, `argb` (ARGB8888), of `width` × `height`: a fill, no texture.
SpritePicture flat_picture(Uint32 argb, bool opaque, int width, int height) {
    SpritePicture p;
    p.flat = true;
    p.opaque = opaque;
    p.width = width;
    p.height = height;
    const int shifts[4] = {16, 8, 0, 24};  // r, g, b, a in ARGB8888
    for (int i = 0; i < 4; ++i) p.colour[i] = static_cast<float>((argb >> shifts[i]) & 0xFF) / 255;
    return p;
}
}  // namespace

namespace {
// SDL's large blocks go through sdl_large_blocks.h from before the raster threads start.
std::unique_ptr<RasterPool> make_pool(int threads) {
    large_blocks::install();
    return std::make_unique<RasterPool>(threads < 0 ? RasterPool::default_threads() : threads);
}
}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer, int threads) : renderer_(renderer), max_side_(4096), pool_(make_pool(threads)) {
    SDL_RendererInfo info{};
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) {
        int limit = std::min(info.max_texture_width, info.max_texture_height);
        if (limit > 0) max_side_ = std::min(max_side_, limit);
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    // A software texture is a picture in memory that SDL clears as it makes it.
    pool_->prepare_textures(software_);
}

SpriteCache::~SpriteCache() { release_all(); }

static std::string who(const GameObject* user) { return user ? user->path() : std::string("?"); }

void SpriteCache::release_all() {
    for (auto& [key, p] : pending_) pool_->drop(p.id);
    pending_.clear();
    queued_size_.clear();
    warm_bytes_ = 0;
    wanted_ = false;
    flat_.clear();
    not_flat_.clear();
    for (auto& [key, e] : entries_) {
        if (e.picture.texture) SDL_DestroyTexture(e.picture.texture);
        released_.add(e.picture.texture);
    }
    entries_.clear();
    bytes_ = 0;
    settling_.clear();
    failed_.clear();
    whole_only_.clear();
    sources_.clear();  // after the entries, whose keys view it
}

void SpriteCache::set_assets(const Assets* assets) {
    if (assets == assets_) return;
    release_all();
    assets_ = assets;
}

void SpriteCache::set_background(bool on) { background_ = on && pool_->threads() > 0; }

void SpriteCache::pause_workers(bool on) { pool_->pause(on); }

const std::pair<const std::string, SpriteCache::Source>* SpriteCache::source_of(const Sprite& sprite, const GameObject* user) {
    if (!assets_ || sprite.path.empty()) return nullptr;
    auto source = sources_.find(sprite.path);
    if (source == sources_.end()) {
        if (failed_.count(sprite.path)) return nullptr;
        Source found;
        try {
            found.file = assets_->resolve(sprite.path);
        } catch (const AssetError& e) {
            report(sprite.path, who(user), e.what());
            return nullptr;
        }
        found.svg = is_svg(found.file);
        source = sources_.emplace(sprite.path, std::move(found)).first;
    }
    if (!failed_.empty() && failed_.count(sprite.path)) return nullptr;
    return &*source;
}

void SpriteCache::report(std::string_view path, const std::string& user, const std::string& error) {
    std::string name(path);
    std::fprintf(stderr, "RENDER: cannot draw sprite '%s' of '%s': %s\n", name.c_str(), user.c_str(), error.c_str());
    failed_.insert(std::move(name));
}

int SpriteCache::step_side(float need) const {
    // A quarter octave up: a step picture holds at most 1.4 times the pixels drawn (an octave
    // held up to four times: a face in a close-up drawn from a picture twice its size), for a
    // few more pictures made while a size changes.
    const int fit = static_cast<int>(std::ceil(std::exp2(std::ceil(std::log2(need) * 4 - 1e-3) / 4)));
    return std::min(max_side_, fit);
}

void SpriteCache::fit_to_bound(float& width, float& height) const {
    // Past three screens across, more pixels only fill memory: such a sprite is mostly off
    // the screen, and the few on it are stretched a little. Nor past the renderer's longest
    // side, the shape kept: a side cut alone would leave the SVG reader to make the other as
    // long as the file's shape asks (a 5747-pixel sky).
    const float longest = std::max(width, height);
    const float bound = std::min(screen_side_ > 0 ? 3.0f * screen_side_ : static_cast<float>(max_side_), static_cast<float>(max_side_));
    if (longest > bound) {
        const float fit = bound / longest;
        width *= fit;
        height *= fit;
    }
}

const SpritePicture* SpriteCache::get(const Sprite& sprite, float width, float height, const GameObject* user, bool whole) {
    auto* found = const_cast<std::pair<const std::string, Source>*>(source_of(sprite, user));
    if (!found) return nullptr;
    const std::string_view path = found->first;
    if (whole && !whole_only_.count(path)) whole_only_.emplace(path);
    Source& source = found->second;
    float aspect = sprite.size.y > 0 ? sprite.size.x / sprite.size.y : 0;
    if (!source.svg) {
        Key own{path, false, 0, 0};
        if (const SpritePicture* p = find(own)) return p;
        return add_png(own, source.file, user);
    }
    fit_to_bound(width, height);
    auto side = [&](float v) { return std::clamp(static_cast<int>(std::lround(v)), 1, max_side_); };
    Key exact{path, false, side(width), side(height)};
    const bool keeps_small = background_ && width * height > screen_area_ && screen_area_ > 0;
    if (const SpritePicture* p = find(exact)) {
        if (keeps_small) keep_small(path, source, aspect, sprite.size.x >= sprite.size.y, user);
        return p;
    }
    // Before the small whole picture is asked for: under a curtain a sprite first seen is one
    // with nothing made or queued, and its quarter-size stand-in serves.
    if (const SpritePicture* p = nullptr; background_ && stand_in(exact, source, aspect, user, p)) return p;
    if (keeps_small) keep_small(path, source, aspect, sprite.size.x >= sprite.size.y, user);
    // Being made for this frame (another object draws the sprite at this size, a mirrored
    // copy beside it): this draw waits for the same picture, and makes no step of its own.
    if (auto it = pending_.find(exact); it != pending_.end() && it->second.priority == RasterPriority::Frame)
        return want(exact, source, aspect, user, RasterPriority::Frame);
    // First seen: at its size (a step made for this frame by another draw, whose old size went
    // first, does not make it first seen).
    if (!has_any(path) && !frame_pending_for(path)) {
        // With background sizes on, one an eighth of the screen or larger first seen mid-story
        // (a flash, a veil, a house a zoom shows again after its pictures went) is drawn from a
        // picture half its size each way, made at once, while its exact picture is made in the
        // background: a quarter of the pixels waited for. A scene's first frame, made behind
        // the curtain from the screen before, waits for them all.
        if (background_ && screen_area_ > 0 && width * height >= screen_area_ * kHalfFirstSeenFrom && frame_ > scene_frame_) {
            want(exact, source, aspect, user, RasterPriority::Size);
            if (const SpritePicture* p = find(exact)) return p;  // a fill: nothing to make
            if (pending_.count(exact))
                return want(Key{path, false, std::max(1, exact.width / 2), std::max(1, exact.height / 2)}, source, aspect, user,
                            RasterPriority::Frame);
        }
        return want(exact, source, aspect, user, RasterPriority::Frame);
    }

    // A size this sprite has no exact picture for: drawn from a step picture until the size
    // has held for a while (it may be passing through it in a zoom).
    Settling& s = settling_[exact];
    if (s.frames == 0 || (s.last_seen != frame_ && s.last_seen + 1 != frame_))
        s.frames = 1;
    else if (s.last_seen + 1 == frame_)
        ++s.frames;
    s.last_seen = frame_;
    bool exact_queued = false;
    if (s.frames >= kSettleFrames && background_) {
        if (const SpritePicture* p = adopt_step(exact, aspect)) return p;
        want(exact, source, aspect, user, RasterPriority::Size);  // lands in a later frame
        exact_queued = true;
    } else if (s.frames >= kSettleFrames && !settled_this_frame_) {
        settled_this_frame_ = true;
        settling_.erase(exact);
        if (const SpritePicture* p = adopt_step(exact, aspect)) return p;
        drop_large_sizes(path);
        return want(exact, source, aspect, user, RasterPriority::Frame);
    }

    // Any picture of it already big enough serves, up to twice the size (a shrinking sprite
    // costs nothing new); else one fit to the longer side by the sprite's own shape, rounded
    // up to a quarter octave, so a zoom or a pop-in rasterises a few sizes, not one per frame.
    bool wide = sprite.size.x >= sprite.size.y;
    float need = std::clamp(wide ? width : height, static_cast<float>(kMinStepSide), static_cast<float>(max_side_));
    Entry* best = nullptr;
    Entry* nearest = nullptr;  // the stand-in while a step is made in the background
    float nearest_off = 0;
    for (auto it = entries_.lower_bound(Key{path, false, 0, 0}); it != entries_.end() && it->first.path == path; ++it) {
        if (it->first.part_w > 0 || !usable(it->second)) continue;  // a part is no whole picture
        int have = wide ? it->second.picture.width : it->second.picture.height;
        if (have + 0.5f >= need && have <= 2 * need && (!best || have < (wide ? best->picture.width : best->picture.height)))
            best = &it->second;
        // Nearest by ratio, a larger one before a smaller one as near.
        float off = std::abs(std::log2(static_cast<float>(std::max(have, 1)) / need)) - (have + 0.5f >= need ? 0.01f : 0.0f);
        if (!nearest || off < nearest_off) {
            nearest = &it->second;
            nearest_off = off;
        }
    }
    if (best) {
        best->last_used = frame_;
        return &best->picture;
    }
    const int fit = step_side(need);
    Key step{path, true, wide ? fit : 0, wide ? 0 : fit};
    if (const SpritePicture* p = find(step)) return p;
    if (!background_) {
        drop_large_sizes(path);
        return want(step, source, aspect, user, RasterPriority::Frame);
    }
    if (!exact_queued && !pending_.count(exact)) want(step, source, aspect, user, RasterPriority::Size);  // none while the exact one is on its way
    if (!nearest) return want(step, source, aspect, user, RasterPriority::Frame);
    nearest->last_used = frame_;
    return &nearest->picture;
}

// A settled size is made fit to one side, as a step is: when that side is a step's (a sky
// drawn wider than its file, held at the renderer's longest side), the step picture is the
// same raster byte for byte, and becomes the exact one instead of being made a second time.
const SpritePicture* SpriteCache::adopt_step(const Key& exact, float aspect) {
    if (!(aspect > 0) || exact.width <= 0 || exact.height <= 0) return nullptr;
    int fit_w = exact.width, fit_h = exact.height;
    if (static_cast<float>(fit_w) / static_cast<float>(fit_h) > aspect)
        fit_h = 0;
    else
        fit_w = 0;
    auto it = entries_.find(Key{exact.path, true, fit_w, fit_h});
    if (it == entries_.end() || !it->second.picture.texture || it->second.kept || !usable(it->second)) return nullptr;
    auto node = entries_.extract(it);
    node.key() = exact;
    node.mapped().last_used = frame_;
    return &entries_.insert(std::move(node)).position->second.picture;
}

const SpritePicture* SpriteCache::get_part(const Sprite& sprite, float width, float height, SDL_Rect want_rect, SDL_Rect& part,
                                          int& whole_w, int& whole_h, const GameObject* user) {
    auto* found = const_cast<std::pair<const std::string, Source>*>(source_of(sprite, user));
    if (!found || !found->second.svg || flat_.count(sprite.path)) return nullptr;
    Source& src = found->second;
    const std::string_view path = found->first;
    // Past three screens the whole picture is made smaller and stretched; that stays so.
    if (screen_side_ <= 0 || std::max(width, height) > 3.0f * screen_side_) return nullptr;
    if (!src.root_read) {
        std::string error;
        std::shared_ptr<const std::string> text = text_of(src, error);
        src.root_read = true;
        src.root_ok = text && svg_root(*text, src.root_w, src.root_h, src.box);
    }
    if (!src.root_ok) return nullptr;
    // A picture of one colour (a veil over the whole screen) is a fill, never a part: a
    // small look first tells.
    float aspect = sprite.size.y > 0 ? sprite.size.x / sprite.size.y : 0;
    if (background_ && not_flat_.count(path)) keep_small(path, src, aspect, sprite.size.x >= sprite.size.y, user);
    if (!not_flat_.count(path)) {
        want(Key{path, true, kProbeKey, kProbeKey}, src, aspect, user, RasterPriority::Frame);
        if (!not_flat_.count(path)) return gather_ && pending_for(path) ? &kPending : nullptr;
    }
    const int w = std::clamp(static_cast<int>(std::lround(width)), 1, max_side_);
    const int h = std::clamp(static_cast<int>(std::lround(height)), 1, max_side_);
    // The whole picture as the SVG reader would make it for this size: fit to the side it
    // is stretched along, the file's shape kept (its scale and rounding in floats, as there).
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
    int wx0 = std::max(0, static_cast<int>(std::floor(static_cast<float>(want_rect.x) * kx)));
    int wy0 = std::max(0, static_cast<int>(std::floor(static_cast<float>(want_rect.y) * ky)));
    int wx1 = std::min(whole_w, static_cast<int>(std::ceil(static_cast<float>(want_rect.x + want_rect.w) * kx)));
    int wy1 = std::min(whole_h, static_cast<int>(std::ceil(static_cast<float>(want_rect.y + want_rect.h) * ky)));
    if (wx1 <= wx0 || wy1 <= wy0) return nullptr;
    // The whole picture at this size, there or on its way (another draw of it needs it whole,
    // a mirrored copy): drawn from it, no part beside it.
    if (entries_.count(Key{path, false, w, h}) || pending_.count(Key{path, false, w, h})) return nullptr;
    // With background sizes on, a sprite already drawn whole keeps being drawn from its
    // nearest whole picture, stretched over the whole drawn size, while a new part is made.
    auto stand_in = [&]() -> const SpritePicture* {
        Entry* nearest = nullptr;
        float nearest_off = 0;
        for (auto it = entries_.lower_bound(Key{path, false, 0, 0}); background_ && it != entries_.end() && it->first.path == path; ++it) {
            if (it->first.part_w > 0 || it->first.width == kProbeKey || !it->second.picture.texture) continue;
            const float off = std::abs(std::log2(static_cast<float>(std::max(it->second.picture.width, 1)) / static_cast<float>(w)));
            if (!nearest || off < nearest_off) {
                nearest = &it->second;
                nearest_off = off;
            }
        }
        if (!nearest) return nullptr;
        nearest->last_used = frame_;
        part = {0, 0, whole_w, whole_h};
        return &nearest->picture;
    };
    // A part already made that holds it.
    for (auto it = entries_.lower_bound(Key{path, false, w, h}); it != entries_.end() && it->first.path == path; ++it) {
        const Key& k = it->first;
        if (k.step || k.width != w || k.height != h) break;
        if (k.part_w > 0 && k.part_x <= wx0 && k.part_y <= wy0 && k.part_x + k.part_w >= wx1 && k.part_y + k.part_h >= wy1) {
            it->second.last_used = frame_;
            it->second.drawn = true;
            part = {k.part_x, k.part_y, k.part_w, k.part_h};
            return &it->second.picture;
        }
    }
    // One asked for this frame and still being made.
    for (auto it = pending_.lower_bound(Key{path, false, w, h}); it != pending_.end() && it->first.path == path; ++it) {
        const Key& k = it->first;
        if (k.step || k.width != w || k.height != h) break;
        if (k.part_w > 0 && k.part_x <= wx0 && k.part_y <= wy0 && k.part_x + k.part_w >= wx1 && k.part_y + k.part_h >= wy1) {
            if (it->second.priority != RasterPriority::Frame) {
                if (const SpritePicture* p = stand_in()) return p;  // lands at a frame's start
                pool_->raise(it->second.id, RasterPriority::Frame);  // nothing to stand in: waited for
                it->second.priority = RasterPriority::Frame;
            }
            if (gather_) {
                wanted_ = true;
                return &kPending;
            }
            const SpritePicture* p = land(it, true);
            if (p) part = {k.part_x, k.part_y, k.part_w, k.part_h};
            return p;
        }
    }
    // A new part only once the size has held (as for a whole picture: a zoom passes through
    // sizes), or for a sprite first seen, or where a part at this size exists (a pan); never
    // where the whole picture at this size is there already.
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
    std::string error;
    std::shared_ptr<const std::string> text = text_of(src, error);
    if (!text) return nullptr;
    auto part_text = std::make_shared<const std::string>(svg_part(*text, scale, src.box, x0, y0, x1 - x0, y1 - y0));
    if (part_text->empty()) return nullptr;
    Key key{path, false, w, h, x0, y0, x1 - x0, y1 - y0};
    if (const SpritePicture* p = stand_in()) {
        want(key, src, aspect, user, RasterPriority::Size, std::move(part_text));
        return p;
    }
    // Waited for: its large pictures not drawn yet this frame go first, as before a new size.
    drop_large_sizes(path);
    const SpritePicture* p = want(key, src, aspect, user, RasterPriority::Frame, std::move(part_text));
    part = {x0, y0, x1 - x0, y1 - y0};
    if (!p && gather_ && pending_.count(key)) return &kPending;
    return p;
}

void SpriteCache::keep_small(std::string_view path, Source& src, float aspect, bool wide, const GameObject* user) {
    const int side = step_side(screen_side_ / 3);
    const Key small{path, true, wide ? side : 0, wide ? 0 : side};
    if (auto it = entries_.find(small); it != entries_.end()) {
        it->second.kept = true;
        it->second.last_used = frame_;
        return;
    }
    if (pending_.count(small) || flat_.count(path)) return;
    want(small, src, aspect, user, RasterPriority::Size, nullptr, true);
}

const SpritePicture* SpriteCache::find(const Key& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    it->second.last_used = frame_;
    if (!it->second.drawn) {
        it->second.drawn = true;
        warm_bytes_ -= std::min(warm_bytes_, bytes_of(it->second.picture));
    }
    return &it->second.picture;
}

bool SpriteCache::has_any(std::string_view path) const {
    for (auto it = entries_.lower_bound(Key{path, false, 0, 0}); it != entries_.end() && it->first.path == path; ++it)
        if (usable(it->second)) return true;
    return false;
}

bool SpriteCache::frame_pending_for(std::string_view path) const {
    for (auto it = pending_.lower_bound(Key{path, false, 0, 0}); it != pending_.end() && it->first.path == path; ++it)
        if (it->second.priority == RasterPriority::Frame && it->first.width != kProbeKey) return true;
    return false;
}

bool SpriteCache::pending_for(std::string_view path) const {
    auto it = pending_.lower_bound(Key{path, false, 0, 0});
    return it != pending_.end() && it->first.path == path;
}

std::shared_ptr<const std::string> SpriteCache::text_of(Source& src, std::string& error) {
    if (auto text = src.text.lock()) return text;
    if (!std::filesystem::is_regular_file(src.file)) {
        error = "no file " + src.file.string();
        return nullptr;
    }
    std::ifstream in(src.file, std::ios::binary);
    auto text = std::make_shared<const std::string>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The SVG reader leaks on text it cannot parse at all; such a file is plainly no SVG.
    if (text->find("<svg") == std::string::npos) {
        error = src.file.string() + " is not an SVG file (no <svg> element)";
        return nullptr;
    }
    src.text = text;
    return text;
}

const SpritePicture* SpriteCache::want(const Key& key, Source& src, float aspect, const GameObject* user, RasterPriority priority,
                                       std::shared_ptr<const std::string> text, bool kept) {
    if (auto it = pending_.find(key); it != pending_.end()) {
        Pending& p = it->second;
        if (priority < p.priority) {
            pool_->raise(p.id, priority);
            p.priority = priority;
            warm_bytes_ -= std::min(warm_bytes_, p.warm_bytes);
            p.warm_bytes = 0;
        }
        if (priority != RasterPriority::Frame) return nullptr;
        if (gather_) {
            wanted_ = true;
            return nullptr;
        }
        return land(it, true);
    }
    // A file of one colour is a fill at any size: nothing to rasterise.
    if (key.width == kProbeKey && (flat_.count(key.path) || not_flat_.count(key.path))) return nullptr;
    if (key.part_w == 0 && key.width != kProbeKey) {
        if (auto flat = flat_.find(key.path); flat != flat_.end()) {
            SpritePicture out = flat->second;
            out.width = key.width > 0 ? key.width : out.width;
            out.height = key.height > 0 ? key.height : out.height;
            return add(key, out, priority != RasterPriority::Warm);
        }
    }
    std::string error;
    if (!text) text = text_of(src, error);
    if (!text) {
        report(key.path, who(user), error);
        return nullptr;
    }
    RasterTask task;
    task.svg = std::move(text);
    if (key.width == kProbeKey) {
        const bool wide = !(aspect > 0) || aspect >= 1;
        task.probe_width = wide ? kProbeSide : 0;
        task.probe_height = wide ? 0 : kProbeSide;
        task.probe_only = true;
    } else if (key.part_w > 0) {
        task.width = key.part_w;
        task.height = key.part_h;
    } else {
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
        task.width = fit_w;
        task.height = fit_h;
        // A large picture is first made small to see whether it is of one colour (a veil is
        // then a fill at every size, never rasterised large); a small one tells by itself.
        float w = static_cast<float>(fit_w), h = static_cast<float>(fit_h);
        if (aspect > 0 && w <= 0) w = h * aspect;
        if (aspect > 0 && h <= 0) h = w / aspect;
        if (!not_flat_.count(key.path) && w * h > static_cast<float>(kProbeArea)) {
            task.probe_width = w >= h ? kProbeSide : 0;
            task.probe_height = w >= h ? 0 : kProbeSide;
        }
        task.trim = trims(key);
        band(task, src);
    }
    Pending p{pool_->submit(std::move(task), priority), priority, who(user), 0, kept};
    if (priority == RasterPriority::Warm) {
        p.warm_bytes = static_cast<size_t>(std::max(1, key.part_w > 0 ? key.part_w : key.width)) *
                       static_cast<size_t>(std::max(1, key.part_w > 0 ? key.part_h : key.height)) * 4;
        warm_bytes_ += p.warm_bytes;
    }
    auto it = pending_.emplace(key, std::move(p)).first;
    if (priority == RasterPriority::Size && !kept) {
        // The newest size of a sprite is the one wanted: one still queued goes.
        auto [queued, fresh] = queued_size_.try_emplace(key.path, key);
        if (!fresh && ((queued->second < key) || (key < queued->second))) {
            auto old = pending_.find(queued->second);
            if (old != pending_.end() && old->second.priority != RasterPriority::Frame && pool_->cancel(old->second.id))
                pending_.erase(old);
            queued->second = key;
        }
    }
    if (priority != RasterPriority::Frame) return nullptr;
    if (gather_) {
        wanted_ = true;
        return nullptr;
    }
    return land(it, true);
}

// A picture of more than a million pixels is made in bands of about a million (at most four)
// side by side, so a scene's largest picture (a sky two screens wide) does not hold its first
// frame alone. The count follows the size only, so the pixels never depend on the machine.
void SpriteCache::band(RasterTask& task, Source& src) {
    if ((task.width > 0) == (task.height > 0)) return;
    if (!src.root_read) {
        src.root_read = true;
        src.root_ok = svg_root(*task.svg, src.root_w, src.root_h, src.box);
    }
    if (!src.root_ok) return;
    // The whole picture as the SVG reader makes it: its scale and rounding in floats.
    const float reader = task.width > 0 ? static_cast<float>(task.width) / static_cast<float>(src.root_w)
                                        : static_cast<float>(task.height) / static_cast<float>(src.root_h);
    const int w = static_cast<int>(std::ceil(static_cast<float>(src.root_w) * reader));
    const int h = static_cast<int>(std::ceil(static_cast<float>(src.root_h) * reader));
    const long pixels = static_cast<long>(w) * h;
    const int bands = static_cast<int>(std::min<long>(kMaxBands, (pixels + kBandPixels - 1) / kBandPixels));
    if (bands < 2 || h < 2 * bands) return;
    const double scale = static_cast<double>(reader) * (src.root_w / src.box[2]);  // pixels a view-box unit
    for (int i = 0, y = 0; i < bands; ++i) {
        const int next = static_cast<int>(static_cast<long>(h) * (i + 1) / bands);
        auto text = std::make_shared<const std::string>(svg_part(*task.svg, scale, src.box, 0, y, w, next - y));
        if (text->empty()) {
            task.bands.clear();
            return;
        }
        task.bands.push_back({std::move(text), next - y});
        y = next;
    }
    task.width = w;
}

const SpritePicture* SpriteCache::land(std::map<Key, Pending>::iterator it, bool block) {
    Raster raster;
    const Uint64 started = SDL_GetPerformanceCounter();
    if (block)
        raster = pool_->wait(it->second.id);
    else if (!pool_->take(it->second.id, raster))
        return nullptr;
    const Key key = it->first;
    if (block) frame_waited_ms_ += ms_since(started);
    if (const double said = waits_said_from(); block && said >= 0 && ms_since(started) >= said)
        std::fprintf(stderr, "PICTURES: frame %u waited %.1f ms for %.*s %dx%d%s part %d,%d %dx%d (%s, priority %d, made %dx%d)\n", frame_,
                     ms_since(started), static_cast<int>(key.path.size()), key.path.data(), key.width, key.height, key.step ? " step" : "",
                     key.part_x, key.part_y, key.part_w, key.part_h, it->second.user.c_str(), static_cast<int>(it->second.priority),
                     raster.width, raster.height);
    const Pending pending = std::move(it->second);
    pending_.erase(it);
    if (auto q = queued_size_.find(key.path); q != queued_size_.end() && !(q->second < key) && !(key < q->second)) queued_size_.erase(q);
    warm_bytes_ -= std::min(warm_bytes_, pending.warm_bytes);
    rasterised_pixels_ += raster.pixels;
    if (raster.on_waiting_thread) main_thread_pixels_ += raster.pixels;
    if (!raster.error.empty()) {
        auto src = sources_.find(std::string(key.path));
        report(key.path, pending.user, (src != sources_.end() ? src->second.file.string() + " " : std::string()) + raster.error);
        return nullptr;
    }
    if (key.width == kProbeKey) {
        if (raster.probe_flat) {
            flat_[std::string(key.path)] = flat_picture(raster.first, raster.opaque, raster.width, raster.height);
        } else {
            not_flat_.emplace(key.path);
        }
        return nullptr;
    }
    if (key.part_w == 0 && raster.probed) {
        if (raster.probe_flat) {
            SpritePicture out = flat_[std::string(key.path)] = flat_picture(raster.first, raster.opaque, raster.width, raster.height);
            out.width = key.width > 0 ? key.width : out.width;
            out.height = key.height > 0 ? key.height : out.height;
            return add(key, out, pending.priority != RasterPriority::Warm, pending.kept);
        }
        not_flat_.emplace(key.path);
    }
    SpritePicture picture;
    std::string error;
    landed_bytes_ += static_cast<size_t>(raster.width) * static_cast<size_t>(raster.height) * 4;
    // What this picture replaces goes before its texture is made: a backdrop's old size is not
    // held beside both the new one's pixels and its texture.
    if (pending.priority != RasterPriority::Warm && !pending.kept) replace_sizes(key);
    const Uint64 made = SDL_GetPerformanceCounter();
    const int made_w = raster.width, made_h = raster.height;
    const bool cut = raster.surface_cut || (trims(key) && raster.shown.w > 0 && (raster.shown.w < raster.width || raster.shown.h < raster.height));
    if (!picture_of(raster, picture, error, cut)) {
        report(key.path, pending.user, error);
        return nullptr;
    }
    frame_made_ms_ += ms_since(made);
    if (const double said = waits_said_from(); said >= 0 && ms_since(made) >= said)
        std::fprintf(stderr, "PICTURES: frame %u made a texture of %dx%d in %.1f ms for %.*s (priority %d)\n", frame_, made_w, made_h,
                     ms_since(made), static_cast<int>(key.path.size()), key.path.data(), static_cast<int>(pending.priority));
    return add(key, picture, pending.priority != RasterPriority::Warm, pending.kept);
}

// The sizes of this sprite not drawn since last frame are replaced by `key`, and large ones
// not drawn yet this frame (a zoom's last size), and so are parts once the whole picture is
// there (a picture made ahead replaces nothing; keep_small's pictures are neither replaced
// nor replace).
void SpriteCache::replace_sizes(const Key& key) {
    const size_t large = large_bytes();
    for (auto it = entries_.lower_bound(Key{key.path, false, 0, 0}); it != entries_.end() && it->first.path == key.path;) {
        if (it->second.kept) {
            ++it;
            continue;
        }
        const bool idle_large = it->second.last_used != frame_ && (bytes_of(it->second.picture) >= large || (key.part_w == 0 && it->first.part_w > 0));
        if ((it->second.last_used + 1 < frame_ || idle_large) && it->second.drawn)
            it = release(it);
        else
            ++it;
    }
}

const SpritePicture* SpriteCache::add(const Key& key, const SpritePicture& picture, bool drawn, bool kept) {
    if (drawn && !kept) replace_sizes(key);
    auto [it, fresh] = entries_.try_emplace(key);
    Entry& e = it->second;
    if (!fresh) {
        // Landed twice (asked again after its first was released): keep the newer.
        if (e.picture.texture) SDL_DestroyTexture(e.picture.texture);
        released_.add(e.picture.texture);
        bytes_ -= bytes_of(e.picture);
        if (!e.drawn) warm_bytes_ -= std::min(warm_bytes_, bytes_of(e.picture));
    }
    e = {picture, frame_, drawn, kept || e.kept};
    bytes_ += bytes_of(picture);
    if (!drawn) warm_bytes_ += bytes_of(picture);
    return &e.picture;
}

const SpritePicture* SpriteCache::add_png(const Key& key, const std::filesystem::path& file, const GameObject* user) {
    if (!std::filesystem::is_regular_file(file)) {
        report(key.path, who(user), "no file " + file.string());
        return nullptr;
    }
    Raster raster = from_surface(IMG_Load(file.string().c_str()));
    rasterised_pixels_ += raster.pixels;
    main_thread_pixels_ += raster.pixels;
    SpritePicture picture;
    std::string error = raster.error.empty() ? std::string() : file.string() + " " + raster.error;
    if (!error.empty() || !picture_of(raster, picture, error)) {
        report(key.path, who(user), error);
        return nullptr;
    }
    return add(key, picture, true);
}

// In the frame's own layout, so SDL blends it on its fast path; an opaque picture goes in
// without its alpha byte, so that even a faded copy of it takes the fast path; a picture of
// one colour (a veil, a night sky) needs no texture at all.
bool SpriteCache::picture_of(Raster& raster, SpritePicture& out, std::string& error, bool cut) {
    if (raster.flat) {
        out = flat_picture(raster.first, raster.opaque, raster.width, raster.height);
        return true;
    }
    out = {};
    out.width = raster.width;
    out.height = raster.height;
    SDL_Surface* argb = raster.surface;
    if (!argb) {
        error = "no pixels";
        return false;
    }
    bool opaque = raster.opaque;
    // A cut picture's texture is its shown rectangle, read in place from the whole raster.
    // One put together from bands holds only that rectangle already.
    const SDL_Rect kept = cut ? raster.shown : SDL_Rect{0, 0, argb->w, argb->h};
    const SDL_Point in = raster.surface_cut ? SDL_Point{0, 0} : SDL_Point{kept.x, kept.y};
    const void* pixels = static_cast<const Uint8*>(argb->pixels) + static_cast<size_t>(in.y) * static_cast<size_t>(argb->pitch) +
                         static_cast<size_t>(in.x) * 4;
    // In software a streaming texture is the same picture in memory, and its pixels can be read
    // back to turn it (sdl_turns.h); elsewhere streaming would keep a second copy.
    SDL_Texture* t = SDL_CreateTexture(renderer_, opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888,
                                       software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, kept.w, kept.h);
    if (t && SDL_UpdateTexture(t, nullptr, pixels, argb->pitch) != 0) {
        SDL_DestroyTexture(t);
        t = nullptr;
    }
    if (!t && !cut) {
        opaque = false;
        t = SDL_CreateTextureFromSurface(renderer_, argb);
    }
    if (t && cut) {
        out.trimmed = true;
        out.shown = kept;
    }
    raster = Raster();  // the pixels are in the texture now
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

void SpriteCache::begin_frame() {
    wanted_ = false;
    if (waits_said_from() >= 0) {
        frame_started_ = SDL_GetPerformanceCounter();
        frame_waited_ms_ = frame_made_ms_ = 0;
    }
    // Making a texture copies the pixels on this thread: a zoom's large steps land a few a
    // frame, not all at once.
    const size_t before = landed_bytes_;
    for (auto it = pending_.begin(); it != pending_.end() && landed_bytes_ - before < kLandBytesPerFrame;) {
        auto next = std::next(it);
        if (it->second.priority != RasterPriority::Frame) land(it, false);
        it = next;
    }
}

void SpriteCache::wait_wanted() {
    wanted_ = false;
    for (auto it = pending_.begin(); it != pending_.end();) {
        auto next = std::next(it);
        if (it->second.priority == RasterPriority::Frame) land(it, true);
        it = next;
    }
}

void SpriteCache::finish(bool help) {
    wanted_ = false;
    if (!help) pool_->wait_idle();
    while (!pending_.empty()) land(pending_.begin(), true);
}

bool SpriteCache::warm(const Sprite& sprite, float width, float height, const GameObject* user) {
    if (pool_->threads() == 0) return true;
    if (!(width >= 1) || !(height >= 1)) return false;
    const size_t budget = budget_bytes_ > 0 ? budget_bytes_ : kBudgetBytes;
    const size_t floor = static_cast<size_t>(static_cast<float>(budget) * kWarmFloorScreens / kBudgetScreens);
    const size_t drawn = bytes_ - std::min(bytes_, warm_bytes_);
    const size_t room = std::max(floor, budget > drawn ? budget - drawn : 0);
    if (warm_bytes_ >= room) return false;
    auto* found = const_cast<std::pair<const std::string, Source>*>(source_of(sprite, user));
    if (!found || !found->second.svg) return true;  // a PNG loads once, quickly, when drawn
    const std::string_view path = found->first;
    if (pending_for(path) || flat_.count(path)) return true;
    auto any = entries_.lower_bound(Key{path, false, 0, 0});
    if (any != entries_.end() && any->first.path == path) return true;
    fit_to_bound(width, height);
    // A picture of several screens (a backdrop for a close shot) is drawn in parts, or is
    // too much memory to hold on a guess.
    float aspect = sprite.size.y > 0 ? sprite.size.x / sprite.size.y : 0;
    if (width * height * 4 > static_cast<float>(floor) || (screen_area_ > 0 && width * height > 3 * screen_area_)) {
        // Only the small look: a veil of one colour is then a fill when it shows.
        if (!not_flat_.count(path)) want(Key{path, true, kProbeKey, kProbeKey}, found->second, aspect, user, RasterPriority::Warm);
        return true;
    }
    auto side = [&](float v) { return std::clamp(static_cast<int>(std::lround(v)), 1, max_side_); };
    const Key key{path, false, side(width), side(height)};
    if (warm_bytes_ + static_cast<size_t>(key.width) * static_cast<size_t>(key.height) * 4 > room) return false;
    want(key, found->second, aspect, user, RasterPriority::Warm);
    return true;
}


std::map<SpriteCache::Key, SpriteCache::Entry>::iterator SpriteCache::release(std::map<Key, Entry>::iterator it) {
    if (it->second.picture.texture) SDL_DestroyTexture(it->second.picture.texture);
    bytes_ -= bytes_of(it->second.picture);
    if (!it->second.drawn) warm_bytes_ -= std::min(warm_bytes_, bytes_of(it->second.picture));
    released_.add(it->second.picture.texture);
    return entries_.erase(it);
}

void SpriteCache::set_screen(int width, int height) {
    screen_side_ = static_cast<float>(std::max(width, height));
    screen_area_ = static_cast<float>(width) * static_cast<float>(height);
    budget_bytes_ = static_cast<size_t>(kBudgetScreens * static_cast<float>(width) * static_cast<float>(height) * 4);
}

void SpriteCache::end_frame() {
    if (const double said = waits_said_from(); said >= 0 && frame_started_ && ms_since(frame_started_) >= said)
        std::fprintf(stderr, "PICTURES: frame %u drawn in %.1f ms: %.1f ms waiting, %.1f ms making textures, %zu MB in textures\n", frame_,
                     ms_since(frame_started_), frame_waited_ms_, frame_made_ms_, bytes_ >> 20);
    ++frame_;
    settled_this_frame_ = false;
    std::erase_if(settling_, [&](auto& kv) { return kv.second.last_seen + 1 < frame_; });
    const size_t budget = budget_bytes_ > 0 ? budget_bytes_ : kBudgetBytes;
    // Over the budget, looked at when pictures were made this frame, and a few times a second
    // otherwise (each release makes the turned pictures and the backdrop be made again).
    const bool grew = bytes_ > bytes_at_end_;
    bytes_at_end_ = bytes_;
    const bool sweep = frame_ % kSweepEvery == 0;
    if (!sweep && (bytes_ <= budget || (!grew && frame_ % kOverBudgetEvery != 0))) return;
    // Idle pictures by their sprite: whether another size of it is on screen (drawn in the
    // frame just ended), so that this one has been replaced.
    over_budget_.clear();
    for (auto it = entries_.begin(); it != entries_.end();) {
        const std::string_view path = it->first.path;  // views sources_, which outlives the entries
        bool in_use = false;
        for (auto jt = it; jt != entries_.end() && jt->first.path == path; ++jt)
            in_use = in_use || (!jt->second.kept && frame_ - jt->second.last_used <= 1);
        while (it != entries_.end() && it->first.path == path) {
            const unsigned idle = frame_ - it->second.last_used;
            const unsigned keep = it->second.kept ? kKeepFrames : in_use ? kKeepReplacedFrames : it->first.step ? kKeepStepFrames : kKeepFrames;
            const bool large = bytes_of(it->second.picture) >= budget / kLargeOfBudget;
            const unsigned keep_over = !in_use ? kKeepOverBudgetFrames
                                       : large ? kKeepLargeReplacedOverBudgetFrames
                                               : kKeepReplacedOverBudgetFrames;
            if (idle >= keep && sweep) {
                it = release(it);
                continue;
            }
            // Made ahead and not drawn yet: kept for its first draw (the warm-up has its own budget).
            if (it->second.picture.texture && it->second.drawn && !it->second.kept && idle >= keep_over) over_budget_.push_back(it);
            ++it;
        }
    }
    if (bytes_ <= budget) return;
    std::sort(over_budget_.begin(), over_budget_.end(), [](auto a, auto b) { return a->second.last_used < b->second.last_used; });
    for (auto it : over_budget_) {
        if (bytes_ <= budget) break;
        release(it);
    }
    if (bytes_ <= budget) return;
    // Still over: pictures made ahead and not drawn yet share the budget, all but a floor of
    // them, the largest first (a board opened now and then rather than the prediction's cards);
    // the warm-up asks for them again (warm_released), and gets them while there is room.
    const size_t floor = static_cast<size_t>(static_cast<float>(budget) * kWarmFloorScreens / kBudgetScreens);
    size_t waiting = 0;
    over_budget_.clear();
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (!it->second.drawn && it->second.picture.texture) {
            waiting += bytes_of(it->second.picture);
            over_budget_.push_back(it);
        }
    std::sort(over_budget_.begin(), over_budget_.end(), [](auto a, auto b) { return bytes_of(a->second.picture) > bytes_of(b->second.picture); });
    for (auto it : over_budget_) {
        if (waiting <= floor || bytes_ <= budget) break;
        waiting -= bytes_of(it->second.picture);
        release(it);
        ++warm_released_;
    }
}

bool SpriteCache::trims(const Key& key) const {
    return trim_ && key.part_w == 0 && key.width != kProbeKey && (key.width > 0 || key.height > 0) && !whole_only_.count(key.path);
}

size_t SpriteCache::large_bytes() const {
    return budget_bytes_ > 0 ? budget_bytes_ / kLargeOfBudget : static_cast<size_t>(-1);
}

void SpriteCache::drop_large_sizes(std::string_view path) {
    const size_t large = large_bytes();
    for (auto it = entries_.lower_bound(Key{path, false, 0, 0}); it != entries_.end() && it->first.path == path;)
        if (it->second.drawn && !it->second.kept && it->second.last_used != frame_ && bytes_of(it->second.picture) >= large)
            it = release(it);
        else
            ++it;
}

void SpriteCache::release_all_but(std::vector<std::string_view> kept) {
    std::sort(kept.begin(), kept.end());
    scene_frame_ = frame_;
    // Pictures made ahead are made after a frame: those there now were the old scene's.
    for (auto it = entries_.begin(); it != entries_.end();)
        if (std::binary_search(kept.begin(), kept.end(), it->first.path))
            ++it;
        else
            it = release(it);
    settling_.clear();
}

}  // namespace engine::sdl
