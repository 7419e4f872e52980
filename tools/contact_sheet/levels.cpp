/*
 * Turns one level into a sheet by running the game headless, reading the moments of play from the
 * trace, and running it again with screenshots at the planned times. Both runs go through the same
 * helper with the same seed, script and an emptied data folder, since the planned times hold only
 * if the play repeats exactly. The pictures live in a temporary folder until the sheet is written.
 * Failures of a run or of the sheet come back as text that starts with the scene's name.
 */
#include "tools/contact_sheet/levels.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/headless.h"
#include "app/options.h"
#include "tools/contact_sheet/grid.h"
#include "tools/contact_sheet/plan.h"

namespace contact_sheet {

namespace fs = std::filesystem;

namespace {

// The story's script: choose at the prediction, wait for the result. A level without a
// prediction fails the first line after a while, and its sheet covers that while.
constexpr double kNoPredictionWithin = 120;  // the longest story asks after about a minute

// The answer is tapped one second after the panel opens, and the last wait leaves time for the
// result panel to settle before the run ends. Choice 2 taps btn_Sad, any other value btn_Happy.
std::string script_for(int choice) {
    return fmt::format("until predict open=true within {}\nwait 1\ntap {}\nuntil result within 60\nwait 1.5\n",
                       kNoPredictionWithin, choice == 2 ? "btn_Sad" : "btn_Happy");
}

// A level without a prediction: its first 20 s.
const char* kCalmScript = "wait 20\n";

app::RunResult run(const Settings& s, const std::string& scene, const std::string& data_dir, const std::string& script,
                   const std::vector<std::pair<double, std::string>>& shots, bool render) {
    // Seeded, so that the drawn run repeats the probe's random pauses (pieces that fall one by
    // one) and the planned moments fall where they were measured.
    std::vector<std::string> args = {"foresight-contact-sheet", "--headless", "--via", "Start", "--scene", scene,
                                     "--data-dir", data_dir, "--assets", s.assets, "--seed", "1"};
    if (!s.aspect.empty()) args.insert(args.end(), {"--aspect", s.aspect});
    if (render) args.push_back("--render");
    // These pointers lead into the strings of `args`, so `args` must not change from here on.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    std::string error;
    auto options = app::parse_options(static_cast<int>(argv.size()), argv.data(), error);
    // Refused options take exit code 2, which make_sheet treats as fatal.
    if (!options) return {2, error, 0, {}};
    options->screenshots = shots;
    // Data left by an earlier run could change the play. The second probe reuses the first one's
    // folder, so it depends on this too.
    fs::remove_all(data_dir);
    return app::run_headless(*options, script, true);
}

// Takes the first candidate that exists, the assets folder's before the system's. The empty result
// makes write_sheet leave out the text.
std::string font_file(const std::string& assets) {
    for (fs::path p : {fs::path(assets) / "fonts" / "NotoSans-Regular.ttf",
                       fs::path("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf")})
        if (fs::exists(p)) return p.string();
    return "";
}

// "4:3" becomes "_4x3", which keeps the colon out of the file name and sheets of different shapes
// apart.
std::string shape_suffix(const std::string& aspect) {
    if (aspect.empty()) return "";
    std::string s = aspect;
    std::replace(s.begin(), s.end(), ':', 'x');
    return "_" + s;
}

}  // namespace

std::vector<int> level_scenes(const std::string& assets) {
    std::vector<int> out;
    std::error_code ec;
    // Leading zeros are refused, so Level07.json is skipped: make_sheet rebuilds the scene name
    // from the number, and 7 would give "Level7".
    static const std::regex name("Level([1-9][0-9]*)\\.json");
    // With `ec`, a missing folder gives an empty list instead of an exception.
    for (auto& e : fs::directory_iterator(fs::path(assets) / "scenes", ec)) {
        std::smatch m;
        std::string f = e.path().filename().string();
        if (std::regex_match(f, m, name)) out.push_back(std::stoi(m[1]));
    }
    // Directory order is unspecified, and as text Level10 would come before Level2.
    std::sort(out.begin(), out.end());
    return out;
}

int right_choice(const std::string& assets, int level) {
    std::ifstream in(fs::path(assets) / "data" / "Data_Level.json");
    // Parsing without exceptions turns a missing or malformed file into a discarded value, which
    // falls back to 1.
    auto data = nlohmann::json::parse(in, nullptr, false);
    if (data.is_discarded() || !data.contains("list_Result")) return 1;
    const auto& list = data["list_Result"];
    // Levels count from 1 and the list from 0, so level 20 reads entry 19.
    if (level < 1 || static_cast<size_t>(level) > list.size() || !list[level - 1].is_number_integer()) return 1;
    return list[level - 1].get<int>() == 2 ? 2 : 1;
}

std::string make_sheet(const Settings& s, const std::string& out_dir, int level, std::string& note) {
    const std::string scene = "Level" + std::to_string(level);
    // The process id keeps two programs writing to the same folder from sharing frames.
    const fs::path work = fs::path(out_dir) / fmt::format(".frames-{}-{}", ::getpid(), level);
    fs::create_directories(work);
    // Removes the folder on every return, early errors included, but not before write_sheet has
    // read the pictures. The error code keeps the destructor from throwing.
    struct Cleanup {
        fs::path dir;
        ~Cleanup() {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    } cleanup{work};

    // First run: the moments of the play, from its trace.
    int choice = right_choice(s.assets, level);
    std::string script = script_for(choice);
    app::RunResult probe = run(s, scene, (work / "probe").string(), script, {}, false);
    Play play = read_play(probe.events, scene, probe.frames * app::kHeadlessFrame);
    bool predicted = play.predict.has_value();
    // No panel opened, so the level is probed again with the calm script. `script` is replaced as
    // well, because the drawn run must repeat the probe that was measured.
    if (!predicted) {
        script = kCalmScript;
        probe = run(s, scene, (work / "probe").string(), script, {}, false);
        play = read_play(probe.events, scene, probe.frames * app::kHeadlessFrame);
    }
    // Tested only after the possible second probe, so a script that failed for want of a
    // prediction is not reported as an error. Exit codes other than 2 and 3 go on to the checks
    // below.
    if (probe.exit_code == 2 || probe.exit_code == 3) return scene + ": " + probe.message;
    if (predicted && !play.result) return scene + ": the story asked for a prediction but showed no result (" + probe.message + ")";

    // Second run, drawn: the same script, screenshots at the planned times.
    std::vector<Frame> frames = plan_frames(play, s.frames);
    std::vector<std::pair<double, std::string>> shots;
    for (size_t i = 0; i < frames.size(); ++i)
        shots.push_back({frames[i].t, (work / fmt::format("frame{:02}.png", i)).string()});
    app::RunResult drawn = run(s, scene, (work / "drawn").string(), script, shots, true);
    if (drawn.exit_code == 2 || drawn.exit_code == 3) return scene + ": " + drawn.message;

    std::vector<Cell> cells;
    // The nth screenshot event is paired with the nth planned frame, which relies on both being in
    // time order.
    size_t shot = 0;
    for (auto& e : drawn.events) {
        if (e.value("ev", std::string()) != "screenshot" || shot >= frames.size()) continue;
        const Frame& f = frames[shot++];
        // Times count from the story's start: an event at 12.5 s real and 11.5 s game time, with
        // both starts at 10, reads "2.5 s (game 1.5 s)".
        std::string caption = fmt::format("{:.1f} s (game {:.1f} s)", e.value("t", 0.0) - play.start,
                                          e.value("gt", 0.0) - play.start_game);
        if (!f.tag.empty()) caption += "  " + f.tag;
        cells.push_back({e.value("path", std::string()), caption});
    }
    // Too few pictures means the run stopped before the last planned time; a partial sheet is not
    // written.
    if (cells.size() != frames.size())
        return fmt::format("{}: took {} of {} frames (the drawn run ended early: {})", scene, cells.size(), frames.size(),
                           drawn.message);

    std::string title = predicted ? fmt::format("Level {}: from the quest to the result, choosing {} ({})", level, choice,
                                                choice == 2 ? "btn_Sad" : "btn_Happy")
                                  : fmt::format("Level {}: no prediction; the first {:.0f} s", level, play.end - play.start);
    if (!s.aspect.empty()) title += ", screen " + s.aspect;
    fs::path out = fs::path(out_dir) / fmt::format("level{}{}.png", level, shape_suffix(s.aspect));
    std::string error = write_sheet(out.string(), title, cells, font_file(s.assets));
    if (!error.empty()) return scene + ": " + error;
    // `note` is set on success only.
    note = fmt::format("{} ({} frames{})", out.string(), cells.size(),
                       predicted ? fmt::format(", choice {}", choice) : std::string(", no prediction"));
    return "";
}

}  // namespace contact_sheet
