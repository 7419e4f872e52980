// Sequence: a timed step sequence written as a C++20 coroutine.
//
//   engine::Sequence Level17::Set_1() {
//       anim->set_trigger("1");
//       co_await engine::wait(3.9);        // seconds of game time: stands still at time scale 0
//       co_await engine::wait_real(0.5);   // seconds of real time
//   }
//
// A sequence runs at once up to its first wait when started (Component::start_sequence), is
// resumed by the Scheduler on the first frame at or after its wait's end, and is dropped
// without resuming once its owner is destroyed.
#pragma once

#include <exception>
#include <utility>

#include "engine/core/object.h"
#include "engine/time/coro.h"

namespace engine {

class Scheduler;

enum class TimeKind { Game, Real };

class Sequence {
public:
    struct promise_type {
        Scheduler* scheduler = nullptr;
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

// Waits `seconds` of game time (scaled; stands still while the time scale is 0).
inline Wait wait(double seconds) { return {seconds, TimeKind::Game}; }
// Waits `seconds` of real time (unscaled).
inline Wait wait_real(double seconds) { return {seconds, TimeKind::Real}; }

}  // namespace engine
