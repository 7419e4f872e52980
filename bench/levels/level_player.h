// The benchmarks' player: plays one level after another in a runtime, as a player who taps
// the first card a second after the prediction opens and, when the rate prompt opens in
// place of a result (once, after the sixteenth play, at a right prediction), declines it a
// second later. A level is played from its load to its result and two seconds more, at most
// four minutes; a level whose script never asks for a prediction (the empty level) is played
// for a fixed minute and two seconds, one whole drift of its clouds.
//
//   LevelPlayer player(rt);
//   std::vector<double> ms;
//   LevelPlay p = player.play("Level6", &ms);   // ms[i]: the i-th frame's whole time
#pragma once

#include <string>
#include <vector>

#include "engine/runtime/runtime.h"

namespace bench {

constexpr double kFrameSeconds = 1.0 / 60;

enum class LevelEnd { Result, NoResult, NoPrediction };

struct LevelPlay {
    LevelEnd end = LevelEnd::NoResult;
    long frames = 0;
    double load_ms = 0;       // building the level's scene (the game does it at the end of a frame)
    long predict_frame = -1;  // index of the frame in which the prediction opened, -1 if it never did
};

// Whether the level script registered for `scene` tells a story with a prediction: false
// only for a script that offers neither of the level callbacks (the empty level); true too
// when no script of that name is registered (the level then says so by reaching no result).
bool has_prediction(const std::string& scene);

const char* end_name(LevelEnd end);

class LevelPlayer {
public:
    explicit LevelPlayer(engine::Runtime& rt);
    // The first level is booted through the start screen (one frame of it, as the headless
    // runner's --via Start), the next ones loaded in its place. `frame_ms`, if given, gets
    // each frame's time in milliseconds.
    LevelPlay play(const std::string& scene, std::vector<double>* frame_ms);

private:
    bool tap(const std::string& button);

    engine::Runtime& rt_;
    bool first_ = true, predicting_ = false, result_ = false, rate_prompt_ = false;
};

}  // namespace bench
