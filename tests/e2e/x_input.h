// Real X input through xdotool: find a process's window, click at a window pixel with the
// real pointer, press a key in a window. Every call has a deadline, so a stuck X server
// fails a test instead of hanging it.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace e2e {

// Whether xdotool can be run.
bool have_xdotool();

struct XWindow {
    std::string id;
    int width = 0, height = 0;
};

// The visible window titled exactly `title` that process `pid` opened; waits up to `seconds`.
std::optional<XWindow> find_window(pid_t pid, const std::string& title, double seconds);

// Raises the window, moves the pointer to window pixel (x, y) and clicks the left button.
bool click(const XWindow& w, int x, int y);

// Gives the window the keyboard focus and presses `key` (an X key name, e.g. "space").
bool press_key(const XWindow& w, const std::string& key);

}  // namespace e2e
