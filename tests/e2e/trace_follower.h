// Reads a game's trace file while the game writes it (one JSON object a line, flushed a
// line at a time), and waits for events with a deadline instead of sleeping.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace e2e {

class TraceFollower {
public:
    using Match = std::function<bool(const nlohmann::json&)>;

    explicit TraceFollower(std::filesystem::path file) : file_(std::move(file)) {}

    // Reads the lines completed since the last call.
    void poll();
    // Every event read so far, in order.
    const std::vector<nlohmann::json>& events() const { return events_; }
    // The first event read so far at or after index `from` that matches.
    std::optional<nlohmann::json> find(const Match& match, size_t from = 0) const;
    // Polls until an event at or after `from` matches, for at most `seconds` of wall time;
    // `alive` is asked between polls so that a dead game ends the wait at once.
    std::optional<nlohmann::json> wait_for(const Match& match, double seconds, size_t from = 0,
                                           const std::function<bool()>& alive = {});
    // The last `n` events as text, for failure messages.
    std::string tail(size_t n = 12) const;

private:
    std::filesystem::path file_;
    std::streamoff offset_ = 0;
    std::string partial_;
    std::vector<nlohmann::json> events_;
};

// Matches `ev` with every field of `fields` equal (e.g. event("scene", {{"name", "Level17"}})).
TraceFollower::Match event(std::string ev, nlohmann::json fields = nlohmann::json::object());

}  // namespace e2e
