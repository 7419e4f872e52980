/*
 * Tails a growing file of JSON lines into a list of events that only grows, so an index taken
 * before an action marks where its consequences begin. wait_for alternates poll and find until a
 * match, the deadline or the writer's end, while find and tail look only at what has already been
 * read.
 */
#include "trace_follower.h"

#include <chrono>
#include <fstream>
#include <thread>

namespace e2e {

void TraceFollower::poll() {
    std::ifstream in(file_, std::ios::binary);
    if (!in) return;  // not created yet
    in.seekg(offset_);
    std::string chunk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The offset counts an unfinished line too, as its bytes are kept in partial_ and must not be
    // read twice.
    offset_ += static_cast<std::streamoff>(chunk.size());
    partial_ += chunk;
    // Only whole lines: the writer may be half way through one.
    size_t start = 0;
    for (size_t nl; (nl = partial_.find('\n', start)) != std::string::npos; start = nl + 1) {
        std::string line = partial_.substr(start, nl - start);
        if (line.empty()) continue;
        // With exceptions turned off, a malformed line comes back as discarded and is skipped,
        // taking up no index in events_.
        auto ev = nlohmann::json::parse(line, nullptr, false);
        if (!ev.is_discarded()) events_.push_back(std::move(ev));
    }
    // After one whole line and half of the next, only the half remains to be completed by a later
    // poll.
    partial_.erase(0, start);
}

std::optional<nlohmann::json> TraceFollower::find(const Match& match, size_t from) const {
    for (size_t i = from; i < events_.size(); ++i)
        if (match(events_[i])) return events_[i];
    return std::nullopt;
}

std::optional<nlohmann::json> TraceFollower::wait_for(const Match& match, double seconds, size_t from,
                                                      const std::function<bool()>& alive) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        poll();
        if (auto ev = find(match, from)) return ev;
        // Testing the deadline after the search means even a wait of zero seconds looks once.
        if (std::chrono::steady_clock::now() >= until) return std::nullopt;
        if (alive && !alive()) {
            poll();  // what it wrote before it went
            return find(match, from);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
}

std::string TraceFollower::tail(size_t n) const {
    std::string out;
    for (size_t i = events_.size() > n ? events_.size() - n : 0; i < events_.size(); ++i) out += "  " + events_[i].dump() + "\n";
    return out.empty() ? "  (no events)\n" : out;
}

TraceFollower::Match event(std::string ev, nlohmann::json fields) {
    // Fields of the event that were not asked about are ignored, so an empty `fields` matches on
    // `ev` alone.
    return [ev = std::move(ev), fields = std::move(fields)](const nlohmann::json& e) {
        if (e.value("ev", std::string()) != ev) return false;
        for (auto& [k, v] : fields.items())
            if (!e.contains(k) || e[k] != v) return false;
        return true;
    };
}

}  // namespace e2e
