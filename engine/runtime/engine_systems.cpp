#include "engine/runtime/engine_systems.h"

#include <cmath>

#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"

namespace engine {

namespace {

float random01(void* rng) { return static_cast<Platform*>(rng)->random_float(0.0f, 1.0f); }

// Places anchored interface elements against the screen's shape.
void apply_anchors(Runtime& rt) {
    for (Anchor* a : rt.all<Anchor>()) {
        if (!a->alive() || !a->is_active_and_enabled()) continue;
        Canvas* canvas = canvas_of(a->game_object());
        if (!canvas || canvas->world_space) continue;
        // What the screen shows of a screen canvas: its reference height, the width by shape.
        float h = canvas->reference_resolution.y;
        float w = h * rt.aspect();
        Vec3 at{(a->anchor.x - 0.5f) * w + a->offset.x, (a->anchor.y - 0.5f) * h + a->offset.y, 0};
        Transform& t = a->transform();
        Vec3 world = canvas->transform().to_world(at);
        t.set_world_position({world.x, world.y, t.world_position().z});
    }
}

void advance_animators(Runtime& rt) {
    const Clock& clock = rt.clock();
    for (Animator* a : rt.all<Animator>()) {
        if (!a->alive() || !a->is_active_and_enabled()) continue;
        double step = a->update_mode() == Animator::UpdateMode::Real ? clock.real_step() : clock.game_step();
        rt.world().guarded(*a, "animation", [&] { a->advance(step); });
    }
}

void simulate_particles(Runtime& rt) {
    for (ParticleSystem* p : rt.all<ParticleSystem>())
        if (p->alive() && p->is_active_and_enabled())
            p->simulate(static_cast<float>(rt.clock().game_step()), random01, &rt.platform());
}

// The null mixer keeps a simulated play position; a real one follows the sources' state.
void advance_audio(Runtime& rt) {
    const std::vector<AudioSource*>& sources = rt.all<AudioSource>();
    for (AudioSource* s : sources)
        if (s->alive()) s->advance(rt.clock().real_step());
    rt.mixer().sync(sources);
}

// Collider outlines over the frame (the --physics-outlines option): static and ground green,
// kinematic blue, dynamic orange (grey once asleep), triggers violet.
void outline_colliders(Runtime& rt) {
    Renderer* r = rt.renderer();
    if (!r) return;
    std::vector<DebugLine> lines;
    for (const Physics::DebugShape& s : rt.physics().debug_shapes()) {
        Color c = s.trigger                        ? Color{0.8f, 0.4f, 1, 1}
                  : s.type == BodyType::Static     ? Color{0.3f, 1, 0.4f, 1}
                  : s.type == BodyType::Kinematic  ? Color{0.3f, 0.7f, 1, 1}
                  : s.awake                        ? Color{1, 0.6f, 0.1f, 1}
                                                   : Color{0.6f, 0.6f, 0.6f, 1};
        std::vector<Vec2> pts = s.points;
        if (s.circle) {
            for (int i = 0; i < 24; ++i) {
                float a = static_cast<float>(i) * 6.2831853f / 24;
                pts.push_back({s.centre.x + s.radius * std::cos(a), s.centre.y + s.radius * std::sin(a)});
            }
            lines.push_back({s.centre, pts.front(), c});  // a spoke shows it turning
        }
        bool closed = s.closed || s.circle;
        for (size_t i = 0; i + 1 < pts.size() + (closed ? 1 : 0); ++i) lines.push_back({pts[i], pts[(i + 1) % pts.size()], c});
    }
    r->set_debug_lines(std::move(lines));
}

void draw(Runtime& rt) {
    if (Renderer* r = rt.renderer()) r->render(rt.world(), rt.screen_size());
}

}  // namespace

void add_engine_systems(Runtime& rt) {
    // Taps of this frame are hit-tested against the layout of this screen shape.
    rt.add_system({.name = "anchors", .begin_frame = [&rt] { apply_anchors(rt); }, .late_step = [&rt] { apply_anchors(rt); }});
    rt.add_system({.name = "physics",
                   .fixed_step = [&rt](double s) { rt.physics().step(rt.world(), s); },
                   .render = rt.setting("physics-outlines") == "on" ? std::function<void()>([&rt] { outline_colliders(rt); }) : nullptr});
    rt.add_system({.name = "animators", .update = [&rt] { advance_animators(rt); }});
    rt.add_system({.name = "particles", .late_step = [&rt] { simulate_particles(rt); }});
    rt.add_system({.name = "audio", .late_step = [&rt] { advance_audio(rt); }});
    rt.add_system({.name = "render", .render = [&rt] { draw(rt); }});
}

}  // namespace engine
