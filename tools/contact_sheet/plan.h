// Which moments of a level's play a contact sheet shows: frame times chosen from the trace of
// a first run without drawing, so that a second, drawn run of the same script (the runs are
// deterministic) can take its screenshots at exactly those real times.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace contact_sheet {

// The moments of one play, in seconds of real time from the run's start.
struct Play {
    double start = 0;                  // the story's start: the quest reaching the script (else the level's load)
    double start_game = 0;             // the same moment in game time
    bool quest = false;                // whether a quest reached a script
    std::optional<double> predict;     // the prediction panel opened
    std::optional<double> resume;      // game time ran again after the choice
    std::optional<double> result;      // the result panel opened
    double end = 0;                    // the last moment worth a frame
};

struct Frame {
    double t = 0;       // real seconds from the run's start
    std::string tag;    // "quest", "prediction", "result" or empty
};

// Reads the moments of a play from its trace. `scene` is the level scene's name; `run_end`
// the run's length in real seconds (the end of a play that shows no result).
Play read_play(const std::vector<nlohmann::json>& events, const std::string& scene, double run_end);

// `count` frames (at least 3): the first at the story's start, one on the open prediction
// panel (when there is one), one on the ending just before the result and the last on the
// result panel; the others evenly spread over the story's running time, leaving out the span
// in which game time stood still.
std::vector<Frame> plan_frames(const Play& play, int count);

}  // namespace contact_sheet
