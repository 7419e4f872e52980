// A few threads that run one batch of tasks at a time while the caller helps and waits: the
// frame's turned pictures are made side by side before they are drawn (sdl_turns.h). Each
// task writes only its own pixels, so what a batch makes does not depend on which thread ran
// which task, nor on their order. No threads on a single core: the caller runs every task.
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
    // Runs task(i, worker) for each i in [0, n); returns when every one is done.
    void run(size_t n, const std::function<void(size_t, int)>& task);

private:
    void loop(int worker);
    void take_tasks(int worker);

    int wanted_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    const std::function<void(size_t, int)>* task_ = nullptr;
    size_t count_ = 0;
    std::atomic<size_t> next_{0};
    int busy_ = 0;  // threads not yet through the current batch
    unsigned batch_ = 0;
    bool stop_ = false;
};

// The threads a renderer's turns get: up to three beside the main thread, none on one core.
int turn_worker_threads();

}  // namespace engine::sdl
