// Platform: what the game asks of the machine it runs on — the system language, which platform
// it is playing as, opening a link, quitting, making folders, random numbers, and where the
// player's data lives. No SDL here: the windowed runtime plugs SDL in through `link_opener`, so
// the headless runner and tests behave the same without a display.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace engine {

// Hands an https link to the desktop's opener program (`xdg-open`), as one argument and
// without a shell, and waits up to two seconds for its verdict. True when it started and did
// not report failure (an opener still running then has taken the link); false, with one
// "PLATFORM:" line on stderr, when it could not start or failed. `program` is for tests.
bool open_with_desktop(const std::string& url, const char* program = "xdg-open");

// The platform the game behaves as (the desktop build can play as any of them).
enum class PlatformId { Desktop, Android, IOS };

// "desktop", "android" or "ios" (any case); nullopt for anything else.
std::optional<PlatformId> parse_platform(std::string_view name);
// "desktop", "android" or "ios".
std::string_view platform_name(PlatformId id);

// The lower-case language code of a locale name: "pt_BR.UTF-8" -> "pt", "sr_RS@latin" -> "sr",
// "zh-Hant" -> "zh", "C"/"POSIX" (with any codeset) -> "en"; the first entry of a colon list
// ("pt_BR:en"). ISO 639-1 where one exists; a three-letter code is returned as it is for
// languages without one. Nullopt when there is no two- or three-letter code to find.
std::optional<std::string> language_code(std::string_view locale);

class Platform {
public:
    struct Options {
        std::string language;  // "" = from the locale; else a code or locale name ("pt", "pt_BR")
        PlatformId id = PlatformId::Desktop;
        uint64_t seed = 0;
        bool seeded = false;  // false: random numbers are seeded from std::random_device
    };
    // An override that is no language code is reported on stderr and ignored. (Two
    // constructors: a nested struct's defaults cannot serve as a default argument in-class.)
    Platform();
    explicit Platform(Options options);

    // The player's language code: the override if set, else the first non-empty of LC_ALL,
    // LC_MESSAGES, LANG, LANGUAGE; "en" when none is set or the one set names no language.
    std::string system_language() const;
    PlatformId id() const { return id_; }

    // Opens only https:// links (scheme in any case, with a host, no spaces or control
    // characters). Anything else is refused with "PLATFORM: refused to open link '<url>':
    // <reason>" on stderr and never reaches the opener. An accepted link goes to `link_opener`
    // (unset: nothing opens) and then to `on_link`. True when the link was accepted and the
    // opener, if set, did not report failure.
    bool open_link(std::string_view url);
    // Why open_link would refuse `url`, or nullopt when it would accept it.
    static std::optional<std::string> link_refusal(std::string_view url);
    std::function<bool(const std::string& url)> link_opener;  // set by the windowed runtime
    std::function<void(const std::string& url, bool opened)> on_link;  // for the trace

    // Asks the game to end at the end of the frame; the runtime polls quit_requested().
    void quit() { quit_requested_ = true; }
    bool quit_requested() const { return quit_requested_; }

    // Creates the folder and any missing parents; an existing folder is fine. False, with a
    // "PLATFORM:" line on stderr, when it cannot be made (or a file is in the way).
    bool create_directories(const std::filesystem::path& folder);

    // Random numbers from std::mt19937_64 with our own range mapping, so that one seed gives
    // the same numbers with every compiler and standard library.
    int random_int(int min, int max_exclusive);  // in [min, max_exclusive); min when empty
    float random_float(float min, float max);     // in [min, max]; min when max <= min
    void seed(uint64_t seed) { rng_.seed(seed); }

    // $XDG_DATA_HOME/foresight (when set and absolute), else $HOME/.local/share/foresight,
    // else ./foresight-data.
    static std::filesystem::path default_data_dir();

private:
    std::string language_;  // the accepted override's code, or ""
    PlatformId id_;
    std::mt19937_64 rng_;
    bool quit_requested_ = false;
};

}  // namespace engine
