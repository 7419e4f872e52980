#include "engine/time/scheduler.h"

#include <stdexcept>

namespace engine {

namespace {
// Clock times are sums of frame steps; allow for rounding so that a wait of exactly N
// frames ends on frame N.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

Scheduler::~Scheduler() { clear(); }

void Scheduler::clear() {
    for (auto& e : entries_)
        if (e.handle) e.handle.destroy();
    entries_.clear();
}

void Scheduler::start(Sequence sequence, LifeToken owner) {
    if (!sequence.valid()) return;
    Sequence::Handle h = sequence.release();
    h.promise().runner = this;
    h.promise().owner = std::move(owner);
    resume(h);
}

void Scheduler::call_later(LifeToken owner, double seconds, std::function<void()> fn) {
    entries_.push_back({TimeKind::Game, clock_.game_time() + seconds, std::move(owner), {}, std::move(fn)});
}

void Scheduler::suspend(Sequence::Handle handle, const Wait& wait) {
    double now = wait.kind == TimeKind::Game ? clock_.game_time() : clock_.real_time();
    entries_.push_back({wait.kind, now + wait.seconds, handle.promise().owner, handle, {}});
}

bool Scheduler::is_due(const Entry& e) const {
    double now = e.kind == TimeKind::Game ? clock_.game_time() : clock_.real_time();
    return now + kTimeEpsilon >= e.due;
}

void Scheduler::resume(Sequence::Handle h) {
    h.resume();
    if (!h.done()) return;
    std::exception_ptr error = h.promise().error;
    Object* owner = h.promise().owner ? *h.promise().owner : nullptr;
    h.destroy();
    if (error) report(owner, error);
}

void Scheduler::report(const Object* owner, std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        if (!on_error) throw;
        on_error(owner, e);
    }
}

void Scheduler::run_due() {
    // Take the due entries out first: resuming may add new waits (next frame's business)
    // or, through scene changes, new owners.
    std::vector<Entry> due;
    size_t n = entries_.size();
    std::vector<Entry> keep;
    keep.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        Entry& e = entries_[i];
        bool owner_gone = !e.owner || !*e.owner;
        if (owner_gone) {
            if (e.handle) e.handle.destroy();
        } else if (is_due(e)) {
            due.push_back(std::move(e));
        } else {
            keep.push_back(std::move(e));
        }
    }
    entries_.swap(keep);

    for (size_t i = 0; i < due.size(); ++i) {
        Entry& e = due[i];
        if (!*e.owner) {  // destroyed by an earlier entry of this pass
            if (e.handle) e.handle.destroy();
            continue;
        }
        if (e.handle) {
            Sequence::Handle h = std::exchange(e.handle, {});
            resume(h);
        } else {
            try {
                e.call();
            } catch (...) {
                report(*e.owner, std::current_exception());
            }
        }
    }
}

}  // namespace engine
