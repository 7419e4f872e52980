// foresight: play in a window, run headless from a script, or check the scenes.
#include <iostream>

#include "app/check_scenes.h"
#include "app/headless.h"
#include "app/options.h"
#include "app/script.h"
#include "app/windowed.h"
#ifdef __EMSCRIPTEN__
#include "app/web.h"
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {
// Pictures of a zoom or a panorama are megabytes each and replaced by others of new sizes;
// from the ordinary heap, the freed ones leave holes that the process keeps (up to a sixth of
// its peak at 1080p). Blocks of 4 MB and more are mapped on their own and handed back when
// freed; smaller ones stay on the heap, so the frequent small pictures cost no page faults.
void return_large_blocks() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
#endif
}
}  // namespace

int main(int argc, char** argv) {
    return_large_blocks();
    std::string error;
    auto options = app::parse_options(argc, argv, error);
    if (!options) {
        std::cerr << "foresight: " << error << "\n" << app::usage();
        return 2;
    }
    if (options->help) {
        std::cout << app::usage();
        return 0;
    }
    if (options->check_scenes) return app::check_scenes(options->runtime.assets_root, std::cout, std::cerr);
    if (options->headless) {
        std::string script;
        if (!options->script.empty()) {
            auto text = app::read_script_file(options->script, error);
            if (!text) {
                std::cerr << "foresight: " << error << "\n";
                return 2;
            }
            script = *text;
        }
        app::RunResult r = app::run_headless(*options, script);
        if (r.exit_code != 0) std::cerr << "foresight: " << r.message << "\n";
        return r.exit_code;
    }
#ifdef __EMSCRIPTEN__
    return app::run_in_browser(*options);
#else
    return app::run_windowed(*options);
#endif
}
