#include "engine/render/sdl_warm.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/anim/controller.h"
#include "engine/core/world.h"
#include "engine/render/render.h"
#include "engine/render/sdl_draw_list.h"
#include "engine/render/sdl_sprite_cache.h"
#include "engine/ui/ui.h"

namespace engine::sdl {

namespace {
constexpr unsigned kLookEvery = 30;  // frames

// Pixels per unit of what `object` draws on: its canvas's, or the camera's outside one; 0
// when it draws nowhere (an interface element with no canvas).
float pixels_per_unit(const GameObject& object, bool interface, const DrawList& list, Vec2 screen) {
    const Canvas* canvas = canvas_of(object);
    if (!canvas) return interface ? 0 : list.world_space().pixels_per_unit;
    if (canvas->world_space) return list.world_space().pixels_per_unit;
    return screen.y / std::max(1.0f, canvas->reference_resolution.y);
}

// The drawn size of `sprite` on `object`, as the renderer works it out (sdl_draws.cpp).
Vec2 sprite_pixels(const Sprite& sprite, const GameObject& object, float ppu) {
    Vec2 scale = object.transform().world_scale();
    return {std::abs(scale.x) * sprite.size.x * ppu, std::abs(scale.y) * sprite.size.y * ppu};
}

// How far a world sprite drawn `pixels` large around `object` lies outside a screen of
// `screen` pixels, in pixels (0: on it), by the longer of the two gaps.
float pixels_away(const GameObject& object, Vec2 pixels, const DrawList& list, Vec2 screen) {
    Vec3 at = object.transform().world_position();
    Vec2 centre = list.world_space().to_pixel({at.x, at.y});
    float gap_x = std::abs(centre.x - screen.x / 2) - (pixels.x + screen.x) / 2;
    float gap_y = std::abs(centre.y - screen.y / 2) - (pixels.y + screen.y) / 2;
    return std::max({gap_x, gap_y, 0.0f});
}

Vec2 image_pixels(const Image& image, const Sprite& sprite, float ppu) {
    Vec2 size = image.size;
    if (size.x == 0 && size.y == 0) size = sprite.size * 100;
    if (image.preserve_aspect && sprite.size.x > 0 && sprite.size.y > 0 && size.x > 0 && size.y > 0) {
        float aspect = sprite.size.x / sprite.size.y;
        if (size.x / size.y > aspect)
            size.x = size.y * aspect;
        else
            size.y = size.x / aspect;
    }
    Vec2 scale = image.transform().world_scale();
    return {std::abs(scale.x) * size.x * ppu, std::abs(scale.y) * size.y * ppu};
}
}  // namespace

void WarmUp::after_frame(World& world, const DrawList& list, SpriteCache& sprites, Vec2 screen) {
    if (&world != world_ || world.scene_name() != scene_) {
        world_ = &world;
        scene_ = world.scene_name();
        done_.clear();
        version_ = 0;
    }
    ++frames_;
    const bool released = released_ != sprites.warm_released();
    if (released) {  // some were let go unseen: asked for again, the nearest first
        released_ = sprites.warm_released();
        done_.clear();
    }
    // With background pictures (the game's window) the nearest first and at once after a
    // release; off (tests, screenshots, contact sheets), in the scene's order, so that what a
    // zoom is drawn from, and so its pixels, stay as they were.
    const bool nearest_first = sprites.background();
    if (version_ == world.structure_version() && frames_ % kLookEvery != 0 && !(released && nearest_first)) return;
    version_ = world.structure_version();
    wanted_.clear();
    gather_story(world, list, screen);
    if (nearest_first)
        std::stable_sort(wanted_.begin(), wanted_.end(), [](const Wanted& a, const Wanted& b) { return a.away < b.away; });
    for (const Wanted& w : wanted_) ask(sprites, *w.sprite, w.pixels, *w.object);
    wanted_.clear();
    // The story's own sprites first, then the interface's pictures (a panel of the turning
    // point, boards that open on a tap), so the budget goes to what a scene shows first.
    for (Component* c : world.components_in_order()) {
        if (auto* image = dynamic_cast<Image*>(c)) {
            if (!image->sprite_ref || done_.count(image->sprite_ref.get())) continue;
            float ppu = pixels_per_unit(image->game_object(), true, list, screen);
            if (ppu > 0) ask(sprites, image->sprite_ref, image_pixels(*image, *image->sprite_ref, ppu), image->game_object());
        }
    }
}

void WarmUp::ask(SpriteCache& sprites, const SpriteRef& sprite, Vec2 pixels, const GameObject& object) {
    if (!sprite || done_.count(sprite.get())) return;
    if (sprites.warm(*sprite, pixels.x, pixels.y, &object)) done_.insert(sprite.get());
}

void WarmUp::gather_story(World& world, const DrawList& list, Vec2 screen) {
    // A canvas's sprites are where the canvas puts them, counted as on the screen.
    auto want = [&](const SpriteRef& sprite, Vec2 pixels, const GameObject& object) {
        float away = canvas_of(object) ? 0.0f : pixels_away(object, pixels, list, screen);
        wanted_.push_back({&sprite, pixels, &object, away});
    };
    for (Component* c : world.components_in_order()) {
        if (auto* s = dynamic_cast<SpriteRenderer*>(c)) {
            if (!s->sprite_ref || done_.count(s->sprite_ref.get())) continue;
            float ppu = pixels_per_unit(s->game_object(), false, list, screen);
            want(s->sprite_ref, sprite_pixels(*s->sprite_ref, s->game_object(), ppu), s->game_object());
        } else if (auto* ps = dynamic_cast<ParticleSystem*>(c)) {
            if (!ps->particle || done_.count(ps->particle.get())) continue;
            const Sprite& p = *ps->particle;
            float side = ps->size * pixels_per_unit(ps->game_object(), false, list, screen);
            float aspect = p.size.y > 0 ? p.size.x / p.size.y : 1;
            want(ps->particle, {side * aspect, side}, ps->game_object());
        } else if (auto* animator = dynamic_cast<Animator*>(c)) {
            // Sprites the clips swap in, at the size of the visual they key.
            if (!animator->controller) continue;
            for (const AnimState& state : animator->controller->states) {
                if (!state.clip) continue;
                for (const ClipTrack& track : state.clip->tracks) {
                    if (track.property != TrackProperty::Sprite) continue;
                    GameObject* target = track.path.empty() ? &animator->game_object() : animator->game_object().find(track.path);
                    if (!target) continue;
                    const auto* image = target->get_component<Image>();
                    float ppu = pixels_per_unit(*target, image != nullptr, list, screen);
                    if (ppu <= 0) continue;
                    for (const SpriteRef& sprite : track.sprites)
                        if (sprite && !done_.count(sprite.get()))
                            want(sprite, image ? image_pixels(*image, *sprite, ppu) : sprite_pixels(*sprite, *target, ppu), *target);
                }
            }
        }
    }
}

}  // namespace engine::sdl
