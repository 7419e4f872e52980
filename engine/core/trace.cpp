#include "engine/core/trace.h"

#include <cmath>

namespace engine {

namespace {
// Times are written rounded to the microsecond so that traces read cleanly.
double tidy(double seconds) { return std::round(seconds * 1e6) / 1e6; }
}  // namespace

void Trace::emit(std::string_view ev, nlohmann::json fields) {
    if (sinks_.empty()) return;
    Stamp s = stamp_ ? stamp_() : Stamp{};
    nlohmann::json line = nlohmann::json::object();
    line["f"] = s.frame;
    line["t"] = tidy(s.real_time);
    line["gt"] = tidy(s.game_time);
    line["ev"] = ev;
    if (fields.is_object())
        for (auto& [k, v] : fields.items()) line[k] = std::move(v);
    for (auto& sink : sinks_) sink(line);
}

}  // namespace engine
