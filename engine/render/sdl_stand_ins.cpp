#include "engine/render/sdl_stand_ins.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/render/render.h"
#include "engine/render/sdl_draw_list.h"
#include "engine/render/sdl_raster_pool.h"
#include "engine/render/sdl_sprite_cache.h"
#include "engine/ui/ui.h"

namespace engine::sdl {

namespace {
// A stand-in is this many times smaller each way than the picture it stands for.
constexpr int kShrink = 4;
// Pictures of fewer pixels are made at their size at once: a stand-in would save little.
constexpr int kLeastArea = 128 * 128;

// Whether an item draws nothing at all (fully see-through, empty).
bool shows_nothing(const DrawItem& item) {
    switch (item.kind) {
        case DrawKind::Sprite: return static_cast<const SpriteRenderer*>(item.component)->tint.a <= 0;
        case DrawKind::Image: return static_cast<const Image*>(item.component)->tint.a <= 0;
        case DrawKind::Text: {
            const auto* text = static_cast<const Text*>(item.component);
            return text->tint.a <= 0 || text->value().empty();
        }
        case DrawKind::Particles: return static_cast<const ParticleSystem*>(item.component)->particles().empty();
    }
    return false;
}
}  // namespace

bool covered(const DrawList& list, Vec2 screen) {
    const auto& items = list.items();
    auto top = std::find_if(items.rbegin(), items.rend(), [](const DrawItem& item) { return !shows_nothing(item); });
    if (top == items.rend() || top->kind != DrawKind::Image) return false;
    const auto& image = *static_cast<const Image*>(top->component);
    if (image.sprite_ref || image.tint.a < kStandInCover) return false;
    // Placed as Draws::add_image places a rectangle: centred on its object.
    const Transform& t = image.transform();
    if (t.world_rotation() != 0) return false;
    Vec2 scale = t.world_scale();
    float w = std::abs(scale.x) * image.size.x * top->space.pixels_per_unit;
    float h = std::abs(scale.y) * image.size.y * top->space.pixels_per_unit;
    Vec2 at = top->space.to_pixel(t.world_position().xy());
    return at.x - w / 2 <= 0 && at.y - h / 2 <= 0 && at.x + w / 2 >= screen.x && at.y + h / 2 >= screen.y;
}

void SpriteCache::set_stand_ins(bool on) {
    stand_ins_on_ = on && background_;
    // Those whose exact picture has landed (or was let go) stand for nothing any more.
    std::erase_if(stand_ins_, [&](const auto& kv) { return !pending_.count(kv.second.first); });
}

bool SpriteCache::standing_in() const {
    return stand_ins_on_ && std::any_of(stand_ins_.begin(), stand_ins_.end(), [&](const auto& kv) { return pending_.count(kv.second.first) > 0; });
}

bool SpriteCache::stand_in(const Key& exact, Source& src, float aspect, const GameObject* user, const SpritePicture*& out) {
    if (auto rec = stand_ins_.find(exact.path); rec != stand_ins_.end()) {
        const auto [wanted, small] = rec->second;
        if (wanted < exact || exact < wanted) {  // drawn at another size now: the usual way
            stand_ins_.erase(rec);
            return false;
        }
        if (stand_ins_on_ && pending_.count(exact)) {
            if ((out = find(small))) {
                // Unseen beneath the curtain: stretched the quickest way, not smoothly.
                if (out->texture) SDL_SetTextureScaleMode(out->texture, SDL_ScaleModeNearest);
                return true;
            }
            if (pending_.count(small)) {
                out = want(small, src, aspect, user, RasterPriority::Frame);
                return true;
            }
        }
        // No longer covered (or the stand-in is gone): the exact picture, waited for.
        stand_ins_.erase(rec);
        out = want(exact, src, aspect, user, RasterPriority::Frame);
        return true;
    }
    if (!stand_ins_on_ || exact.width * exact.height < kLeastArea || has_any(exact.path) || pending_for(exact.path)) return false;
    const Key small{exact.path, false, std::max(1, exact.width / kShrink), std::max(1, exact.height / kShrink)};
    want(exact, src, aspect, user, RasterPriority::Size);
    if ((out = find(exact))) return true;      // a fill: nothing to make
    if (!pending_.count(exact)) return false;  // cannot be made: the usual way says so
    stand_ins_.emplace(exact.path, std::make_pair(exact, small));
    out = want(small, src, aspect, user, RasterPriority::Frame);
    return true;
}

}  // namespace engine::sdl
