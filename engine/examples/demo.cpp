/*
 * Runs the demo from two sides: start() ties the button to the saved tap count and starts the
 * endless bounce sequence, whose trigger leads through the ball's clip to On_Bounce().
 */
#include "engine/examples/demo.h"

#include <fmt/format.h>

#include "engine/io/describe.h"

namespace engine::examples {

void DemoDirector::start() {
    button->add_listener([this] {
        auto& store = runtime().store();
        store.write("Demo_Taps", store.read("Demo_Taps") + 1);
        store.flush();
        status->set_value(fmt::format("taps saved: {}", store.read("Demo_Taps")));
    });
    start_sequence("Bounce_Loop");
}

engine::Sequence DemoDirector::Bounce_Loop() {
    // Does not end by itself; at time scale 1 a round lasts about 1.5 seconds.
    for (;;) {
        ball->set_trigger("1");
        co_await engine::wait(1.0);        // game time: stops while the time scale is 0
        co_await engine::wait_real(0.5);   // real time: runs regardless
    }
}

void DemoDirector::On_Bounce() {
    ++bounces_;
    status->set_value(fmt::format("bounces: {}", bounces_));
}

// Clip events and start_sequence() go by these names, so they must match the strings used there.
void DemoDirector::describe_type() {
    engine::describe<DemoDirector>("DemoDirector")
        .field("ball", &DemoDirector::ball)
        .field("button", &DemoDirector::button)
        .field("status", &DemoDirector::status)
        .op("On_Bounce", &DemoDirector::On_Bounce)
        .sequence("Bounce_Loop", &DemoDirector::Bounce_Loop)
        .add();
}

}  // namespace engine::examples
