/*
 * Turns the command line into an Options value, or into an error message and no value at all.
 * parse_options walks the arguments once from left to right, and its `value` lambda steps over the
 * word that belongs to an option. Numbers go through parse_number or parse_whole, and ranges are
 * checked before anything is stored, so later code can cast them without looking again. Defaults
 * are set before the walk; what depends on several options is settled after it.
 */
#include "app/options.h"

#include <SDL.h>

#include <charconv>
#include <cmath>
#include <filesystem>

namespace app {

namespace {
// A finite decimal number: "nan", "inf" and "1e999" are refused, so nothing downstream casts a
// value no integer or float can hold.
bool parse_number(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        // stod stops at the first character it cannot use, so comparing `used` with the length
        // refuses "16px". "nan" and "inf" do parse, and fall to isfinite; "1e999" throws.
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

// Digits only: "1.5", "-3", "1e3" and values past the type are refused.
template <class Int>
bool parse_whole(const std::string& s, Int& out) {
    // from_chars reports a value too large for the type in `ec` and stops at the point of "1.5",
    // which leaves `end` short of the end. The minus sign needs its own test because a signed Int
    // would accept it.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && s[0] != '-' && ec == std::errc() && end == s.data() + s.size();
}

// Screens the game can be shown on: from 1:10 to 10:1, at most 16384 pixels a side.
constexpr double kMaxRatio = 10, kMaxPixels = 16384;

// An installed game keeps its assets in <prefix>/share/foresight/assets, beside the
// <prefix>/bin it runs from; one run from its build tree uses the source tree's.
std::filesystem::path default_assets_root() {
#ifndef __EMSCRIPTEN__
    // SDL hands over ownership of this string, so it is freed as soon as the path has copied it.
    if (char* base = SDL_GetBasePath()) {
        std::filesystem::path installed = std::filesystem::path(base) / ".." / "share" / "foresight" / "assets";
        SDL_free(base);
        std::error_code ec;
        // Tests for the scenes folder, not just for assets. The error_code form turns a missing or
        // unreadable folder into false instead of an exception. Normalising removes the step up:
        // /usr/bin/../share/foresight/assets becomes /usr/share/foresight/assets.
        if (std::filesystem::is_directory(installed / "scenes", ec)) return installed.lexically_normal();
    }
#endif
    return FORESIGHT_ASSET_DIR;
}
}  // namespace

// Nothing ties this text to parse_options, so a new or changed option has to be edited in both.
const char* usage() {
    return "usage: foresight [options]\n"
           "  (no options)          play in a window\n"
           "  --headless            run without a window or sound, 1/60 s per frame\n"
           "  --script FILE         headless: player actions, one a line (docs/headless.md)\n"
           "  --trace FILE          write the event trace, one JSON object a line\n"
           "  --frames N            stop after N frames\n"
           "  --scene NAME          start in this scene instead of the first one\n"
           "  --via NAME            first load NAME and run one frame, then go to --scene\n"
           "                        (--via Start --scene Level6: a level with the director and services)\n"
           "  --data-dir DIR        where the saved progress lives\n"
           "  --assets DIR          the assets folder (default: the installed one, else the one\n"
           "                        the game was built with)\n"
           "  --lang CODE           system language, e.g. pt\n"
           "  --platform NAME       desktop, android or ios\n"
           "  --aspect W:H          screen shape, e.g. 4:3\n"
           "  --size WxH            window size in pixels\n"
           "  --seed N              random seed\n"
           "  --ads loaded|never    whether adverts load (stand-in SDK)\n"
           "  --video ready|never   whether video adverts are ready\n"
           "  --signin ok|fail      whether game-services sign-in succeeds\n"
           "  --screenshot-at S:PATH  save the frame shown at S seconds of real time\n"
           "  --render              headless: draw every frame with the real renderer in a\n"
           "                        hidden window, so screenshots show the game\n"
           "  --physics-outlines    draw every collider's outline over the frame (windowed or --render)\n"
           "  --check-scenes        load and validate every scene, then exit\n";
}

// A repeated option replaces its earlier value, except --screenshot-at, which adds to a list. The
// first bad argument ends parsing, and the options gathered so far are dropped.
std::optional<Options> parse_options(int argc, char** argv, std::string& error) {
    Options o;
    o.runtime.assets_root = default_assets_root();
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next word whatever it looks like and moves `i` past it, so "--script --trace"
        // reads "--trace" as the file name. `out` is untouched when the line ends first.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--check-scenes") o.check_scenes = true;
        else if (a == "--render") o.render = true;
        else if (a == "--physics-outlines") o.runtime.settings["physics-outlines"] = "on";
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--script") { if (!value(o.script)) return std::nullopt; }
        else if (a == "--trace") { if (!value(o.trace)) return std::nullopt; }
        else if (a == "--scene") { if (!value(o.scene)) return std::nullopt; }
        else if (a == "--via") { if (!value(o.via)) return std::nullopt; }
        else if (a == "--data-dir") { if (!value(v)) return std::nullopt; o.runtime.data_dir = v; }
        else if (a == "--assets") { if (!value(v)) return std::nullopt; o.runtime.assets_root = v; }
        else if (a == "--lang") { if (!value(o.runtime.platform.language)) return std::nullopt; }
        else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            long n;
            // Zero is accepted, and a headless run then steps no frames after its first scene has
            // loaded.
            if (!parse_whole(v, n)) { error = "--frames needs a whole number, got '" + v + "'"; return std::nullopt; }
            o.frames = n;
        } else if (a == "--platform") {
            if (!value(v)) return std::nullopt;
            auto p = engine::parse_platform(v);
            if (!p) { error = "--platform must be desktop, android or ios, got '" + v + "'"; return std::nullopt; }
            o.runtime.platform.id = *p;
        } else if (a == "--aspect") {
            if (!value(v)) return std::nullopt;
            size_t colon = v.find(':');
            double w, h;
            // The order of the tests matters: the colon is known to exist before the text is cut
            // there, and both sides are known to be positive before they are divided.
            if (colon == std::string::npos || !parse_number(v.substr(0, colon), w) || !parse_number(v.substr(colon + 1), h) ||
                w <= 0 || h <= 0 || w / h > kMaxRatio || h / w > kMaxRatio) {
                error = "--aspect must look like 16:9 (between 1:10 and 10:1), got '" + v + "'";
                return std::nullopt;
            }
            // The height is fixed at 720 and the width follows: 4:3 gives 960x720, and the limits
            // 1:10 and 10:1 give widths of 72 and 7200.
            o.runtime.screen_size = {static_cast<float>(720 * w / h), 720};
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            size_t x = v.find('x');
            double w, h;
            if (x == std::string::npos || !parse_number(v.substr(0, x), w) || !parse_number(v.substr(x + 1), h) || w < 1 || h < 1 ||
                w > kMaxPixels || h > kMaxPixels) {
                error = "--size must look like 1280x720 (1 to 16384 pixels a side), got '" + v + "'";
                return std::nullopt;
            }
            // Fractions pass the checks above; the hidden window of a headless run cuts them off
            // when it casts to int.
            o.runtime.screen_size = {static_cast<float>(w), static_cast<float>(h)};
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            uint64_t n;
            if (!parse_whole(v, n)) { error = "--seed needs a whole number, got '" + v + "'"; return std::nullopt; }
            o.runtime.platform.seed = n;
            // Records that a seed was given, since the number alone, 0 for instance, cannot say
            // so.
            o.runtime.platform.seeded = true;
        } else if (a == "--ads" || a == "--video" || a == "--signin") {
            if (!value(v)) return std::nullopt;
            static const std::map<std::string, std::vector<std::string>> allowed = {
                {"--ads", {"loaded", "never"}}, {"--video", {"ready", "never"}}, {"--signin", {"ok", "fail"}}};
            // at() finds an entry because the branch admits just the three names in the map. The
            // message below prints exactly two choices, so a third allowed value would need new
            // wording.
            auto& ok = allowed.at(a);
            if (std::find(ok.begin(), ok.end(), v) == ok.end()) {
                error = a + " must be " + ok[0] + " or " + ok[1] + ", got '" + v + "'";
                return std::nullopt;
            }
            // Drops the two dashes, so "--ads never" stores "never" under "ads".
            o.runtime.settings[a.substr(2)] = v;
        } else if (a == "--screenshot-at") {
            if (!value(v)) return std::nullopt;
            size_t colon = v.find(':');
            double s;
            // Only the first colon splits, so the path may hold more of them: "2.5:a:b.png" saves
            // a:b.png at 2.5 s. An empty path is refused.
            if (colon == std::string::npos || !parse_number(v.substr(0, colon), s) || s < 0 || colon + 1 >= v.size()) {
                error = "--screenshot-at must look like 2.5:shot.png, got '" + v + "'";
                return std::nullopt;
            }
            // Kept in command-line order, not sorted by time; run_headless goes through the whole
            // list after each frame.
            o.screenshots.push_back({s, v.substr(colon + 1)});
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    // Copied after the loop because --headless may stand anywhere on the line.
    o.runtime.headless = o.headless;
    return o;
}

}  // namespace app
