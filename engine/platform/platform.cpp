/*
 * Turns outside text (locale names, platform names, links) into checked answers, and wraps the
 * machine's environment variables, processes, folders and random generator. A link passes through
 * refusal first, and only an accepted one is copied and handed to link_opener and then on_link;
 * open_with_desktop can fill the opener's role by starting a program and watching it briefly. The
 * language comes from the constructor's override or else is read from the environment on each
 * call. A refused link, a program that will not start and a folder that cannot be made each print
 * a line on stderr and return false.
 */
#include "engine/platform/platform.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <system_error>

#include <fmt/format.h>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Covers ASCII only and ignores the C locale, so comparisons give the same result on every
// machine.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool iequals(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads `b` for as long as `a` lasts and would
    // run past a shorter one.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lower(x) == lower(y);
           });
}

// A variable set to "" counts as unset. The pointer belongs to the environment, so use it before
// anything changes that.
const char* env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

// Log lines stay one line whatever the refused text holds.
std::string printable(std::string_view s) {
    std::string out;
    for (char c : s) {
        // Where plain char is signed, UTF-8 bytes would be negative and pass the < 0x20 test; as
        // unsigned they are copied through unchanged.
        auto u = static_cast<unsigned char>(c);
        if (c == '\n')
            out += "\\n";
        else if (u < 0x20 || u == 0x7f)
            out += fmt::format("\\x{:02x}", u);
        else
            out += c;
    }
    return out;
}

// Why a link may not be opened, or nullopt when it may.
std::optional<std::string> refusal(std::string_view url) {
    if (url.empty()) return "it is empty";
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (c == ' ') return "it contains a space";
        if (u < 0x20 || u == 0x7f) return "it contains a control character";
    }
    constexpr std::string_view scheme = "https://";
    if (url.size() < scheme.size() || !iequals(url.substr(0, scheme.size()), scheme))
        return "only https:// links are opened";
    // authority = [user@]host[:port], up to the path, query or fragment
    std::string_view host = url.substr(scheme.size());
    // Cuts the authority down to the host: "a@b:80/x" becomes "a@b:80", then "b:80", then "b". The
    // path must go first, or an '@' or ':' inside it would be taken for part of the authority.
    host = host.substr(0, host.find_first_of("/?#"));
    if (size_t at = host.rfind('@'); at != std::string_view::npos) host.remove_prefix(at + 1);
    if (host.empty() || host.front() != '[') host = host.substr(0, host.find(':'));  // [v6] keeps its colons
    if (host.empty() || host == "[]") return "it has no host";
    return std::nullopt;
}

uint64_t device_seed() {
    try {
        std::random_device device;
        // Each draw gives 32 bits, so two are joined to fill the 64-bit seed.
        return (static_cast<uint64_t>(device()) << 32) ^ device();
    } catch (const std::exception&) {
        // No entropy source: fall back on the clock, which is still different every run.
        return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
}

}  // namespace

std::optional<PlatformId> parse_platform(std::string_view name) {
    // Compares with platform_name's own spellings, so the names are kept in one place.
    for (PlatformId id : {PlatformId::Desktop, PlatformId::Android, PlatformId::IOS})
        if (iequals(name, platform_name(id))) return id;
    return std::nullopt;
}

std::string_view platform_name(PlatformId id) {
    switch (id) {
    case PlatformId::Desktop: return "desktop";
    case PlatformId::Android: return "android";
    case PlatformId::IOS: return "ios";
    }
    // Reached only by a value outside the enum, for instance one cast from an integer.
    return "desktop";
}

std::optional<std::string> language_code(std::string_view locale) {
    // Strips from the outside in: "pt_BR.UTF-8:en" becomes "pt_BR.UTF-8", then "pt_BR", then "pt".
    locale = locale.substr(0, locale.find(':'));
    locale = locale.substr(0, locale.find_first_of(".@"));
    // Must come after the codeset is cut, so that "C.UTF-8" matches, and before the length test,
    // which would reject both names.
    if (locale == "C" || locale == "POSIX") return "en";
    std::string_view lang = locale.substr(0, locale.find_first_of("_-"));
    if (lang.size() < 2 || lang.size() > 3 || !std::all_of(lang.begin(), lang.end(), is_letter)) return std::nullopt;
    std::string code(lang);
    for (char& c : code) c = lower(c);
    return code;
}

Platform::Platform() : Platform(Options{}) {}

Platform::Platform(Options options) : id_(options.id) {
    if (!options.language.empty()) {
        if (auto code = language_code(options.language))
            language_ = *code;
        else
            std::fprintf(stderr, "PLATFORM: ignoring language '%s': expected a language code such as 'en' or 'pt_BR'\n",
                         printable(options.language).c_str());
    }
    rng_.seed(options.seeded ? options.seed : device_seed());
}

