#include "engine/render/sdl_workers.h"

#include <algorithm>

namespace engine::sdl {

Workers::~Workers() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void Workers::run(size_t n, const std::function<void(size_t, int)>& task) {
    if (n == 0) return;
    if (wanted_ > 0 && threads_.empty())
        for (int i = 1; i <= wanted_; ++i) threads_.emplace_back([this, i] { loop(i); });
    {
        std::lock_guard lock(mutex_);
        task_ = &task;
        count_ = n;
        next_.store(0);
        busy_ = static_cast<int>(threads_.size());
        ++batch_;
    }
    wake_.notify_all();
    take_tasks(0);
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return busy_ == 0; });
    task_ = nullptr;
}

void Workers::take_tasks(int worker) {
    for (size_t i = next_.fetch_add(1); i < count_; i = next_.fetch_add(1)) (*task_)(i, worker);
}

void Workers::loop(int worker) {
    unsigned seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || batch_ != seen; });
        if (stop_) return;
        seen = batch_;
        lock.unlock();
        take_tasks(worker);
        lock.lock();
        if (--busy_ == 0) done_.notify_one();
    }
}

int turn_worker_threads() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores <= 1 ? 0 : static_cast<int>(std::min(3u, cores - 1));
}

}  // namespace engine::sdl
