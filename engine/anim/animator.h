// Animator: plays an AnimatorController on its object. The controller (shared, immutable data)
// says which states exist and how triggers and integers move between them; the Animator keeps
// this object's playback: parameter values, the current state, the time into its clip and the
// clip's tracks bound to the objects they key.
//
//   auto& anim = hero.add_component<engine::Animator>();
//   anim.controller = library.controller("animations/common/simple.json");
//   anim.set_trigger("Hop");   // taken at the next advance; stays set until a transition takes it
//   anim.advance(1.0 / 60);    // the runtime does this once a frame (frame step 7)
//
// Rules worth knowing (details in engine/anim/README.md):
// - Each advance takes at most one transition (any-state transitions first, then the current
//   state's, in file order), then moves the clip on by seconds × the state's speed, firing the
//   events it passes and writing the keys at the new time.
// - A non-looping clip that has ended holds its last pose and stops writing (so scripts may move
//   the object afterwards); its state's `next` state, if any, starts with the time left over.
// - Relative position/rotation keys are added to (scale keys multiply) the rest value the target
//   had when the state was entered. Moving the target from outside while such a clip plays moves
//   the rest value with it, and going from one relative clip straight into another keeps the rest
//   value, so a hop re-triggered mid-air does not drift upwards.
// - Track targets are found by path once per state entry; objects destroyed later are skipped.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/anim/controller.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class GameObject;
class Visual;

class Animator : public Component {
public:
    using UpdateMode = AnimUpdateMode;

    Animator() = default;
    ~Animator() override;

    // Wired from the scene. Assigning another controller starts over: parameters back to their
    // defaults, the default state entered at the next advance.
    std::shared_ptr<const AnimatorController> controller;
    // Which clock drives this animator; without an override, the controller's update mode.
    std::optional<UpdateMode> update_mode_override;
    UpdateMode update_mode() const;

    // Sets a trigger; it stays set until a transition takes it. Emits the trace event
    // "trigger" {obj, name} for every call. An unknown name is ignored with one warning.
    void set_trigger(std::string_view name);
    void reset_trigger(std::string_view name);
    bool is_trigger_set(std::string_view name) const;
    // Sets an integer parameter. Emits the trace event "int" {obj, name, value} for every call.
    void set_integer(std::string_view name, int value);
    // The integer's value (its default before any set); 0 with a warning for an unknown name.
    int get_integer(std::string_view name) const;
    bool has_parameter(std::string_view name) const;

    // The current state's name; "" before the animator has entered its default state.
    const std::string& current_state() const;
    // Seconds into the current state's clip (clip time, i.e. already multiplied by the speed).
    double state_time() const { return time_; }

    // Moves the animation on by `seconds` of the clock named by update_mode() (the runtime
    // passes the frame's game or real step). Does nothing while disabled or inactive, so a
    // disabled animator is frozen and continues where it was once enabled again.
    void advance(double seconds);

    void on_enable() override;

private:
    // One clip track bound to the object it keys, for the current state.
    struct Target {
        const ClipTrack* track = nullptr;
        GameObject* object = nullptr;
        LifeToken object_life;
        Visual* visual = nullptr;
        LifeToken visual_life;
        Vec3 rest{};           // relative tracks: the value the offsets are applied to
        Vec3 written{};        // relative tracks: what was last written, to notice outside moves
        Vec3 factor{1, 1, 1};  // relative scale: the factors last written
        size_t last_key = static_cast<size_t>(-1);  // step tracks: the key last applied
    };

    bool bound() const { return bound_ && bound_ == controller; }
    void bind();
    // Enters a state at time 0 and writes its first pose. False if that ran code that
    // destroyed this animator or restarted it (the caller must stop).
    bool enter_state(int state);
    void bind_target(const ClipTrack& track, const AnimationClip& clip);
    int pick_transition() const;
    void play(double seconds);
    bool fire_events_until(const AnimationClip& clip, double t, unsigned serial);
    void fire(const ClipEvent& event, const AnimationClip& clip);
    bool apply(double t);
    int parameter(std::string_view name, ParameterKind kind, const char* verb) const;
    // True the first time a warning with this key comes up for this animator.
    bool first_warning(const std::string& key) const;

    std::shared_ptr<const AnimatorController> bound_;
    std::vector<int> values_;  // per parameter: trigger set (0/1) or the integer's value
    int state_ = -1;
    double time_ = 0;
    size_t next_event_ = 0;
    bool finished_ = false;
    bool advancing_ = false;
    unsigned serial_ = 0;  // grows with every state entry and rebind
    std::vector<Target> targets_;
    std::vector<Target> previous_targets_;
    mutable std::unordered_set<std::string> warned_;
};

}  // namespace engine
