/*
 * Turns the world's active components into a sorted list of draws, each with a key and a mapping
 * to pixels. build numbers the components, picks the camera and sets the world mapping, which add
 * copies into the items it makes. add walks from the root object down to the component, collecting
 * key levels from the canvases and groups on the way, and ends with the component's own.
 */
#include "engine/render/sdl_draw_list.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"

namespace engine::sdl {

namespace {
// A negative rank becomes 0, the level particles are given.
int rank(std::string_view layer) { return std::max(0, layer_rank(layer)); }
}  // namespace

void DrawList::build(World& world, Vec2 pixels) {
    const std::vector<Component*>& all = world.components_in_order();
    // The numbers are kept between frames until the world or its structure changes; add reads them
    // for its key levels.
    if (world_of_index_ != &world || index_version_ != world.structure_version()) {
        index_.clear();
        for (size_t i = 0; i < all.size(); ++i) index_[all[i]] = static_cast<int>(i);
        world_of_index_ = &world;
        index_version_ = world.structure_version();
    }

    Camera* camera = nullptr;
    for (Component* c : all)
        if (auto* cam = dynamic_cast<Camera*>(c); cam && cam->main && cam->is_active_and_enabled()) {
            camera = cam;
            break;
        }
    background_ = camera ? camera->background : Color{0, 0, 0, 1};
    // Without a camera the view is the runtime's default one, so taps and pictures agree.
    float half_height = camera ? std::max(camera->orthographic_size, 1e-4f) : 5.0f;
    Vec3 eye = camera ? camera->transform().world_position() : Vec3{};
    // On a 1920 by 1080 screen with half height 5, a unit is 108 pixels; an eye at x = 2 puts the
    // origin at 960 - 216 = 744.
    world_.pixels_per_unit = pixels.y / (2 * half_height);
    world_.origin_x = pixels.x / 2 - eye.x * world_.pixels_per_unit;
    world_.origin_y = pixels.y / 2 + eye.y * world_.pixels_per_unit;

    items_.clear();
    for (Component* c : all) {
        if (!c->is_active_and_enabled()) continue;
        if (auto* s = dynamic_cast<SpriteRenderer*>(c)) {
            if (s->sprite_ref) add(DrawKind::Sprite, *c, pixels);
        } else if (dynamic_cast<Image*>(c)) {
            add(DrawKind::Image, *c, pixels);
        } else if (auto* t = dynamic_cast<Text*>(c)) {
            if (!t->value().empty()) add(DrawKind::Text, *c, pixels);
        } else if (auto* p = dynamic_cast<ParticleSystem*>(c)) {
            if (!p->particles().empty()) add(DrawKind::Particles, *c, pixels);
        }
    }
    // Each key ends in its component's own number, so no two tie and an unstable sort is enough.
    std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) { return a.key < b.key; });
}

void DrawList::add(DrawKind kind, Component& c, Vec2 pixels) {
    chain_.clear();
    for (GameObject* o = &c.game_object(); o; o = o->parent()) chain_.push_back(o);
    DrawItem item{kind, &c, world_, {}};
    Canvas* canvas = nullptr;
    // chain_ runs from the component up, so going backwards meets the outermost unit first, as the
    // key needs.
    for (auto it = chain_.rbegin(); it != chain_.rend(); ++it) {
        if (auto* cv = (*it)->get_component<Canvas>()) {
            if (!cv->enabled()) return;  // a switched-off canvas hides everything on it
            item.key.push_back({rank(cv->sorting_layer), cv->sorting_order, index_[cv]});
            canvas = cv;
        } else if (!canvas) {
            // Below a canvas, or on the same object as one, a group adds no level.
            if (auto* g = (*it)->get_component<SortingGroup>(); g && g->enabled())
                item.key.push_back({rank(g->sorting_layer), g->order_in_layer, index_[g]});
        }
    }
    int own = index_[&c];
    if (canvas) {
        item.key.push_back({rank(canvas->sorting_layer), canvas->sorting_order, own});
        if (!canvas->world_space) {
            // Canvas units are offsets from the canvas object, as hit testing reads them.
            Vec3 o = canvas->transform().world_position();
            // 1080 pixels over a reference height of 720 give 1.5. A canvas at x = 100 on a 1920
            // wide screen then has its origin at 960 - 150 = 810, so its own position lands on the
            // centre, 960.
            float scale = pixels.y / std::max(1.0f, canvas->reference_resolution.y);
            item.space = {pixels.x / 2 - o.x * scale, pixels.y / 2 + o.y * scale, scale};
        }
    } else if (kind == DrawKind::Sprite) {
        auto& s = static_cast<SpriteRenderer&>(c);
        item.key.push_back({rank(s.sorting_layer), s.order_in_layer, own});
    } else if (kind == DrawKind::Particles) {
        item.key.push_back({0, 0, own});
    } else {
        return;  // interface elements draw only on a canvas
    }
    items_.push_back(std::move(item));
}

}  // namespace engine::sdl
