// foresight-contact-sheet [--frames N] [--aspect W:H] [--assets DIR] OUT_DIR [LEVEL…]
// Writes OUT_DIR/levelN.png for each level (default: every level scene there is). Needs a
// display for the real renderer: run it under xvfb-run (see README.md).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/contact_sheet/levels.h"

namespace {

const char* kUsage =
    "usage: foresight-contact-sheet [--frames N] [--aspect W:H] [--assets DIR] OUT_DIR [LEVEL...]\n"
    "  LEVEL: 20 or Level20; default: every assets/scenes/LevelN.json\n";

// Accepts "20", "Level20" and "level20". `out` may be written even when the result is false, as
// for "0", so callers must check the result first.
bool parse_level(const std::string& s, int& out) {
    std::string digits = s.rfind("Level", 0) == 0 || s.rfind("level", 0) == 0 ? s.substr(5) : s;
    // The limit of three digits also keeps std::stoi from overflowing.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 3) return false;
    out = std::stoi(digits);
    return out >= 1;
}

}  // namespace

// Returns 2 for bad arguments or a failed setup, 1 when at least one level failed, and 0
// otherwise.
int main(int argc, char** argv) {
    contact_sheet::Settings settings;
    settings.assets = FORESIGHT_ASSET_DIR;
    std::string out_dir;
    std::vector<int> levels;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Steps `i` onto the option's value, so the loop does not read it again as a folder or
        // level. Null means the option came last.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--frames" || a == "--aspect" || a == "--assets") {
            const char* v = value();
            if (!v) {
                std::fprintf(stderr, "%s needs a value\n%s", a.c_str(), kUsage);
                return 2;
            }
            if (a == "--aspect") settings.aspect = v;
            if (a == "--assets") settings.assets = v;
            if (a == "--frames") {
                // atoi gives 0 for text that is not a number, which the range check then refuses.
                settings.frames = std::atoi(v);
                if (settings.frames < 3 || settings.frames > 40) {
                    std::fprintf(stderr, "--frames must be 3 to 40, got '%s'\n", v);
                    return 2;
                }
            }
        } else if (out_dir.empty()) {
            // The first argument that is not a known option is the folder; those after it are
            // levels.
            out_dir = a;
        } else {
            int n;
            if (!parse_level(a, n)) {
                std::fprintf(stderr, "not a level: '%s' (give 20 or Level20)\n%s", a.c_str(), kUsage);
                return 2;
            }
            levels.push_back(n);
        }
    }
    if (out_dir.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::vector<int> present = contact_sheet::level_scenes(settings.assets);
    // The scenes found serve only as the default. Levels named by the user keep their order and
    // repeats, and are not checked against the list.
    if (levels.empty()) levels = present;
    if (levels.empty()) {
        std::fprintf(stderr, "no level scenes in %s/scenes\n", settings.assets.c_str());
        return 2;
    }
    std::error_code ec;
    // A folder that already exists is no error here.
    std::filesystem::create_directories(out_dir, ec);
    if (ec) {
        std::fprintf(stderr, "cannot make the folder %s: %s\n", out_dir.c_str(), ec.message().c_str());
        return 2;
    }
    int failed = 0;
    // A failed level is reported and counted, and the rest are still made.
    for (int n : levels) {
        std::string note;
        std::string error = contact_sheet::make_sheet(settings, out_dir, n, note);
        if (error.empty()) {
            std::printf("SHEET: %s\n", note.c_str());
        } else {
            std::fprintf(stderr, "SHEET: %s\n", error.c_str());
            ++failed;
        }
        // Piped output is buffered, so without this the finished sheets would show up late and out
        // of step with the errors on stderr.
        std::fflush(stdout);
    }
    return failed ? 1 : 0;
}
