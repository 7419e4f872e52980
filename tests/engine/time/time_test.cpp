// Sequences and delayed calls against the clock: waits end on the first frame at or after
// their time, game waits freeze at time scale 0 while real waits run, copies run side by
// side, and everything ends with its owner.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/time/scheduler.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Has no behaviour; the tests need it only for the life() that sequences and delayed calls are
// tied to.
struct Owner : Component {};

// The scheduler is built on `clock`, so `clock` must stay declared before it. Nothing moves by
// itself: time passes only when a test calls frame().
class TimeTest : public ::testing::Test {
protected:
    // Runs one frame the way the runtime does: clock first, due work at step 6.
    void frame(double dt = kFrame) {
        // The clock moves first, so due work is judged by the time of this frame and not of the
        // previous one.
        clock.advance(dt);
        scheduler.run_due();
    }
    long frame_of(const std::vector<long>& marks, size_t i) { return marks.at(i); }

    World world;
    Clock clock;
    Scheduler scheduler{clock};
    Owner& owner = world.create("O").add_component<Owner>();
    std::vector<std::pair<std::string, long>> log;
};

// The coroutine keeps both references across its waits, so the log and the clock must outlive it;
// as fixture members they do. Each step notes the frame in which it ran.
Sequence steps(std::vector<std::pair<std::string, long>>& log, const Clock& clock) {
    log.push_back({"step0", clock.frame_count()});
    co_await wait(0.5);
    log.push_back({"step1", clock.frame_count()});
    co_await wait_real(0.25);
    log.push_back({"step2", clock.frame_count()});
}

TEST_F(TimeTest, SequenceRunsAtOnceThenEachWaitEndsOnTheFirstFrameAtOrAfterItsTime) {
    scheduler.start(steps(log, clock), owner.life());
    ASSERT_EQ(log.size(), 1u);  // ran up to the first wait at once
    for (int i = 0; i < 60; ++i) frame();
    ASSERT_EQ(log.size(), 3u);
    // The count leaves no frame to spare for rounding: thirty steps of 1/60 must count as reaching
    // 0.5, however the sum comes out in doubles.
    EXPECT_EQ(log[1].second, 30);  // 0.5 s = exactly 30 frames
    EXPECT_EQ(log[2].second, 45);  // + 0.25 s real = 15 frames
}

TEST_F(TimeTest, GameWaitsStandStillAtTimeScaleZeroWhileRealWaitsRun) {
    std::vector<std::string> done;
    // The captures live in the lambda object and not in the coroutine, so the lambda needs a name
    // that lasts as long as its sequence. Called as a temporary, it would leave the captures
    // dangling after the first wait.
    auto game_wait = [&]() -> Sequence { co_await wait(0.1); done.push_back("game"); };
    auto real_wait = [&]() -> Sequence { co_await wait_real(0.1); done.push_back("real"); };
    scheduler.start(game_wait(), owner.life());
    scheduler.start(real_wait(), owner.life());
    clock.set_time_scale(0);
    // Thirty frames are 0.5 s of real time, five times the wait, while game time gains nothing.
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(done, std::vector<std::string>{"real"});
    clock.set_time_scale(1);
    // Five frames are about 0.083 s of game time, still short of 0.1. The frozen frames must not
    // have counted.
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(done, std::vector<std::string>{"real"});
    frame();  // 6 frames = 0.1 s of game time
    EXPECT_EQ(done, (std::vector<std::string>{"real", "game"}));
}

TEST_F(TimeTest, StartingTwiceRunsTwoCopies) {
    scheduler.start(steps(log, clock), owner.life());
    frame();
    // Started one frame after the first copy, while that one is still in its first wait; the new
    // start must neither replace it nor be refused.
    scheduler.start(steps(log, clock), owner.life());
    for (int i = 0; i < 60; ++i) frame();
    int step1 = 0;
    for (auto& [name, f] : log) step1 += name == "step1";
    EXPECT_EQ(step1, 2);
}

TEST_F(TimeTest, SequencesAndDelayedCallsEndWithTheirOwner) {
    int calls = 0;
    scheduler.start(steps(log, clock), owner.life());
    scheduler.call_later(owner.life(), 0.2, [&] { ++calls; });
    world.destroy(owner.game_object());
    for (int i = 0; i < 60; ++i) frame();
    // The one entry is "step0", logged by start() itself before the owner was destroyed.
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(calls, 0);
    // The entries must be dropped, not merely skipped when due, or they would pile up in the
    // scheduler.
    EXPECT_EQ(scheduler.pending(), 0u);
}

TEST_F(TimeTest, DelayedCallHappensOnceInGameTime) {
    int calls = 0;
    scheduler.call_later(owner.life(), 1.0, [&] { ++calls; });
    clock.set_time_scale(0);
    for (int i = 0; i < 120; ++i) frame();
    EXPECT_EQ(calls, 0);
    clock.set_time_scale(1);
    // Fifty-nine frames are about 0.983 s of game time; the sixtieth completes the second.
    for (int i = 0; i < 59; ++i) frame();
    EXPECT_EQ(calls, 0);
    frame();
    EXPECT_EQ(calls, 1);
    for (int i = 0; i < 120; ++i) frame();
    EXPECT_EQ(calls, 1);
}

TEST_F(TimeTest, ClockCapsTheRealStepAndScalesTheGameStep) {
    // A clock of its own, so the frame count starts from 0 here.
    Clock c;
    c.set_time_scale(0.5);
    c.advance(0.5);
    // A step of 0.5 s is over the cap. The cap is applied before the scale, so the game step is
    // half the cap and not half of 0.5.
    EXPECT_DOUBLE_EQ(c.real_step(), Clock::kMaxRealStep);
    EXPECT_DOUBLE_EQ(c.game_step(), Clock::kMaxRealStep * 0.5);
    EXPECT_EQ(c.frame_count(), 1);
    // A negative scale is clamped to 0, so game time can stand still but not run backwards.
    c.set_time_scale(-3);
    EXPECT_EQ(c.time_scale(), 0);
}

TEST_F(TimeTest, ErrorInsideASequenceIsReportedNotThrownThroughTheFrame) {
    std::vector<std::string> errors;
    scheduler.on_error = [&](const Object*, const std::exception& e) { errors.push_back(e.what()); };
    auto bad = [&]() -> Sequence {
        // The wait moves the throw out of start() and into run_due(), in the middle of a frame,
        // which is the case under test.
        co_await wait(0.1);
        throw std::runtime_error("bad step");
    };
    scheduler.start(bad(), owner.life());
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(errors, std::vector<std::string>{"bad step"});
}

}  // namespace
