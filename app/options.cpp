#include "app/options.h"

#include <charconv>
#include <filesystem>

namespace app {

namespace {
bool parse_number(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}
}  // namespace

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
           "  --assets DIR          the assets folder (default: the one the game was built with)\n"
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
           "  --check-scenes        load and validate every scene, then exit\n";
}

std::optional<Options> parse_options(int argc, char** argv, std::string& error) {
    Options o;
    o.runtime.assets_root = FORESIGHT_ASSET_DIR;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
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
            double n;
            if (!parse_number(v, n) || n < 0) { error = "--frames needs a whole number, got '" + v + "'"; return std::nullopt; }
            o.frames = static_cast<long>(n);
        } else if (a == "--platform") {
            if (!value(v)) return std::nullopt;
            auto p = engine::parse_platform(v);
            if (!p) { error = "--platform must be desktop, android or ios, got '" + v + "'"; return std::nullopt; }
            o.runtime.platform.id = *p;
        } else if (a == "--aspect") {
            if (!value(v)) return std::nullopt;
            size_t colon = v.find(':');
            double w, h;
            if (colon == std::string::npos || !parse_number(v.substr(0, colon), w) || !parse_number(v.substr(colon + 1), h) ||
                w <= 0 || h <= 0) {
                error = "--aspect must look like 16:9, got '" + v + "'";
                return std::nullopt;
            }
            o.runtime.screen_size = {static_cast<float>(720 * w / h), 720};
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            size_t x = v.find('x');
            double w, h;
            if (x == std::string::npos || !parse_number(v.substr(0, x), w) || !parse_number(v.substr(x + 1), h) || w < 1 || h < 1) {
                error = "--size must look like 1280x720, got '" + v + "'";
                return std::nullopt;
            }
            o.runtime.screen_size = {static_cast<float>(w), static_cast<float>(h)};
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            double n;
            if (!parse_number(v, n) || n < 0) { error = "--seed needs a whole number, got '" + v + "'"; return std::nullopt; }
            o.runtime.platform.seed = static_cast<uint64_t>(n);
            o.runtime.platform.seeded = true;
        } else if (a == "--ads" || a == "--video" || a == "--signin") {
            if (!value(v)) return std::nullopt;
            static const std::map<std::string, std::vector<std::string>> allowed = {
                {"--ads", {"loaded", "never"}}, {"--video", {"ready", "never"}}, {"--signin", {"ok", "fail"}}};
            auto& ok = allowed.at(a);
            if (std::find(ok.begin(), ok.end(), v) == ok.end()) {
                error = a + " must be " + ok[0] + " or " + ok[1] + ", got '" + v + "'";
                return std::nullopt;
            }
            o.runtime.settings[a.substr(2)] = v;
        } else if (a == "--screenshot-at") {
            if (!value(v)) return std::nullopt;
            size_t colon = v.find(':');
            double s;
            if (colon == std::string::npos || !parse_number(v.substr(0, colon), s) || s < 0 || colon + 1 >= v.size()) {
                error = "--screenshot-at must look like 2.5:shot.png, got '" + v + "'";
                return std::nullopt;
            }
            o.screenshots.push_back({s, v.substr(colon + 1)});
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    o.runtime.headless = o.headless;
    return o;
}

}  // namespace app
