/*
 * Ranks the drawing layers, runs the particle emitters and describes the render components for
 * scene files. An emitter is driven by simulate, which moves and expires the old particles and
 * then, while playing, adds new ones; play and stop only switch emission, so particles already in
 * the air live out their time.
 */
#include "engine/render/render.h"

#include <cmath>

#include "engine/io/describe.h"

namespace engine {

int layer_rank(std::string_view layer) {
    if (layer == kLayerDefault) return 0;
    if (layer == kLayerUI) return 1;
    return -1;
}

void ParticleSystem::on_enable() {
    if (play_on_awake) play();
}

// What was in the air goes with the object, so a reactivated system starts from nothing.
void ParticleSystem::on_disable() {
    playing_ = false;
    particles_.clear();
    carry_ = 0;
}

void ParticleSystem::play() {
    playing_ = true;
    // Restarts the duration count, so playing again gives a non-looping system its full run.
    emitted_for_ = 0;
}

void ParticleSystem::stop() { playing_ = false; }

void ParticleSystem::simulate(float seconds, float (*random01)(void*), void* rng) {
    for (auto& p : particles_) {
        p.age += seconds;
        p.position = p.position + p.velocity * seconds;
    }
    // Old particles are moved and dropped before new ones are added, so a new one stays at the
    // origin with age 0 until the next call.
    std::erase_if(particles_, [&](const Particle& p) { return p.age >= lifetime; });
    if (!playing_) return;
    emitted_for_ += seconds;
    // The step that reaches the duration still emits its share below; emission ends from the next
    // call.
    if (!loop && emitted_for_ >= duration) playing_ = false;
    // Fractions carry over between steps: at rate 10 and steps of 0.04 s each adds 0.4, so the
    // third reaches 1.2, emits one and keeps 0.2.
    carry_ += rate * seconds;
    while (carry_ >= 1) {
        carry_ -= 1;
        // The angle is drawn before the speed; swapping them would change the result for a given
        // random sequence. Speeds spread from 0.5 to 1.5 times `speed`.
        float angle = random01(rng) * 6.2831853f;
        float v = speed * (0.5f + random01(rng));
        particles_.push_back({{0, 0}, {std::cos(angle) * v, std::sin(angle) * v}, 0});
    }
}


void register_render_types() {
    describe<SpriteRenderer>("SpriteRenderer")
        .field("sprite", &SpriteRenderer::sprite_ref)
        .field("color", &SpriteRenderer::tint)
        .field("sorting_layer", &SpriteRenderer::sorting_layer)
        .field("order_in_layer", &SpriteRenderer::order_in_layer)
        .field("flip_x", &SpriteRenderer::flip_x)
        .add();
    describe<SortingGroup>("SortingGroup")
        .field("sorting_layer", &SortingGroup::sorting_layer)
        .field("order_in_layer", &SortingGroup::order_in_layer)
        .add();
    describe<Camera>("Camera")
        .field("orthographic_size", &Camera::orthographic_size)
        .field("background", &Camera::background)
        .field("main", &Camera::main)
        .add();
    // Only settings are described; the playing state, counters and live particles stay out of the
    // scene fields.
    describe<ParticleSystem>("ParticleSystem")
        .field("loop", &ParticleSystem::loop)
        .field("play_on_awake", &ParticleSystem::play_on_awake)
        .field("rate", &ParticleSystem::rate)
        .field("lifetime", &ParticleSystem::lifetime)
        .field("speed", &ParticleSystem::speed)
        .field("size", &ParticleSystem::size)
        .field("start_color", &ParticleSystem::start_color)
        .field("end_color", &ParticleSystem::end_color)
        .field("particle", &ParticleSystem::particle)
        .field("duration", &ParticleSystem::duration)
        .op("Play", &ParticleSystem::play)
        .op("Stop", &ParticleSystem::stop)
        .op("Set_Loop", &ParticleSystem::set_loop)
        .add();
}

}  // namespace engine
