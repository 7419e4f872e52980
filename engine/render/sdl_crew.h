// A few helper threads that share the numbered jobs of one task with the thread that posts
// them (the software renderer's large stretches, a strip a job). The poster waits for a job
// only once a helper has started it; one not started yet it runs itself, so a busy machine
// costs no more than working alone. What a job writes must not depend on which thread runs it.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::sdl {

class Crew {
public:
    // `helpers` threads; -1: min(3, cores - 1), none on one core.
    explicit Crew(int helpers = -1);
    ~Crew();
    Crew(const Crew&) = delete;
    Crew& operator=(const Crew&) = delete;

    size_t helpers() const { return threads_.size(); }
    // A new task of `count` jobs; `job(i)` does job i on any thread and says whether it did.
    // Every job of the task before must be finished.
    void begin(size_t count, std::function<bool(size_t)> job);
    // Job i may start (what it needs is ready).
    void post(size_t i);
    // Job i done, here if no helper has started it (and while one has it, the jobs after it are
    // done here); its result (false if never posted).
    bool finish(size_t i);

private:
    enum class State { Idle, Queued, Running, Done };
    void serve();

    std::function<bool(size_t)> job_;
    std::vector<State> state_;
    std::vector<char> ok_;
    std::deque<size_t> queue_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace engine::sdl
