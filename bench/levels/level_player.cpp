/*
 * Plays levels through a runtime in fixed time steps, pressing the buttons a player would. The
 * constructor adds a trace sink that raises flags when a prediction, a rating prompt or a result
 * is reported; play() clears them, runs frames and reads them after each one to time its taps and
 * decide when to stop. has_prediction sets how long a level may run and how a missing result is
 * named.
 */
#include "bench/levels/level_player.h"

#include <chrono>
#include <stdexcept>

#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "engine/ui/ui.h"

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTapAfter = 60;              // frames: a second after a panel opens
constexpr int kAfterResult = 120;          // frames played after the result
// 14400 frames, which is 240 seconds at 60 frames a second; the empty level's limit below is 3720
// frames, or 62 seconds.
constexpr long kMostFrames = 60 * 240;     // a level that never ends is cut here
constexpr long kEmptyLevelFrames = 60 * 62;

double ms_since(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

}  // namespace

bool has_prediction(const std::string& scene) {
    // A script may open the prediction without offering its callback by name (Level 3 calls
    // the controller itself); only the empty level offers neither callback.
    const engine::TypeInfo* script = engine::Registry::global().find(scene);
    // A scene with no registered script counts as having a prediction, so it gets the longer
    // limit.
    return !script || script->find_op("Delay_Set_Predict") || script->find_op("Delay_Set_Result");
}

const char* end_name(LevelEnd end) {
    switch (end) {
    case LevelEnd::Result: return "result";
    case LevelEnd::NoPrediction: return "no prediction";
    case LevelEnd::NoResult: break;
    }
    return "no result";
}

LevelPlayer::LevelPlayer(engine::Runtime& rt) : rt_(rt) {
    rt.trace().add_sink([this](const nlohmann::json& ev) {
        const std::string e = ev.value("ev", "");
        // An event that reports the panel closing has open false and leaves the flag alone.
        if (e == "predict" && ev.value("open", false)) predicting_ = true;
        if (e == "rate_prompt" && ev.value("open", false)) rate_prompt_ = true;
        if (e == "result") result_ = true;
    });
}

// Clicks the first active button of that name and returns at once, so the loop does not go on over
// a list the click may have changed. False means there was none to press.
bool LevelPlayer::tap(const std::string& button) {
    for (engine::Button* b : rt_.all<engine::Button>())
        if (b->game_object().name() == button && b->is_active_and_enabled()) {
            b->click();
            return true;
        }
    return false;
}

LevelPlay LevelPlayer::play(const std::string& scene, std::vector<double>* frame_ms) {
    LevelPlay out;
    predicting_ = result_ = rate_prompt_ = false;
    if (first_) {
        rt_.load_scene_now("Start");
        rt_.frame(kFrameSeconds);
        first_ = false;
    }
    auto t0 = Clock::now();
    rt_.load_scene_now(scene);
    out.load_ms = ms_since(t0);
    // The scene may be asked for by another name, so the canonical one is compared; a mismatch
    // means the load did not take effect.
    if (rt_.active_scene_name() != rt_.scenes().canonical_name(scene).value_or(scene))
        throw std::runtime_error(rt_.errors().empty() ? "scene '" + scene + "' not loaded" : rt_.errors().back());

    const bool predicts = has_prediction(scene);
    const long most = predicts ? kMostFrames : kEmptyLevelFrames;
    int since_predict = -1, since_rate = -1, after = 0;
    // The frame that brings the result counts as the first of the 120: a result on frame 500 makes
    // 619 the last one played.
    for (long n = 0; n < most && after < kAfterResult; ++n, ++out.frames) {
        auto f0 = frame_ms ? Clock::now() : Clock::time_point{};
        rt_.frame(kFrameSeconds);
        if (frame_ms) frame_ms->push_back(ms_since(f0));
        if (predicting_ && since_predict < 0) {
            since_predict = 0;
            out.predict_frame = n;
        }
        // The counter starts and steps in the same frame, so a panel opened on frame 100 is tapped
        // after frame 159. It equals kTapAfter once, so the tap is tried once.
        if (since_predict >= 0 && ++since_predict == kTapAfter) tap("btn_Happy");
        if (rate_prompt_ && since_rate < 0) since_rate = 0;
        if (since_rate >= 0 && ++since_rate == kTapAfter) tap("btn_Cancel_Rate_Game");
        if (result_) ++after;
    }
    // A result wins even in a level that was not expected to have a prediction.
    out.end = result_ ? LevelEnd::Result : predicts ? LevelEnd::NoResult : LevelEnd::NoPrediction;
    return out;
}

}  // namespace bench
