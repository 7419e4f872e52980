/*
 * Runs numbered jobs on helper threads and on the thread that asks for a result. Helpers take
 * posted jobs from the front of one queue, and finish does the same until its own job is done. One
 * mutex guards the queue, states and results, and is released while a job runs.
 */
#include "engine/render/sdl_crew.h"

#include <SDL.h>

#include <algorithm>

namespace engine::sdl {

Crew::Crew(int helpers) {
    if (helpers < 0) helpers = std::clamp(SDL_GetCPUCount() - 1, 0, 3);
    for (int i = 0; i < helpers; ++i) threads_.emplace_back([this] { serve(); });
}

Crew::~Crew() {
    {
        // Set under the lock so that a helper about to sleep cannot miss it.
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void Crew::begin(size_t count, std::function<bool(size_t)> job) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Helpers call job_ without the lock, so replacing it while a job still runs would be a race.
    job_ = std::move(job);
    state_.assign(count, State::Idle);
    ok_.assign(count, 0);
    queue_.clear();
}

void Crew::post(size_t i) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        state_[i] = State::Queued;
        queue_.push_back(i);
    }
    if (!threads_.empty()) wake_.notify_one();
}

void Crew::serve() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        const size_t i = queue_.front();
        queue_.pop_front();
        state_[i] = State::Running;
        lock.unlock();
        const bool ok = job_(i);
        lock.lock();
        ok_[i] = ok;
        state_[i] = State::Done;
        done_.notify_all();
    }
}

bool Crew::finish(size_t i) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (state_[i] == State::Idle) return false;
    if (state_[i] == State::Queued) {  // first in line
        // With 2, 3, 4 queued, finish(4) makes it 4, 2, 3, so the loop below runs job 4 first.
        queue_.erase(std::find(queue_.begin(), queue_.end(), i));
        queue_.push_front(i);
    }
    // While a helper has it, the jobs after it are done here rather than waited beside.
    while (state_[i] != State::Done) {
        if (queue_.empty()) {
            // The loop tests the state again after each wake, which another job's end may have
            // caused.
            done_.wait(lock);
            continue;
        }
        const size_t j = queue_.front();
        queue_.pop_front();
        state_[j] = State::Running;
        lock.unlock();
        const bool ok = job_(j);
        lock.lock();
        ok_[j] = ok;
        state_[j] = State::Done;
    }
    return ok_[i];
}

}  // namespace engine::sdl
