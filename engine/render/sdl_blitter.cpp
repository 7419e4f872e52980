#include "engine/render/sdl_blitter.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {
// Fills at least this many pixels are drawn as veils in software.
constexpr float kVeilArea = 256 * 256;
constexpr int kVeilRows = 32;
// The side of a cell of the frame in what later draws cover.
constexpr int kCell = 16;

// Where a cut picture's part lands when its whole lands at b.dst (mirrored, it sits mirrored),
// by proportion: for SDL's own drawing when the renderer cannot stretch it here.
SDL_FRect shown_dst(const Blit& b, SDL_FPoint& centre) {
    const float kx = b.dst.w / static_cast<float>(b.texture_w), ky = b.dst.h / static_cast<float>(b.texture_h);
    const int ox = b.flip & SDL_FLIP_HORIZONTAL ? b.texture_w - b.shown.x - b.shown.w : b.shown.x;
    const int oy = b.flip & SDL_FLIP_VERTICAL ? b.texture_h - b.shown.y - b.shown.h : b.shown.y;
    centre = {b.centre.x - static_cast<float>(ox) * kx, b.centre.y - static_cast<float>(oy) * ky};
    return {b.dst.x + static_cast<float>(ox) * kx, b.dst.y + static_cast<float>(oy) * ky, static_cast<float>(b.shown.w) * kx,
            static_cast<float>(b.shown.h) * ky};
}
}  // namespace

Blitter::Blitter(SDL_Renderer* renderer, bool own_turns, bool own_stretch) : renderer_(renderer) {
    SDL_RendererInfo info{};
    software_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    if (software_ && own_turns) turns_ = std::make_unique<Turns>(renderer_);
    if (software_ && own_stretch) stretcher_ = std::make_unique<Stretcher>(renderer_);
}

Blitter::~Blitter() {
    if (veil_) SDL_DestroyTexture(veil_);
}

