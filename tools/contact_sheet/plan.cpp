#include "tools/contact_sheet/plan.h"

#include <algorithm>

namespace contact_sheet {

namespace {

// Seconds after the panel opens at which it is fully shown (its opening animation is short),
// and after the result at which the result panel has settled.
constexpr double kPanelShown = 0.9;
constexpr double kResultShown = 1.0;
// A level scene has faded in this long after it loaded.
constexpr double kFadedIn = 1.0;
// The ending's frame comes this much before the result panel covers it.
constexpr double kBeforeResult = 0.25;
// ... and the turning point's frame this much before the prediction panel darkens it.
constexpr double kBeforePanel = 0.05;

bool is(const nlohmann::json& e, const char* ev) { return e.value("ev", std::string()) == ev; }

}  // namespace

Play read_play(const std::vector<nlohmann::json>& events, const std::string& scene, double run_end) {
    Play p;
    std::optional<double> loaded, quest;
    for (const auto& e : events) {
        double t = e.value("t", 0.0);
        if (is(e, "scene") && e.value("name", std::string()) == scene && !loaded) loaded = t;
        if (!loaded) continue;
        if (is(e, "call") && e.value("name", std::string()) == "Set_Quest_Unit" && !quest) {
            quest = t;
            p.start_game = e.value("gt", 0.0);
        }
        if (is(e, "predict") && e.value("open", false) && !p.predict) p.predict = t;
        if (is(e, "predict") && !e.value("open", true) && p.predict && !p.resume) p.resume = t;
        if (is(e, "result") && !p.result) p.result = t;
    }
    // Without a quest reaching a script, the sheet starts once the scene has faded in.
    p.start = quest ? *quest : loaded.value_or(0) + kFadedIn;
    p.quest = quest.has_value();
    if (!quest) p.start_game = p.start;  // before any pause, game time and real time agree
    p.end = p.result ? *p.result + kResultShown : run_end;
    if (p.predict && !p.resume) p.end = *p.predict + kPanelShown;  // the run stopped on the panel
    return p;
}

std::vector<Frame> plan_frames(const Play& play, int count) {
    count = std::max(count, 3);
    // The running spans of the story: before the prediction, and after the story resumed up
    // to its ending.
    double ending = play.result ? *play.result - kBeforeResult : play.end;
    std::vector<std::pair<double, double>> spans;
    bool panel = play.predict.has_value();
    if (panel) {
        spans.push_back({play.start, std::max(play.start, *play.predict - kBeforePanel)});
        if (play.resume) spans.push_back({*play.resume, std::max(*play.resume, ending)});
    } else {
        spans.push_back({play.start, ending});
    }
    double length = 0;
    for (auto& [a, b] : spans) length += std::max(0.0, b - a);

    std::vector<Frame> frames;
    int spread = count - (panel ? 1 : 0) - (play.result ? 1 : 0);  // frames along the running story
    for (int i = 0; i < spread; ++i) {
        double at = spread > 1 ? length * i / (spread - 1) : 0;
        double t = spans.back().second;
        for (auto& [a, b] : spans) {
            double span = std::max(0.0, b - a);
            if (at <= span + 1e-9) {
                t = a + at;
                break;
            }
            at -= span;
        }
        frames.push_back({t, ""});
    }
    frames.front().tag = play.quest ? "quest" : "start";
    if (play.result) {
        if (frames.size() > 1) frames.back().tag = "ending";
        frames.push_back({play.end, "result"});
    }
    if (panel) {
        Frame f{*play.predict + kPanelShown, "prediction"};
        auto at = std::find_if(frames.begin(), frames.end(), [&](const Frame& x) { return x.t > f.t; });
        frames.insert(at, f);
    }
    return frames;
}

}  // namespace contact_sheet
