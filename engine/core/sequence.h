// Sequence: a timed step sequence written as a C++20 coroutine.
//
//   engine::Sequence Level17::Set_1() {
//       anim->set_trigger("1");
//       co_await engine::wait(3.9);        // seconds of game time: stands still at time scale 0
//       co_await engine::wait_real(0.5);   // seconds of real time
//   }
//
// A sequence runs at once up to its first wait when started (Component::start_sequence), is
// resumed by its runner (the time module's Scheduler) on the first frame at or after its
// wait's end, and is dropped without resuming once its owner is destroyed. The types live in
// core because components and the type registry name them; the running lives in time.
#pragma once

#include <exception>
#include <stdexcept>
#include <utility>

#include "engine/core/object.h"
#include "engine/core/coro.h"

namespace engine {

class SequenceRunner;
struct Wait;

enum class TimeKind { Game, Real };

class Sequence {
public:
    struct promise_type {
        SequenceRunner* runner = nullptr;
        LifeToken owner;
        std::exception_ptr error;

        Sequence get_return_object() {
            return Sequence(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { destroy(); }

    bool valid() const { return static_cast<bool>(handle_); }
    // Hands the coroutine frame over (to the Scheduler).
    Handle release() { return std::exchange(handle_, {}); }

private:
    void destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// What `co_await wait(s)` / `co_await wait_real(s)` produce.
struct Wait {
    double seconds;
    TimeKind kind;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

// What runs started sequences: it keeps a waiting one until its wait is over.
class SequenceRunner {
public:
    virtual void suspend(Sequence::Handle handle, const Wait& wait) = 0;

protected:
    ~SequenceRunner() = default;
};

inline void Wait::await_suspend(Sequence::Handle h) const {
    SequenceRunner* r = h.promise().runner;
    if (!r) throw std::logic_error("a Sequence waited without being started through a Scheduler");
    r->suspend(h, *this);
}

// Waits `seconds` of game time (scaled; stands still while the time scale is 0).
inline Wait wait(double seconds) { return {seconds, TimeKind::Game}; }
// Waits `seconds` of real time (unscaled).
inline Wait wait_real(double seconds) { return {seconds, TimeKind::Real}; }

}  // namespace engine
