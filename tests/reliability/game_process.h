// The game as a separate process, for the attacks that must survive what a test process
// cannot: a kill -9, a crash, a hang. Runs build/foresight with arguments, stderr to a file,
// and reports how it ended.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace reliability {

namespace fs = std::filesystem;

// FORESIGHT_GAME runs the attacks on another build of the game (a sanitizer build, a copy).
inline fs::path game_binary() {
    if (const char* game = std::getenv("FORESIGHT_GAME")) return game;
    return fs::path(FORESIGHT_BINARY_DIR) / "foresight";
}
inline fs::path assets_root() { return fs::path(FORESIGHT_SOURCE_DIR) / "assets"; }

// A fresh folder under the build tree, removed when the test ends.
struct Scratch {
    explicit Scratch(const std::string& name)
        : path(fs::path(FORESIGHT_BINARY_DIR) / "test-data" / ("reliability-" + name + "-" + std::to_string(::getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

// How many rounds an attack runs: the short form by default, `long_form` when the variable
// FORESIGHT_LONG is set (for a release), or exactly the number given in `variable`.
inline int rounds(const char* variable, int short_form, int long_form) {
    if (const char* v = std::getenv(variable)) return std::max(1, std::atoi(v));
    return std::getenv("FORESIGHT_LONG") ? long_form : short_form;
}

// The seed of an attack: FORESIGHT_SEED if set, else a fixed one, so every run is reproducible.
inline unsigned seed() {
    const char* v = std::getenv("FORESIGHT_SEED");
    return v ? static_cast<unsigned>(std::strtoul(v, nullptr, 10)) : 20261224u;
}

struct Ended {
    bool exited = false;
    int code = 0;         // exit code when exited
    int signal = 0;       // the signal that ended it otherwise
    bool timed_out = false;
    std::string err;      // what it wrote on stderr
};

struct Child {
    pid_t pid = -1;
    fs::path err_file;
};

inline Child start_game(const std::vector<std::string>& args, const fs::path& err_file) {
    std::vector<std::string> all = {game_binary().string()};
    all.insert(all.end(), args.begin(), args.end());
    Child c{-1, err_file};
    c.pid = fork();
    if (c.pid == 0) {
        int null_fd = open("/dev/null", O_RDWR);
        int err_fd = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(null_fd, 0);
        dup2(null_fd, 1);
        dup2(err_fd, 2);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return c;
}

// Waits for the child at most `limit`; one still running then is killed and counted as hung.
inline Ended finish(const Child& c, std::chrono::milliseconds limit) {
    Ended e;
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        pid_t r = waitpid(c.pid, &status, WNOHANG);
        if (r == c.pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(c.pid, SIGKILL);
            waitpid(c.pid, &status, 0);
            e.timed_out = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFEXITED(status)) {
        e.exited = true;
        e.code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        e.signal = WTERMSIG(status);
    }
    std::ifstream in(c.err_file);
    e.err.assign(std::istreambuf_iterator<char>(in), {});
    return e;
}

inline Ended run_game(const std::vector<std::string>& args, const fs::path& err_file,
                      std::chrono::milliseconds limit = std::chrono::seconds(120)) {
    return finish(start_game(args, err_file), limit);
}

inline std::string describe(const Ended& e) {
    if (e.timed_out) return "hung (killed at its time limit)";
    if (!e.exited) return "killed by signal " + std::to_string(e.signal);
    return "exit " + std::to_string(e.code);
}

inline void write_file(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

inline std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace reliability
