// A few threads that run one batch of tasks at a time beside the caller: the frame's turned
// pictures are made on them while the main thread draws what comes before each (sdl_turns.h).
// Tasks are taken in the order given; the caller takes the next one itself whenever it has to
// wait, so nothing waits on a task that no thread has begun. Each task writes only its own
// pixels, so what a batch makes does not depend on which thread ran which task. With no
// threads (a single core) the caller runs every task as it waits.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::sdl {

class Workers {
public:
    // `threads` beside the caller, started on the first batch.
    explicit Workers(int threads) : wanted_(threads) {}
    ~Workers();
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    // Those who run tasks, the caller included: `task`'s second argument is below this.
    int count() const { return wanted_ + 1; }
    // Starts task(i, worker) for each i in [0, n); the previous batch must be finished.
    void start(size_t n, std::function<void(size_t, int)> task);
    // Runs tasks on the caller until `done()` holds, or sleeps until another thread's task ends
    // when none is left to take. `done` is read under the batch's lock.
    void wait(const std::function<bool()>& done);
    // Returns when every task of the batch has ended.
    void finish();

private:
    void loop(int worker);
    bool take(int worker);  // runs the next task not yet taken; false when none is left

    int wanted_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_, ended_;
    std::function<void(size_t, int)> task_;
    size_t count_ = 0;
    std::atomic<size_t> next_{0};
    int busy_ = 0;  // threads not yet through the current batch
    unsigned batch_ = 0;
    bool stop_ = false;
};

// The threads a renderer's turns get: up to three beside the main thread, none on one core.
int turn_worker_threads();

// Puts the calling thread a few steps below the frame (a higher nice value), for threads
// that work ahead of it: when the cores are busy the main thread, and the turn workers it
// waits for, run first. On a thread of its own once, at its start; elsewhere than Linux nothing.
void work_below_the_frame();

}  // namespace engine::sdl
