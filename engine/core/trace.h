// Trace: the engine's event log for testers, one JSON object a line. Every event carries
// the frame ("f"), real seconds ("t"), game seconds ("gt") and its name ("ev"); modules add
// their own fields. Emitting is cheap when no sink is attached.
#pragma once

#include <functional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class Trace {
public:
    struct Stamp {
        long frame = 0;
        double real_time = 0;
        double game_time = 0;
    };
    using Sink = std::function<void(const nlohmann::json&)>;

    bool enabled() const { return !sinks_.empty(); }
    void add_sink(Sink sink) { sinks_.push_back(std::move(sink)); }
    void set_stamp(std::function<Stamp()> stamp) { stamp_ = std::move(stamp); }

    // Emits {"f":…,"t":…,"gt":…,"ev":ev, …fields}.
    void emit(std::string_view ev, nlohmann::json fields = nlohmann::json::object());

private:
    std::vector<Sink> sinks_;
    std::function<Stamp()> stamp_;
};

}  // namespace engine
