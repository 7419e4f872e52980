/*
 * Tasks are claimed through an atomic counter, so taking one needs no lock; the mutex covers
 * publishing a batch, sleeping and counting threads out. A batch goes through start, then wait as
 * often as needed, then finish. Finish has to come before the next start because running tasks
 * read task_ and count_ without the lock.
 */
#include "engine/render/sdl_workers.h"

#include <algorithm>
#include <cerrno>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace engine::sdl {

Workers::~Workers() {
    finish();
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void Workers::start(size_t n, std::function<void(size_t, int)> task) {
    if (n == 0) return;
    if (wanted_ > 0 && threads_.empty())
        for (int i = 1; i <= wanted_; ++i) threads_.emplace_back([this, i] { loop(i); });
    {
        std::lock_guard lock(mutex_);
        task_ = std::move(task);
        count_ = n;
        next_.store(0);
        // Counts threads, not tasks: one that wakes late and gets nothing still has to check out,
        // so finish cannot return while it may read task_ or count_.
        busy_ = static_cast<int>(threads_.size());
        ++batch_;
    }
    wake_.notify_all();
}

bool Workers::take(int worker) {
    const size_t i = next_.fetch_add(1);
    if (i >= count_) return false;
    task_(i, worker);
    if (worker != 0) {
        { std::lock_guard lock(mutex_); }  // the caller checks `done` under the lock: it cannot miss this
        ended_.notify_all();
    }
    return true;
}

void Workers::wait(const std::function<bool()>& done) {
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (done()) return;
        }
        if (take(0)) continue;
        std::unique_lock lock(mutex_);
        // With busy_ at 0 no thread is left that could make done true, so the wait ends either
        // way.
        ended_.wait(lock, [&] { return done() || busy_ == 0; });
        if (done() || busy_ == 0) return;
    }
}

void Workers::finish() {
    if (count_ == 0) return;
    while (take(0)) {
    }
    std::unique_lock lock(mutex_);
    ended_.wait(lock, [&] { return busy_ == 0; });
    // Lets a repeated finish, such as the destructor's, return at once.
    count_ = 0;
}

void Workers::loop(int worker) {
    unsigned seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || batch_ != seen; });
        if (stop_) return;
        seen = batch_;
        lock.unlock();
        while (take(worker)) {
        }
        lock.lock();
        if (--busy_ == 0) ended_.notify_all();
    }
}

int turn_worker_threads() {
    const unsigned cores = std::thread::hardware_concurrency();
    // An unknown core count reads as 0 and gives no threads; 2 cores give 1, 8 give 3.
    return cores <= 1 ? 0 : static_cast<int>(std::min(3u, cores - 1));
}

void work_below_the_frame() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // On Linux each thread has its own nice value; relative to the process's, which may be
    // niced already. A value below the current one needs privileges and is never asked for.
    constexpr int kBelow = 5;
    const auto self = static_cast<id_t>(syscall(SYS_gettid));
    // getpriority can return -1 as a real nice value, so only errno tells a failure.
    errno = 0;
    const int now = getpriority(PRIO_PROCESS, self);
    if (errno == 0) setpriority(PRIO_PROCESS, self, std::min(now + kBelow, 19));
#endif
}

}  // namespace engine::sdl
