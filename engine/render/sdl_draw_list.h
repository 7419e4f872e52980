// What the SDL renderer draws in a frame and in which order, worked out from the World
// without touching SDL.
//
// Order, bottom first: by layer ("Default" below "UI"), order in layer, then hierarchy
// order. A SortingGroup (outside canvases) sorts its whole subtree, its own object
// included, as one unit at its layer and order; inside the unit its members sort again by
// their own. A Canvas is such a unit at its sorting_layer / sorting_order, and within it
// everything draws in hierarchy order.
//
// Where things land: world sprites, particles and world-space canvases through the main
// camera; a screen-space canvas maps its reference height onto the screen height with its
// origin at the screen centre, y up (the inverse of Runtime::screen_to_canvas).
#pragma once

#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"

namespace engine {
class Component;
class GameObject;
class World;
}  // namespace engine

namespace engine::sdl {

// Maps a drawable's units (x right, y up) to screen pixels (x right, y down).
struct Space {
    float origin_x = 0, origin_y = 0;  // pixel of the units' origin
    float pixels_per_unit = 1;
    Vec2 to_pixel(Vec2 p) const { return {origin_x + p.x * pixels_per_unit, origin_y - p.y * pixels_per_unit}; }
};

struct SortLevel {
    int rank, order, index;
    friend auto operator<=>(const SortLevel&, const SortLevel&) = default;
};

// A draw's place in the order, outermost unit first, kept inline so that no draw allocates.
struct SortKey {
    static constexpr int kDepth = 8;
    std::array<SortLevel, kDepth> levels{};
    int size = 0;
    // Units nested deeper than kDepth (no scene comes near): the innermost takes the last place.
    void push_back(SortLevel l) { levels[static_cast<size_t>(size < kDepth ? size++ : kDepth - 1)] = l; }
    friend bool operator<(const SortKey& a, const SortKey& b) {
        return std::lexicographical_compare(a.levels.begin(), a.levels.begin() + a.size, b.levels.begin(), b.levels.begin() + b.size);
    }
};

enum class DrawKind { Sprite, Image, Text, Particles };

struct DrawItem {
    DrawKind kind;
    Component* component;
    Space space;
    SortKey key;
};

class DrawList {
public:
    // Rebuilds the list for a screen of `pixels`.
    void build(World& world, Vec2 pixels);

    Color background() const { return background_; }  // the main camera's, black without one
    const Space& world_space() const { return world_; }
    const std::vector<DrawItem>& items() const { return items_; }

private:
    void add(DrawKind kind, Component& c, Vec2 pixels);

    World* world_of_index_ = nullptr;
    unsigned index_version_ = 0;
    std::unordered_map<const Component*, int> index_;  // hierarchy order
    std::vector<GameObject*> chain_;
    Color background_{0, 0, 0, 1};
    Space world_;
    std::vector<DrawItem> items_;
};

}  // namespace engine::sdl