void Blitter::send(const Blit& b, const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices, Vec2 screen) {
    if (b.particles) {
        SDL_SetTextureColorMod(b.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(b.texture, 255);
        SDL_RenderGeometry(renderer_, b.texture, vertices.data() + b.first_vertex, b.vertices, indices.data() + b.first_index,
                           b.indices);
        return;
    }
    if (!b.texture) {
        if (b.tint.a < 255 && software_ && b.dst.w * b.dst.h >= kVeilArea && veil(b, screen)) return;
        SDL_SetRenderDrawBlendMode(renderer_, b.tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, b.tint.r, b.tint.g, b.tint.b, b.tint.a);
        SDL_RenderFillRectF(renderer_, &b.dst);
        return;
    }
    SDL_SetTextureColorMod(b.texture, b.tint.r, b.tint.g, b.tint.b);
    SDL_SetTextureAlphaMod(b.texture, b.tint.a);
    if (b.opaque) SDL_SetTextureBlendMode(b.texture, b.tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    Covered covered;
    const Covered* hidden = nullptr;
    if (batch_ && &b >= batch_ + batch_first_ && &b < batch_ + batch_last_) {
        const int at = snapshot_of_[static_cast<size_t>(&b - batch_) - batch_first_];
        if (at >= 0) {
            covered = {snapshots_.data() + static_cast<size_t>(at) * cover_words_, cover_cols_, cover_rows_, kCell};
            hidden = &covered;
        }
    }
    if (b.degrees == 0 && b.flip == SDL_FLIP_NONE) {
        copy_on_screen(b, screen, hidden);
    } else if (whole_turns(b, screen, hidden)) {
    } else if (!mirror(b, screen, hidden) && !turn(b, screen)) {
        SDL_FPoint centre = b.centre;
        const SDL_FRect dst = b.shown.w > 0 ? shown_dst(b, centre) : b.dst;
        SDL_RenderCopyExF(renderer_, b.texture, nullptr, &dst, b.degrees, &centre, static_cast<SDL_RendererFlip>(b.flip));
    }
}

void Blitter::prepare(const std::vector<Blit>& blits, size_t first, size_t last, Vec2 screen) {
    cover(blits, first, last, screen);
    if (!turns_) return;
    turning_.clear();
    for (size_t i = first; i < last; ++i) {
        const Blit& b = blits[i];
        if (b.particles || !b.texture || (b.degrees == 0 && b.flip == SDL_FLIP_NONE) || mirrors(b)) continue;
        // As `send` sets it, for the turn reads it.
        if (b.opaque) SDL_SetTextureBlendMode(b.texture, b.tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        turning_.push_back(&b);
    }
    turns_->prepare(turning_, {static_cast<int>(screen.x), static_cast<int>(screen.y)});
}

// Which parts of the frame each stretched draw of the batch has covered by later ones, from
// the last draw down: only what surely ends opaque counts (opaque fills, opaque pictures and
// the blocks of see-through ones with only opaque pixels, untinted in alpha, unturned and
// unmirrored), a pixel in from every edge, so what a covered part would have drawn is
// replaced whatever it was.
void Blitter::cover(const std::vector<Blit>& blits, size_t first, size_t last, Vec2 screen) {
    batch_ = nullptr;
    if (!stretcher_ || last <= first + 1) return;
    cover_cols_ = (static_cast<int>(screen.x) + kCell - 1) / kCell;
    cover_rows_ = (static_cast<int>(screen.y) + kCell - 1) / kCell;
    cover_words_ = (static_cast<size_t>(cover_cols_) * static_cast<size_t>(cover_rows_) + 63) / 64;
    cover_.assign(cover_words_, 0);
    snapshots_.clear();
    snapshot_of_.assign(last - first, -1);
    bool any = false;
    for (size_t i = last; i-- > first;) {
        const Blit& b = blits[i];
        const bool stretched = b.texture && !b.particles && b.degrees == 0 &&
                               (static_cast<int>(b.dst.w) != b.texture_w || static_cast<int>(b.dst.h) != b.texture_h || !b.opaque);
        if (any && stretched) {
            snapshot_of_[i - first] = static_cast<int>(snapshots_.size() / cover_words_);
            snapshots_.insert(snapshots_.end(), cover_.begin(), cover_.end());
        }
        if (i > first) any = covers(b, screen) || any;  // the first draw covers nothing below it in the batch
    }
    if (snapshots_.empty()) return;
    batch_ = blits.data();
    batch_first_ = first;
    batch_last_ = last;
}

// Marks the cells `b` surely leaves opaque; whether it marked any.
bool Blitter::covers(const Blit& b, Vec2 screen) {
    if (b.particles || b.tint.a != 255 || b.degrees != 0 || b.flip != SDL_FLIP_NONE) return false;
    // Whole pixels a pixel in from its edges, on the screen, and the cells wholly inside them.
    const int x0 = static_cast<int>(std::ceil(std::max(b.dst.x, 0.0f))) + 1;
    const int y0 = static_cast<int>(std::ceil(std::max(b.dst.y, 0.0f))) + 1;
    const int x1 = static_cast<int>(std::floor(std::min(b.dst.x + b.dst.w, screen.x))) - 1;
    const int y1 = static_cast<int>(std::floor(std::min(b.dst.y + b.dst.h, screen.y))) - 1;
    const int cx0 = (x0 + kCell - 1) / kCell, cy0 = (y0 + kCell - 1) / kCell;
    const int cx1 = std::min(cover_cols_, x1 / kCell), cy1 = std::min(cover_rows_, y1 / kCell);  // past the last
    if (cx1 <= cx0 || cy1 <= cy0) return false;
    auto mark = [&](int cx, int cy) {
        const size_t bit = static_cast<size_t>(cy) * static_cast<size_t>(cover_cols_) + static_cast<size_t>(cx);
        cover_[bit / 64] |= std::uint64_t{1} << (bit % 64);
    };
    if (!b.texture || b.opaque) {  // a fill or an opaque picture copies every pixel (blending none at full alpha)
        for (int cy = cy0; cy < cy1; ++cy)
            for (int cx = cx0; cx < cx1; ++cx) mark(cx, cy);
        return true;
    }
    Uint32 format = 0;
    int access = 0, tw = 0, th = 0;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    if (SDL_QueryTexture(b.texture, &format, &access, &tw, &th) != 0 || access != SDL_TEXTUREACCESS_STREAMING ||
        format != SDL_PIXELFORMAT_ARGB8888 || SDL_GetTextureBlendMode(b.texture, &blend) != 0 ||
        (blend != SDL_BLENDMODE_BLEND && blend != SDL_BLENDMODE_NONE) || tw != b.texture_w || th != b.texture_h)
        return false;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(b.texture, nullptr, &pixels, &pitch) != 0) return false;
    // A cell's pixels read the texels under it, and two more each way (a stretch's neighbours).
    const float sx = static_cast<float>(tw) / b.dst.w, sy = static_cast<float>(th) / b.dst.h;
    bool marked = false;
    Opacity& opacity = stretcher_->opacity();
    for (int cy = cy0; cy < cy1; ++cy) {
        const int v0 = static_cast<int>(std::floor((static_cast<float>(cy * kCell) - b.dst.y) * sy)) - 2;
        const int v1 = static_cast<int>(std::ceil((static_cast<float>((cy + 1) * kCell) - b.dst.y) * sy)) + 2;
        for (int cx = cx0; cx < cx1; ++cx) {
            const int u0 = static_cast<int>(std::floor((static_cast<float>(cx * kCell) - b.dst.x) * sx)) - 2;
            const int u1 = static_cast<int>(std::ceil((static_cast<float>((cx + 1) * kCell) - b.dst.x) * sx)) + 2;
            if (opacity.of(b.texture, static_cast<const Uint8*>(pixels), pitch, tw, th, u0, v0, u1, v1) == Opacity::Opaque) {
                mark(cx, cy);
                marked = true;
            }
        }
    }
    SDL_UnlockTexture(b.texture);
    return marked;
}

// Copies only the texels that land on the screen.
void Blitter::copy_on_screen(const Blit& b, Vec2 screen, const Covered* covered, bool kept) {
    const SDL_FRect& d = b.dst;
    float x0 = std::max(d.x, 0.0f), y0 = std::max(d.y, 0.0f);
    float x1 = std::min(d.x + d.w, screen.x), y1 = std::min(d.y + d.h, screen.y);
    if (x1 <= x0 || y1 <= y0) return;
    const SDL_Point at{static_cast<int>(screen.x), static_cast<int>(screen.y)};
    // A cut picture is stretched as its whole would be, from the part it holds.
    const Window window{b.texture_w, b.texture_h, b.shown};
    const Window* cut = b.shown.w > 0 ? &window : nullptr;
    auto by_sdl = [&](const SDL_Rect* src, const SDL_FRect& dst) {
        if (!cut) {
            SDL_RenderCopyF(renderer_, b.texture, src, &dst);
            return;
        }
        SDL_FPoint centre{};
        const SDL_FRect part = shown_dst(b, centre);
        SDL_RenderCopyF(renderer_, b.texture, nullptr, &part);
    };
    if (x0 == d.x && y0 == d.y && x1 == d.x + d.w && y1 == d.y + d.h) {
        if (!stretcher_ || !stretcher_->copy(b.texture, nullptr, d, SDL_FLIP_NONE, at, covered, kept, cut)) by_sdl(nullptr, d);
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
    if (!stretcher_ || !stretcher_->copy(b.texture, &src, dst, SDL_FLIP_NONE, at, covered, kept, cut)) by_sdl(&src, dst);
}

// A mirrored, unturned picture drawn at another size than its own (mid-zoom): stretched and
// mirrored only where it shows, the pixels the turning path makes of it (a stretch of the
// whole, then mirrored). False to leave it to that path: at its own size (a mirror kept
// while it repeats), or an opaque one tinted (whose tint that path works into the pixels).
bool Blitter::mirrors(const Blit& b) const {
    if (!stretcher_ || !turns_ || b.degrees != 0) return false;
    if (static_cast<int>(b.dst.w) == b.texture_w && static_cast<int>(b.dst.h) == b.texture_h) return false;
    return !b.opaque || (b.tint.r & b.tint.g & b.tint.b & b.tint.a) == 255;
}

bool Blitter::mirror(const Blit& b, Vec2 screen, const Covered* covered) {
    if (!mirrors(b)) return false;
    const Window window{b.texture_w, b.texture_h, b.shown};
    return stretcher_->copy(b.texture, nullptr, b.dst, b.flip, {static_cast<int>(screen.x), static_cast<int>(screen.y)}, covered, true,
                            b.shown.w > 0 ? &window : nullptr);
}

// A cut picture turned a whole number of times round, unmirrored: SDL's turning copy stretches
// the whole and copies it as it stands, cut to the screen only then; so does this, from the
// part the texture holds. False for anything else.
bool Blitter::whole_turns(const Blit& b, Vec2 screen, const Covered* covered) {
    if (b.shown.w <= 0 || b.flip != SDL_FLIP_NONE || static_cast<int>(b.degrees / 360) != b.degrees / 360 || !stretcher_) return false;
    const Window window{b.texture_w, b.texture_h, b.shown};
    return stretcher_->copy(b.texture, nullptr, b.dst, SDL_FLIP_NONE, {static_cast<int>(screen.x), static_cast<int>(screen.y)}, covered,
                            true, &window);
}

// A turned or mirrored picture as a plain copy of it turned here; false when it cannot be.
bool Blitter::turn(const Blit& b, Vec2 screen) {
    if (!turns_) return false;
    const Turned* t = turns_->get(b, {static_cast<int>(screen.x), static_cast<int>(screen.y)});
    if (!t) return false;
    Blit copy;
    copy.texture = t->texture;
    copy.texture_w = t->at.w;
    copy.texture_h = t->at.h;
    copy.dst = {static_cast<float>(t->at.x), static_cast<float>(t->at.y), static_cast<float>(t->at.w), static_cast<float>(t->at.h)};
    if (t->modulated)
        SDL_SetTextureColorMod(t->texture, 255, 255, 255);
    else
        SDL_SetTextureColorMod(t->texture, b.tint.r, b.tint.g, b.tint.b);
    SDL_SetTextureAlphaMod(t->texture, b.tint.a);
    if (t->opaque) SDL_SetTextureBlendMode(t->texture, b.tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    copy_on_screen(copy, screen, nullptr, false);  // turned here: not a cache's texture
    return true;
}

// A large see-through fill as copies of a strip of its colour; false when the strip cannot
// be made (the caller fills instead).
bool Blitter::veil(const Blit& b, Vec2 screen) {
    int x0 = std::max(0, static_cast<int>(b.dst.x)), y0 = std::max(0, static_cast<int>(b.dst.y));
    int x1 = std::min(static_cast<int>(screen.x), static_cast<int>(b.dst.x + b.dst.w));
    int y1 = std::min(static_cast<int>(screen.y), static_cast<int>(b.dst.y + b.dst.h));
    if (x1 <= x0 || y1 <= y0) return true;
    Uint32 colour = (Uint32{b.tint.r} << 16) | (Uint32{b.tint.g} << 8) | b.tint.b;
    if (!veil_ || veil_colour_ != colour || veil_w_ < x1 - x0) {
        if (veil_) SDL_DestroyTexture(veil_);
        veil_w_ = std::max(x1 - x0, static_cast<int>(screen.x));
        veil_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, veil_w_, kVeilRows);
        if (!veil_) return false;
        std::vector<Uint32> strip(static_cast<size_t>(veil_w_) * kVeilRows, colour);
        SDL_UpdateTexture(veil_, nullptr, strip.data(), veil_w_ * 4);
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

}  // namespace engine::sdl
