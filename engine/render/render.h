// What is drawn and from where: SpriteRenderer (a sprite in world space), SortingGroup
// (draws a subtree together), Camera (the orthographic view; its aspect is the screen's),
// ParticleSystem (simple emitters). The Renderer interface draws them; the null renderer
// draws nothing and keeps every other behaviour, so headless runs need no display.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/visual.h"

namespace engine {

// Drawing layers, bottom to top. Anything else is a scene error.
inline constexpr const char* kLayerDefault = "Default";
inline constexpr const char* kLayerUI = "UI";
int layer_rank(std::string_view layer);  // -1 for an unknown layer

class SpriteRenderer : public Component, public Visual {
public:
    SpriteRef sprite_ref;
    Color tint{};
    std::string sorting_layer = kLayerDefault;
    int order_in_layer = 0;
    bool flip_x = false;

    Color color() const override { return tint; }
    void set_color(Color c) override { tint = clamped(c); }
    const SpriteRef& sprite() const override { return sprite_ref; }
    void set_sprite(SpriteRef s) override { sprite_ref = std::move(s); }
};

// Everything below this object is sorted as one unit at this layer and order.
class SortingGroup : public Component {
public:
    std::string sorting_layer = kLayerDefault;
    int order_in_layer = 0;
};

class Camera : public Component {
public:
    float orthographic_size = 5;  // half the view's height, world units
    Color background{0.1f, 0.1f, 0.12f, 1};
    bool main = true;

    // Width over height of what this camera shows: the screen's (kept up to date by the
    // runtime each frame).
    float aspect() const { return aspect_; }
    void set_aspect(float a) { aspect_ = a; }

private:
    float aspect_ = 16.0f / 9.0f;
};

// A system plays from the moment its object becomes active (when play_on_awake), anew each time
// it is activated again; an inactive one neither emits nor keeps its particles.
class ParticleSystem : public Component {
public:
    bool loop = true;       // may be switched at run time; a playing system keeps playing
    bool play_on_awake = true;
    float rate = 10;        // particles per second of game time
    float lifetime = 1;     // seconds
    float speed = 1;        // world units per second
    float size = 0.2f;
    Color start_color{};
    Color end_color{1, 1, 1, 0};
    SpriteRef particle;
    float duration = 1;     // seconds of emission for a non-looping system

    void play();
    void stop();
    // Looping on keeps a playing system emitting past its duration; off lets it end there.
    void set_loop(bool on) { loop = on; }
    bool is_playing() const { return playing_; }

    struct Particle {
        Vec2 position, velocity;
        float age;
    };
    const std::vector<Particle>& particles() const { return particles_; }

    void on_enable() override;
    void on_disable() override;
    // Advanced by the runtime each frame with the game step and a source of randomness 0..1.
    void simulate(float seconds, float (*random01)(void*), void* rng);

private:
    bool playing_ = false;
    float emitted_for_ = 0;
    float carry_ = 0;
    std::vector<Particle> particles_;
};

void register_render_types();

}  // namespace engine
