/*
 * Drives one object's playback: a call to advance() binds the current controller, takes at most
 * one transition and hands the time to play(), which fires the events passed and has apply() write
 * the sampled keys. Parameter values share their index with the controller's parameters, and
 * targets_ points into the tracks of the current clip, so both hold good only for the controller
 * in bound_. Event operations and activation hooks can run other code in the middle of a step and
 * re-enter these methods. The loops therefore copy serial_ beforehand and stop once it has
 * changed; a false result tells the caller to leave the playback state alone.
 */
#include "engine/anim/animator.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/visual.h"
#include "engine/core/world.h"

namespace engine {

namespace {

// Beyond this many loops in one advance, whole loops are skipped without firing their events:
// only an absurd step gets here, and it must not stall the frame.
constexpr int kMaxLoopsPerAdvance = 10000;

bool holds(const AnimCondition& c, int v) {
    switch (c.comparison) {
        case Comparison::Equals: return v == c.value;
        case Comparison::NotEquals: return v != c.value;
        case Comparison::Greater: return v > c.value;
        case Comparison::Less: return v < c.value;
    }
    // Reached only when the comparison holds a value outside the four enumerators; such a
    // condition never passes.
    return false;
}

// Returns a reference so that the per-axis loops in apply() can both read and write a component;
// any index other than 0 or 1 means z.
float& axis(Vec3& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

}  // namespace

Animator::~Animator() = default;

Animator::UpdateMode Animator::update_mode() const {
    if (update_mode_override) return *update_mode_override;
    return controller ? controller->update_mode : UpdateMode::Game;
}

// Callers prefix the key with the sort of warning, so an unknown name and a wrong kind for that
// same name are reported separately. bind() leaves the set alone, so a warning already given stays
// silent after a change of controller.
bool Animator::first_warning(const std::string& key) const { return warned_.insert(key).second; }

// Does nothing while the controller is unchanged, so every entry point can call it freely.
// Otherwise all playback is reset, including targets_, whose track pointers belong to the old
// controller's clips. State -1 means that the default state has yet to be entered.
void Animator::bind() {
    if (bound_ == controller) return;
    bound_ = controller;
    // Tells a play() or apply() further up the stack that the state it was working on is gone.
    ++serial_;
    state_ = -1;
    time_ = 0;
    next_event_ = 0;
    finished_ = false;
    targets_.clear();
    values_.clear();
    // Triggers start unset whatever their default_value says; only integers take it.
    if (bound_)
        for (auto& p : bound_->parameters) values_.push_back(p.kind == ParameterKind::Integer ? p.default_value : 0);
}

// Looks the name up in the assigned controller, not the bound one. An index returned here fits
// values_ only after bind(), or when bound() is true; -1 means the caller must do nothing.
int Animator::parameter(std::string_view name, ParameterKind kind, const char* verb) const {
    if (!controller) {
        if (first_warning("nocontroller\n" + std::string(name)))
            fmt::print(stderr, "ANIM: {}: no controller is set; {} '{}' ignored\n", game_object().path(), verb, name);
        return -1;
    }
    int i = controller->find_parameter(name);
    if (i < 0) {
        if (first_warning("unknown\n" + std::string(name)))
            fmt::print(stderr, "ANIM: {}: controller {} has no parameter '{}'\n", game_object().path(), controller->file,
                       name);
        return -1;
    }
    if (controller->parameters[static_cast<size_t>(i)].kind != kind) {
        if (first_warning("kind\n" + std::string(name)))
            fmt::print(stderr, "ANIM: {}: parameter '{}' of controller {} is {}; {} ignored\n", game_object().path(), name,
                       controller->file,
                       kind == ParameterKind::Trigger ? "an integer, not a trigger" : "a trigger, not an integer", verb);
        return -1;
    }
    return i;
}

void Animator::set_trigger(std::string_view name) {
    if (World* w = game_object().world(); w && w->trace().enabled())
        w->trace().emit("trigger", {{"obj", game_object().path()}, {"name", name}});
    // Binding comes first so that a trigger set right after a new controller was assigned lands in
    // the new values; a later bind() would wipe it.
    bind();
    int i = parameter(name, ParameterKind::Trigger, "trigger");
    if (i >= 0) values_[static_cast<size_t>(i)] = 1;
}

void Animator::reset_trigger(std::string_view name) {
    bind();
    int i = parameter(name, ParameterKind::Trigger, "trigger reset");
    if (i >= 0) values_[static_cast<size_t>(i)] = 0;
}

bool Animator::is_trigger_set(std::string_view name) const {
    int i = controller ? controller->find_parameter(name) : -1;
    // bound() guards the indexing: until the new controller is bound, values_ still has the old
    // one's layout, and every trigger reads as unset.
    return bound() && i >= 0 && controller->parameters[static_cast<size_t>(i)].kind == ParameterKind::Trigger &&
           values_[static_cast<size_t>(i)] != 0;
}

void Animator::set_integer(std::string_view name, int value) {
    if (World* w = game_object().world(); w && w->trace().enabled())
        w->trace().emit("int", {{"obj", game_object().path()}, {"name", name}, {"value", value}});
    bind();
    int i = parameter(name, ParameterKind::Integer, "integer");
    if (i >= 0) values_[static_cast<size_t>(i)] = value;
}

int Animator::get_integer(std::string_view name) const {
    int i = parameter(name, ParameterKind::Integer, "integer read");
    if (i < 0) return 0;
    // A controller that is assigned but not yet bound has no values here, so its default is what
    // bind() would store.
    return bound() ? values_[static_cast<size_t>(i)] : controller->parameters[static_cast<size_t>(i)].default_value;
}

bool Animator::has_parameter(std::string_view name) const {
    return controller && controller->find_parameter(name) >= 0;
}

const std::string& Animator::current_state() const {
    static const std::string none;
    return bound() && state_ >= 0 ? bound_->states[static_cast<size_t>(state_)].name : none;
}

void Animator::on_enable() {
    bind();
    // Writes the first pose at once, without waiting for an advance. A state that was already
    // entered is kept, so enabling again does not restart the clip.
    if (bound_ && state_ < 0) enter_state(bound_->default_state);
}

// ---- playback ----

void Animator::advance(double seconds) {
    // The flag makes a nested advance(), for example from an event operation on this same
    // animator, a no-op; otherwise it would move time_ and next_event_ under the running loop.
    if (advancing_ || !is_active_and_enabled()) return;
    bind();
    if (!bound_) return;
    // Keeps the data alive even if an event handler swaps the controller mid-advance.
    std::shared_ptr<const AnimatorController> keep = bound_;
    // Clears the flag on every way out, including an exception from an operation, which would
    // otherwise leave the animator refusing all later advances.
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{advancing_};
    advancing_ = true;

    // After entering the default state the transitions are still tested in this same advance, so a
    // trigger set beforehand takes effect without an extra frame.
    if (state_ < 0 && !enter_state(keep->default_state)) return;
    if (int t = pick_transition(); t >= 0) {
        const AnimTransition& tr = keep->transitions[static_cast<size_t>(t)];
        // Cleared before the state is entered, so that a hook which sets the trigger again during
        // entry is not overruled. Other triggers that are set stay set.
        if (tr.trigger >= 0) values_[static_cast<size_t>(tr.trigger)] = 0;
        if (!enter_state(tr.to)) return;
    }
    // Negative steps count as zero. A zero step still fires events due at the current time, such
    // as one at time 0 of a state just entered.
    play(seconds > 0 ? seconds : 0);
}

// Returns an index into the controller's transitions, or -1. It needs a bound controller and an
// entered state, since state_ is used as an index.
int Animator::pick_transition() const {
    auto ready = [&](const AnimTransition& t) {
        // The trigger and all conditions must hold together. A transition with neither is ready at
        // once; nothing here waits for the clip to end.
        if (t.trigger >= 0 && !values_[static_cast<size_t>(t.trigger)]) return false;
        for (auto& c : t.conditions)
            if (!holds(c, values_[static_cast<size_t>(c.parameter)])) return false;
        return true;
    };
    for (int i : bound_->any_state_transitions) {
        const AnimTransition& t = bound_->transitions[static_cast<size_t>(i)];
        // Without this, an any-state transition based only on integers would re-enter its own
        // target on every advance and hold the clip at its start.
        if (t.to == state_ && !t.to_self) continue;
        if (ready(t)) return i;
    }
    for (int i : bound_->states[static_cast<size_t>(state_)].transitions)
        if (ready(bound_->transitions[static_cast<size_t>(i)])) return i;
    return -1;
}

bool Animator::enter_state(int state) {
    // Taken after the increment, so only a further entry or rebind during apply(0) makes the
    // comparison at the end fail.
    unsigned serial = ++serial_;
    state_ = state;
    time_ = 0;
    next_event_ = 0;
    finished_ = false;
    // The outgoing targets are kept for the moment so that relative tracks can take over
    // their rest values.
    previous_targets_.swap(targets_);
    targets_.clear();
    const AnimState& s = bound_->states[static_cast<size_t>(state)];
    // A state without a clip binds no targets and leaves the objects in the pose they had.
    if (s.clip)
        for (auto& track : s.clip->tracks) bind_target(track, *s.clip);
    previous_targets_.clear();
    return apply(0) && alive() && serial == serial_;
}

// Adds a target for the track, or skips it with one warning. The target keeps raw pointers to the
// track and the object: the first relies on bound_ holding the controller, the second on the life
// token being checked before use.
void Animator::bind_target(const ClipTrack& track, const AnimationClip& clip) {
    GameObject* object = track.path.empty() ? &game_object() : game_object().find(track.path);
    if (!object) {
        if (first_warning("path\n" + clip.file + "\n" + track.path))
            fmt::print(stderr, "ANIM: {}: clip {} keys '{}', which is not below this object; the track is skipped\n",
                       game_object().path(), clip.file, track.path);
        return;
    }
    Target t;
    t.track = &track;
    t.object = object;
    t.object_life = object->life();
    bool visual = track.property == TrackProperty::Color || track.property == TrackProperty::Alpha ||
                  track.property == TrackProperty::Sprite;
    if (visual) {
        // With several drawn components on the object, the first in component order is the one
        // keyed.
        for (auto& c : object->components())
            if (auto* v = dynamic_cast<Visual*>(c.get())) {
                t.visual = v;
                t.visual_life = c->life();
                break;
            }
        if (!t.visual) {
            if (first_warning("visual\n" + clip.file + "\n" + track.path))
                fmt::print(stderr,
                           "ANIM: {}: clip {} keys the {} of '{}', which has no drawn component; the track is skipped\n",
                           game_object().path(), clip.file, property_name(track.property), object->path());
            return;
        }
    }
    if (track.relative) {
        Transform& tr = object->transform();
        Vec3 now = track.property == TrackProperty::Position ? tr.local_position()
                   : track.property == TrackProperty::Scale  ? tr.local_scale()
                                                             : tr.euler_angles();
        t.rest = now;
        t.written = now;
        // Example: an object resting at y 0 is re-triggered at the top of a hop, y 2. Taking over
        // rest 0 and written 2 lets the first key, 0, bring it back to 0; starting from the
        // present position would make 2 the new rest. The life check matters because a new object
        // may reuse a destroyed one's address.
        for (auto& old : previous_targets_)
            if (old.object == object && *old.object_life && old.track->property == track.property && old.track->relative) {
                t.rest = old.rest;
                t.written = old.written;
                t.factor = old.factor;
                break;
            }
    }
    targets_.push_back(std::move(t));
}

// The number of passes is limited to one more than the number of states, so a ring of zero-length
// clips linked by `next` cannot spin forever. Time still left after the last pass is dropped.
void Animator::play(double seconds) {
    const AnimatorController& c = *bound_;
    // Each pass plays one state; passing on to `next` starts another with the time left over.
    for (size_t pass = 0; pass <= c.states.size(); ++pass) {
        const AnimState& s = c.states[static_cast<size_t>(state_)];
        const AnimationClip* clip = s.clip.get();
        if (!clip || finished_) return;
        unsigned serial = serial_;
        // Clip time, not clock time: 0.1 s at speed 2 moves the clip on by 0.2.
        double target = time_ + seconds * s.speed;
        if (clip->loop) {
            // With no events to fire, whole loops can be dropped in one go: length 2 and target 7
            // give 1.
            if (clip->events.empty() && target >= clip->length) target = std::fmod(target, clip->length);
            for (int loops = 0; target >= clip->length; ++loops) {
                if (loops >= kMaxLoopsPerAdvance) {
                    target = std::fmod(target, clip->length);
                    break;
                }
                // Example: length 1, time 0.8 and a step of 0.5 give target 1.3. Events up to 1
                // fire here, then the rewind leaves target 0.3 and events from 0 to 0.3 fire
                // below. No pose is written at the seam.
                if (!fire_events_until(*clip, clip->length, serial)) return;
                target -= clip->length;
                time_ = 0;
                next_event_ = 0;
            }
            if (!fire_events_until(*clip, target, serial)) return;
            time_ = target;
            apply(time_);
            return;
        }
        if (target < clip->length) {
            // Events run before the keys of the new time are written, so operations see the
            // previous pose.
            if (!fire_events_until(*clip, target, serial)) return;
            time_ = target;
            apply(time_);
            return;
        }
        if (!fire_events_until(*clip, clip->length, serial)) return;
        time_ = clip->length;
        if (!apply(time_)) return;
        // Set only once apply() has succeeded; if a hook had entered another state, the flag would
        // wrongly end that one.
        finished_ = true;
        if (s.next < 0) return;
        // Turns the surplus back into clock seconds, since the next state has its own speed:
        // target 1.5, length 1 and speed 2 leave 0.25 s.
        seconds = s.speed > 0 ? (target - clip->length) / s.speed : 0;
        if (!enter_state(s.next)) return;
    }
}

// Fires events up to and including t; next_event_ keeps each from firing twice in one run through
// the clip. False means that the caller must not write a pose for this step.
bool Animator::fire_events_until(const AnimationClip& clip, double t, unsigned serial) {
    while (next_event_ < clip.events.size() && clip.events[next_event_].time <= t) {
        const ClipEvent& e = clip.events[next_event_];
        // Recorded before the call, so that a handler that disables or throws leaves the
        // playback at this event, to continue from there.
        time_ = e.time;
        ++next_event_;
        fire(e, clip);
        // An operation that merely disables the animator also ends the step, and the time not yet
        // played is dropped.
        if (!alive() || serial != serial_ || !is_active_and_enabled()) return false;
    }
    return true;
}

void Animator::fire(const ClipEvent& event, const AnimationClip& clip) {
    for (auto& c : game_object().components()) {
        if (!c->alive()) continue;
        const TypeInfo* info = c->type_info();
        if (!info) continue;
        if (const OpFn* op = info->find_op(event.op)) {
            // Only the first live component offering the operation receives it. Returning straight
            // after the call also avoids iterating over a component list that the operation may
            // have changed.
            Component& target = *c;
            (*op)(target, event.arg);
            return;
        }
    }
    if (first_warning("op\n" + clip.file + "\n" + event.op))
        fmt::print(stderr, "ANIM: {}: no component has operation '{}' (clip {})\n", game_object().path(), event.op,
                   clip.file);
}

// Writes the pose at clip time t. Returns false only when an activation hook destroyed or
// restarted the animator, after which targets_ may hold other entries.
bool Animator::apply(double t) {
    unsigned serial = serial_;
    for (size_t i = 0; i < targets_.size(); ++i) {
        Target& tg = targets_[i];
        if (!*tg.object_life) continue;  // destroyed since the state began
        const ClipTrack& track = *tg.track;
        switch (track.property) {
            case TrackProperty::Position:
            case TrackProperty::Scale: {
                bool position = track.property == TrackProperty::Position;
                Transform& tr = tg.object->transform();
                Vec3 now = position ? tr.local_position() : tr.local_scale();
                // Starting from the present value keeps z when the track sets only x and y.
                Vec3 out = now;
                auto v = track.sample(t);
                for (int a = 0; a < track.width; ++a) {
                    float key = v[static_cast<size_t>(a)];
                    if (!track.relative) {
                        axis(out, a) = key;
                    } else if (position) {
                        // Example: rest 0, written 2, now found at 5. The rest becomes 3, and a
                        // key of 2 gives 5 again, so the outside move survives.
                        axis(tg.rest, a) += axis(now, a) - axis(tg.written, a);  // moved from outside
                        axis(out, a) = axis(tg.rest, a) + key;
                    } else {
                        // Example: rest 1 with factor 2 wrote 2; found at 3, the rest becomes 1.5.
                        // After a factor of 0 the rest cannot be worked out by division, so the
                        // old one is kept.
                        if (axis(now, a) != axis(tg.written, a) && axis(tg.factor, a) != 0)
                            axis(tg.rest, a) = axis(now, a) / axis(tg.factor, a);  // rescaled from outside
                        axis(out, a) = axis(tg.rest, a) * key;
                        axis(tg.factor, a) = key;
                    }
                }
                if (position)
                    tr.set_local_position(out);
                else
                    tr.set_local_scale(out);
                tg.written = out;
                break;
            }
            case TrackProperty::Rotation: {
                Transform& tr = tg.object->transform();
                Vec3 e = tr.euler_angles();
                float key = track.sample(t)[0];
                if (track.relative) {
                    // Only z is keyed; x and y go back as they were read. With rest 10, written 30
                    // and now 35, the rest becomes 15.
                    tg.rest.z += e.z - tg.written.z;
                    e.z = tg.rest.z + key;
                } else {
                    e.z = key;
                }
                tr.set_euler_angles(e);
                tg.written = e;
                break;
            }
            case TrackProperty::Color:
            case TrackProperty::Alpha: {
                // The drawn component can be gone while its object lives on, hence its own token.
                // The break leaves only the switch, and the next target is still handled.
                if (!*tg.visual_life) break;
                Color c = tg.visual->color();
                auto v = track.sample(t);
                if (track.property == TrackProperty::Alpha) {
                    c.a = v[0];
                } else {
                    c.r = v[0];
                    c.g = v[1];
                    c.b = v[2];
                    if (track.width == 4) c.a = v[3];
                }
                tg.visual->set_color(c);
                break;
            }
            case TrackProperty::Active: {
                size_t k = track.key_at(t);
                // A step key is written only when it comes into effect, so a change made from
                // outside lasts until another key is reached. The initial last_key matches no
                // index, which makes the first write happen.
                if (k == tg.last_key) break;
                // Stored before set_active(), because a hook that enters another state can clear
                // or refill targets_ and leave tg dangling.
                tg.last_key = k;
                // Activation runs other components' hooks, which may do anything to us.
                tg.object->set_active(track.flags[k]);
                if (!alive() || serial != serial_) return false;
                break;
            }
            case TrackProperty::Sprite: {
                if (!*tg.visual_life) break;
                size_t k = track.key_at(t);
                if (k == tg.last_key) break;
                tg.last_key = k;
                tg.visual->set_sprite(track.sprites[k]);
                break;
            }
        }
    }
    return true;
}

}  // namespace engine
