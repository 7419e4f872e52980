// Scheduler: runs Sequences and delayed calls against a Clock. Each frame, run_due()
// resumes every wait whose time has come (game waits in game time, real waits in real
// time; a wait ends on the first frame at or after its time), in the order the waits began.
// Work whose owner has been destroyed is dropped without running.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/time/clock.h"
#include "engine/core/sequence.h"

namespace engine {

class Scheduler final : public SequenceRunner {
public:
    explicit Scheduler(const Clock& clock) : clock_(clock) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs `sequence` at once up to its first wait; it ends with `owner`.
    void start(Sequence sequence, LifeToken owner);
    // Calls `fn` once after `seconds` of game time, unless `owner` is destroyed by then.
    void call_later(LifeToken owner, double seconds, std::function<void()> fn);
    // Resumes what is due; waits begun during this pass are first checked next frame.
    void run_due();
    // Drops everything (engine shutdown).
    void clear();

    size_t pending() const { return entries_.size(); }

    // Where errors thrown inside sequences and delayed calls go; without it they propagate.
    std::function<void(const Object* owner, const std::exception&)> on_error;

    // Used by the awaiter of `co_await wait(...)`.
    void suspend(Sequence::Handle handle, const Wait& wait) override;

private:
    struct Entry {
        TimeKind kind;
        double due;
        LifeToken owner;
        Sequence::Handle handle;     // a suspended sequence, or
        std::function<void()> call;  // a delayed call
    };
    bool is_due(const Entry& e) const;
    void resume(Sequence::Handle h);
    void report(const Object* owner, std::exception_ptr error);

    const Clock& clock_;
    std::vector<Entry> entries_;
};

}  // namespace engine
