// System: engine work that runs every frame beside the components (animators, particles,
// audio, drawing, physics). A system is plain data: a name and one function per frame step
// it takes part in; steps it leaves empty are skipped. Add it with Runtime::add_system before
// the first scene loads:
//
//   runtime.add_system({.name = "physics", .fixed_step = [&](double s) { world.step(s); }});
//
// Where each step falls in a frame (Runtime::frame; the numbers are the engine's frame order):
//   1 clock, then         begin_frame  (interface layout that this frame's taps hit-test)
//   2 input: taps and hotkeys reach buttons
//   3 pending start calls
//   4 per fixed step of game time: fixed_update of all components, then
//                         fixed_step   (seconds = kFixedStep: physics)
//   5 update of all components
//   6 sequences and delayed calls that are due
//   7                     update       (animators advance and fire their events)
//   8 late_update of all components, then
//                         late_step    (interface layout, particles, audio)
//                         render
//     then a requested scene load, and destroyed objects are released.
// Within a step, systems run in the order they were added; the engine's own come first.
#pragma once

#include <functional>
#include <string>

namespace engine {

struct System {
    std::string name{};
    std::function<void()> begin_frame{};
    // Called once per fixed step; `seconds` is the step, in game time.
    std::function<void(double seconds)> fixed_step{};
    std::function<void()> update{};
    std::function<void()> late_step{};
    std::function<void()> render{};
};

}  // namespace engine
