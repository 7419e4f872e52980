// Headless scripts: player actions, one command a line, '#' starts a comment.
//   wait SECONDS                      run frames for that much real time
//   until EVENT [k=v …] [within S]    run frames until a trace event matches (default 60 s);
//                                     quote values with spaces: value="bounces: 1"
//   tap NAME                          tap the active button of that object name (one frame)
//   key back|space|enter|1|2          press a key (one frame)
//   set KEY VALUE                     write a saved key (at the top: before the first scene)
//   expect KEY VALUE                  fail unless the saved key has that value
//   quit                              end the run
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

struct Command {
    enum class Kind { Wait, Until, Tap, TapAt, Key, Set, Expect, Quit } kind;
    int line = 0;
    std::string text;                 // the line as written
    double seconds = 0;               // wait; until's "within"
    std::string name;                 // event, button, key, saved key
    long value = 0;                   // set, expect
    double x = 0, y = 0;              // tap_at: window pixels from the top-left
    std::vector<std::pair<std::string, std::string>> fields;  // until's k=v
};

// Parses a whole script; on a bad line returns nullopt with "line N: why" in `error`.
std::optional<std::vector<Command>> parse_script(const std::string& text, std::string& error);

// The text of a script file; empty with `error` set when it is not a readable file (a folder
// opens like a file and reads as nothing, which would make a run that tests nothing pass).
std::optional<std::string> read_script_file(const std::string& path, std::string& error);

}  // namespace app