std::string Platform::system_language() const {
    if (!language_.empty()) return language_;
    // The first variable with a value decides, even when it names no language; later ones are then
    // not consulted.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"})
        if (const char* value = env(name)) return language_code(value).value_or("en");
    return "en";
}

bool Platform::open_link(std::string_view url) {
    if (auto why = refusal(url)) {
        std::fprintf(stderr, "PLATFORM: refused to open link '%s': %s\n", printable(url).c_str(), why->c_str());
        return false;
    }
    std::string link(url);
    // With no opener set, `opened` is false and on_link is told so, yet the call still returns
    // true because the link was accepted.
    bool opened = link_opener && link_opener(link);
    if (on_link) on_link(link, opened);
    return opened || !link_opener;
}

std::optional<std::string> Platform::link_refusal(std::string_view url) { return refusal(url); }

bool open_with_desktop(const std::string& url, const char* program) {
#ifdef __EMSCRIPTEN__
    // A browser starts no programs: the web build opens links through its page instead.
    std::fprintf(stderr, "PLATFORM: cannot open link '%s': a browser cannot start %s\n", printable(url).c_str(), program);
    return false;
#else
    // argv takes pointers to writable characters, so both strings are copied into locals that
    // outlive the spawn call.
    std::string prog = program;
    std::string link = url;
    char* argv[] = {prog.data(), link.data(), nullptr};
    pid_t pid = -1;
    // posix_spawnp returns the error number itself instead of setting errno, hence strerror(err).
    if (int err = posix_spawnp(&pid, program, nullptr, nullptr, argv, environ); err != 0) {
        std::fprintf(stderr, "PLATFORM: cannot open link '%s': cannot start %s: %s\n", printable(url).c_str(), program,
                     std::strerror(err));
        return false;
    }
    int status = 0;
    // 200 polls of 10 ms make up the two seconds. WNOHANG makes waitpid return 0 at once while the
    // program is still running.
    for (int waited_ms = 0; waited_ms < 2000; waited_ms += 10) {
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) {
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
            // A program ended by a signal has no exit code and is reported as -1.
            std::fprintf(stderr, "PLATFORM: cannot open link '%s': %s failed (status %d)\n", printable(url).c_str(),
                         program, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
            return false;
        }
        if (r < 0) return true;  // reaped elsewhere (SIGCHLD ignored): it started
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Still running: it has the link. Reap it when it ends, so no zombie stays behind.
    std::thread([pid] {
        int st = 0;
        waitpid(pid, &st, 0);
    }).detach();
    return true;
#endif
}

bool Platform::create_directories(const fs::path& folder) {
    std::error_code ec;
    if (folder.empty()) {
        std::fprintf(stderr, "PLATFORM: cannot create a folder with an empty name\n");
        return false;
    }
    fs::create_directories(folder, ec);
    // The return value of create_directories is false for a folder that already exists, so success
    // is judged by asking whether a folder is there now.
    if (!ec && fs::is_directory(folder, ec)) return true;
    std::fprintf(stderr, "PLATFORM: cannot create folder '%s': %s\n", folder.c_str(),
                 ec ? ec.message().c_str() : "a file of that name is in the way");
    return false;
}

int Platform::random_int(int min, int max_exclusive) {
    if (max_exclusive <= min) return min;
    // Widened before subtracting, since the span can exceed an int: from the lowest int to the
    // highest it is 4294967295.
    const uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(max_exclusive) - min);
    // Drop the few lowest draws that would make some results likelier (2^64 mod range of them).
    const uint64_t threshold = (0 - range) % range;
    uint64_t x;
    do x = rng_();
    while (x < threshold);
    return static_cast<int>(min + static_cast<int64_t>(x % range));
}

float Platform::random_float(float min, float max) {
    // Written this way round so that a NaN bound also returns min.
    if (!(max > min)) return min;
    // 24 bits, a float's precision, over [0, 1] with both ends reachable.
    const double t = static_cast<double>(rng_() >> 40) / static_cast<double>((1u << 24) - 1);
    // Worked in double so that max - min cannot overflow for large floats of opposite sign; the
    // clamp then removes any rounding past either end.
    const double v = static_cast<double>(min) + (static_cast<double>(max) - min) * t;
    return static_cast<float>(std::clamp(v, static_cast<double>(min), static_cast<double>(max)));
}

fs::path Platform::default_data_dir() {
    if (const char* xdg = env("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "foresight";
    if (const char* home = env("HOME")) return fs::path(home) / ".local" / "share" / "foresight";
    return fs::path(".") / "foresight-data";
}

}  // namespace engine
