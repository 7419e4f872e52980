// The game as a child process: started with arguments in a working folder of its own,
// its stdout and stderr in one file, ended with SIGTERM as a window manager would.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

class Child {
public:
    // Starts `program` with `args` in `cwd`; output goes to `log`. Throws on failure.
    Child(const std::filesystem::path& program, const std::vector<std::string>& args, const std::filesystem::path& cwd,
          const std::filesystem::path& log);
    // Kills the child if it still runs (a failed test must not leave a game behind).
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }
    bool running();
    // Sends SIGTERM and waits up to `seconds`; the exit status, or nullopt if it had to be
    // killed. A status of 128 + n means it died of signal n.
    std::optional<int> terminate(double seconds);
    // The log so far (last `max_bytes`), for failure messages.
    std::string log_tail(size_t max_bytes = 4000) const;

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
    std::filesystem::path log_;
};

}  // namespace e2e
