/*
 * Forks and execs a program with its output sent to a log, then tracks it until it has been
 * reaped. running() polls without blocking and stores the decoded status once the child is gone;
 * terminate() and the destructor both ask it first, so a pid already reaped is neither signalled
 * nor waited for again.
 */
#include "child.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace e2e {

namespace {
// An exit code of 3 stays 3, while death by SIGKILL (signal 9) becomes 137.
int decode(int raw) { return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw); }
}  // namespace

Child::Child(const std::filesystem::path& program, const std::vector<std::string>& args, const std::filesystem::path& cwd,
             const std::filesystem::path& log)
    : log_(log) {
    std::vector<std::string> all = {program.string()};
    all.insert(all.end(), args.begin(), args.end());
    // These pointers borrow the strings in `all`, which must stay unchanged until exec. Both
    // vectors are built before the fork because allocating in the child would not be
    // async-signal-safe.
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        // Only async-signal-safe calls between fork and exec.
        int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            ::close(fd);
        }
        // The parent sees a failure from here on only as an exit status: 126 for the folder, 127
        // for the program.
        if (::chdir(cwd.c_str()) != 0) ::_exit(126);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
}

Child::~Child() {
    if (running()) {
        ::kill(pid_, SIGKILL);
        int raw = 0;
        ::waitpid(pid_, &raw, 0);
    }
}

bool Child::running() {
    if (status_ || pid_ <= 0) return false;
    int raw = 0;
    pid_t r = ::waitpid(pid_, &raw, WNOHANG);
    if (r == pid_) status_ = decode(raw);
    return !status_;
}

std::optional<int> Child::terminate(double seconds) {
    if (!running()) return status_;
    ::kill(pid_, SIGTERM);
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (running() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!running()) return status_;
    ::kill(pid_, SIGKILL);
    int raw = 0;
    ::waitpid(pid_, &raw, 0);
    status_ = decode(raw);
    // nullopt tells the caller that SIGTERM was not enough, though the status is stored and a
    // later call returns it.
    return std::nullopt;
}

std::string Child::log_tail(size_t max_bytes) const {
    std::ifstream in(log_, std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    std::string s = buf.str();
    return s.size() > max_bytes ? "…" + s.substr(s.size() - max_bytes) : s;
}

}  // namespace e2e
