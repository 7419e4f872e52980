/*
 * Drives a real X display by running xdotool through the shell, with each window command under a
 * timeout so that a stuck one cannot hang the test. find_window yields the id and size that click
 * and press_key then act on. Success means only that the command exited with zero, not that the
 * game took the input.
 */
#include "x_input.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace e2e {

namespace {

// Runs a shell command; its stdout, or nullopt when it failed.
std::optional<std::string> run(const std::string& command) {
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return std::nullopt;
    std::string out;
    char buf[512];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    // Any non-zero status, including the one timeout gives when it expires, discards whatever was
    // printed.
    int status = ::pclose(p);
    if (status != 0) return std::nullopt;
    return out;
}

// Rounding up turns 0.5 into 1; cut down to 0, timeout would take it as no limit at all.
std::string seconds_arg(double seconds) { return std::to_string(static_cast<long>(std::ceil(seconds))); }

}  // namespace

bool have_xdotool() { return std::system("command -v xdotool >/dev/null 2>&1") == 0; }

// --sync makes the search wait for a window to appear, and --all demands that both pid and title
// match. The title is used as a regular expression anchored at both ends.
std::optional<XWindow> find_window(pid_t pid, const std::string& title, double seconds) {
    // --pid keeps other windows on the same display (another test's game) out of it.
    auto out = run("timeout " + seconds_arg(seconds) + " xdotool search --sync --all --onlyvisible --pid " + std::to_string(pid) +
                   " --name '^" + title + "$' 2>/dev/null");
    if (!out) return std::nullopt;
    XWindow w;
    std::istringstream lines(*out);
    // When several windows match, the first one listed is taken.
    if (!std::getline(lines, w.id) || w.id.empty()) return std::nullopt;
    auto geo = run("timeout 20 xdotool getwindowgeometry --shell " + w.id + " 2>/dev/null");
    if (!geo) return std::nullopt;
    std::istringstream g(*geo);
    for (std::string line; std::getline(g, line);) {
        if (line.rfind("WIDTH=", 0) == 0) w.width = std::atoi(line.c_str() + 6);
        if (line.rfind("HEIGHT=", 0) == 0) w.height = std::atoi(line.c_str() + 7);
    }
    if (w.width <= 0 || w.height <= 0) return std::nullopt;
    return w;
}

// Coordinates count from the window's own corner, and --sync holds the button press until the
// pointer has moved.
bool click(const XWindow& w, int x, int y) {
    return run("timeout 20 xdotool windowraise " + w.id + " mousemove --sync --window " + w.id + " " + std::to_string(x) + " " +
               std::to_string(y) + " click 1 2>/dev/null")
        .has_value();
}

bool press_key(const XWindow& w, const std::string& key) {
    return run("timeout 20 xdotool windowfocus --sync " + w.id + " key " + key + " 2>/dev/null").has_value();
}

}  // namespace e2e
