/*
 * Checks the Platform class and the functions around it: choosing a language, naming platforms,
 * opening links, drawing random numbers, making folders and starting the desktop's opener. Tables
 * of inputs cover the text rules, and callbacks put in place of the real opener record what would
 * have been opened. Where a call reports trouble on stderr, the test captures that output around
 * the call and checks it too. Tests that depend on environment variables set them through Env,
 * which has to exist before the code that reads them runs.
 */
#include "engine/platform/platform.h"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

#include <gtest/gtest.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets environment variables for one test and puts the old values back afterwards.
class Env {
public:
    // A null value removes the variable, while "" sets it to an empty text; the tables below need
    // to tell the two apart.
    explicit Env(std::map<std::string, const char*> values) {
        for (auto& [name, value] : values) {
            const char* old = std::getenv(name.c_str());
            // Copied into a string before the variable changes, because the pointer from getenv
            // may no longer be valid after setenv. nullopt records that the variable was not set
            // at all.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
            if (value)
                setenv(name.c_str(), value, 1);
            else
                unsetenv(name.c_str());
        }
    }
    ~Env() {
        // As a destructor this also runs when a failed ASSERT leaves the test early, so later
        // tests see the old values again.
        for (auto& [name, value] : saved_)
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(Platform, LanguageCodeOfLocaleNames) {
    // The code is the part before the first of _ . @ - or :, in lower case, and has two or three
    // letters; C and POSIX stand for English. The é takes two bytes in UTF-8, so a check of the
    // length alone would let it pass.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"pt_BR.UTF-8", "pt"}, {"en_US", "en"},       {"de", "de"},         {"JA_JP.eucJP", "ja"},
        {"sr_RS@latin", "sr"}, {"zh-Hant", "zh"},     {"pt_BR:en", "pt"},   {"fil_PH", "fil"},
        {"C", "en"},           {"POSIX", "en"},       {"C.UTF-8", "en"},    {"", std::nullopt},
        {"english", std::nullopt}, {"x", std::nullopt}, {"12_34", std::nullopt}, {"é_FR", std::nullopt},
    };
    for (const auto& [locale, code] : cases) EXPECT_EQ(language_code(locale), code) << "locale '" << locale << "'";
}

TEST(Platform, SystemLanguageFollowsOverrideThenLocaleVariables) {
    struct Case {
        const char* lc_all;
        const char* lc_messages;
        const char* lang;
        const char* language;
        std::string override_language;
        std::string expected;
    };
    // The override comes first, then LC_ALL, LC_MESSAGES, LANG and LANGUAGE. The first one that is
    // not empty decides even when it cannot be read: LANG "!!" gives en and does not move on to
    // the fr in LANGUAGE.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, nullptr, "", "en"},
        {nullptr, nullptr, "th_TH.UTF-8", nullptr, "", "th"},
        {"ja_JP.UTF-8", "ko_KR", "de_DE", "fr", "", "ja"},
        {"", "ko_KR.UTF-8", "de_DE", nullptr, "", "ko"},  // an empty variable does not count
        {nullptr, nullptr, "", "vi:en", "", "vi"},
        {nullptr, nullptr, "C", "fr", "", "en"},          // the first one set decides
        {nullptr, nullptr, "!!", "fr", "", "en"},
        {nullptr, nullptr, "de_DE", nullptr, "ru", "ru"},
        {nullptr, nullptr, "de_DE", nullptr, "pt-BR", "pt"},
        {nullptr, nullptr, "de_DE", nullptr, "??", "de"},  // a bad override is ignored
    };
    for (const auto& c : cases) {
        // All four variables are set or removed in each row, so the locale of the machine running
        // the test cannot show through.
        Env env({{"LC_ALL", c.lc_all}, {"LC_MESSAGES", c.lc_messages}, {"LANG", c.lang}, {"LANGUAGE", c.language}});
        Platform::Options options;
        options.language = c.override_language;
        ::testing::internal::CaptureStderr();
        // Constructed inside the capture, because a bad override is reported while the options are
        // taken in.
        Platform platform(options);
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(platform.system_language(), c.expected)
            << "LANG=" << (c.lang ? c.lang : "(unset)") << " override '" << c.override_language << "'";
        // Only the unreadable override prints something; an unreadable LANG such as "!!" passes
        // silently.
        EXPECT_EQ(err.empty(), c.override_language != "??") << err;
    }
}

TEST(Platform, NamesRoundTrip) {
    for (PlatformId id : {PlatformId::Desktop, PlatformId::Android, PlatformId::IOS})
        EXPECT_EQ(parse_platform(platform_name(id)), id);
    EXPECT_EQ(platform_name(PlatformId::IOS), "ios");
    // Parsing accepts a capital letter.
    EXPECT_EQ(parse_platform("Android"), PlatformId::Android);
    EXPECT_EQ(parse_platform("web"), std::nullopt);
    EXPECT_EQ(parse_platform(""), std::nullopt);

    Platform::Options options;
    options.id = PlatformId::Android;
    Platform platform(options);
    EXPECT_EQ(platform.id(), PlatformId::Android);
    EXPECT_FALSE(platform.quit_requested());
    // The call only records the wish to quit; the test runs on and reads the flag.
    platform.quit();
    EXPECT_TRUE(platform.quit_requested());
}

TEST(Platform, OnlyHttpsLinksReachTheOpener) {
    const std::pair<const char*, bool> cases[] = {
        {"https://example.org", true},
        {"HTTPS://Example.org/path?q=1#top", true},
        {"https://user@example.org:8443/x", true},
        {"https://[::1]/", true},
        {"http://example.org", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https:example.org", false},
        {"https://", false},
        {"https:///path", false},
        {"https://user@/path", false},
        {"https://:443/", false},
        {"https://example.org/a b", false},
        {" https://example.org", false},
        {"https://example.org/\n", false},
        {"https://example.org/\x1b[2J", false},
        {"", false},
    };
    for (const auto& [url, accepted] : cases) {
        // New for each row, so that the recorded links belong to this one only.
        Platform platform;
        std::vector<std::string> opened, told;
        platform.link_opener = [&](const std::string& u) {
            opened.push_back(u);
            return true;
        };
        platform.on_link = [&](const std::string& u, bool ok) {
            told.push_back(u);
            EXPECT_TRUE(ok);
        };
        ::testing::internal::CaptureStderr();
        bool result = platform.open_link(url);
        std::string err = ::testing::internal::GetCapturedStderr();

        EXPECT_EQ(result, accepted) << url;
        // The opener has to get the link unchanged: the row with capital HTTPS expects the
        // capitals to arrive.
        EXPECT_EQ(opened, accepted ? std::vector<std::string>{url} : std::vector<std::string>{}) << url;
        // A refused link must not reach on_link either, so both lists stay empty for it.
        EXPECT_EQ(told, opened) << url;
        if (accepted) {
            EXPECT_EQ(err, "") << url;
        } else {
            // rfind with start 0 can match only at the beginning, which makes it a test for a
            // prefix.
            EXPECT_EQ(err.rfind("PLATFORM: refused to open link '", 0), 0u) << err;
            // A link may itself contain a line break, as one row does, and must not split the
            // message into two lines.
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line even for '" << url << "': " << err;
        }
    }
}

TEST(Platform, LinkOpenerFailureAndAbsence) {
    Platform platform;
    std::vector<std::pair<std::string, bool>> told;
    platform.on_link = [&](const std::string& u, bool ok) { told.emplace_back(u, ok); };

    EXPECT_TRUE(platform.open_link("https://example.org/a"));  // no opener (headless): accepted, nothing opens
    platform.link_opener = [](const std::string&) { return false; };
    EXPECT_FALSE(platform.open_link("https://example.org/b"));
    // The return value and the flag for on_link are separate: without an opener the first link is
    // accepted and returns true, yet on_link hears false, since nothing was opened.
    EXPECT_EQ(told, (std::vector<std::pair<std::string, bool>>{{"https://example.org/a", false},
                                                               {"https://example.org/b", false}}));
}

Platform seeded(uint64_t seed) {
    Platform::Options options;
    options.seed = seed;
    // Set together with the seed, to ask for a repeatable sequence.
    options.seeded = true;
    return Platform(options);
}

TEST(Platform, RandomNumbersStayInRange) {
    Platform p = seeded(1);
    // The lower end belongs to the range and the upper one does not, so {0, 1} can give only 0.
    // The span from INT_MIN to INT_MAX does not fit in an int.
    const std::pair<int, int> ranges[] = {{0, 1}, {0, 2}, {-5, 5}, {7, 10}, {INT_MIN, INT_MAX}, {INT_MIN, INT_MIN + 3}};
    for (auto [lo, hi] : ranges) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int v = p.random_int(lo, hi);
            ASSERT_GE(v, lo);
            ASSERT_LT(v, hi);
            seen.insert(v);
        }
        // Widened to 64 bits before subtracting, as the widest range would overflow an int. Only
        // ranges of up to ten values are checked for completeness; with 2000 draws each of those
        // values should come up.
        if (static_cast<int64_t>(hi) - lo <= 10) {
            EXPECT_EQ(static_cast<int64_t>(seen.size()), static_cast<int64_t>(hi) - lo) << "every value turns up";
        }
    }
    // An empty or reversed range gives back its lower argument.
    EXPECT_EQ(p.random_int(4, 4), 4);
    EXPECT_EQ(p.random_int(4, -1), 4);

    // Both start outside 0.25 to 0.75 on the far side, so the first draw replaces them.
    float lowest = 1, highest = 0;
    for (int i = 0; i < 20000; ++i) {
        float v = p.random_float(0.25f, 0.75f);
        ASSERT_GE(v, 0.25f);
        // Unlike with random_int, the upper end itself is allowed.
        ASSERT_LE(v, 0.75f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_LT(lowest, 0.26f);
    EXPECT_GT(highest, 0.74f);
    EXPECT_EQ(p.random_float(2.0f, 2.0f), 2.0f);
    EXPECT_EQ(p.random_float(3.0f, 1.0f), 3.0f);
    // The width, 6e38, is more than a float can hold (about 3.4e38), so computing it in float
    // would give infinity. A NaN would fail the comparisons below as well.
    float wide = p.random_float(-3e38f, 3e38f);
    EXPECT_TRUE(wide >= -3e38f && wide <= 3e38f);
}

TEST(Platform, SameSeedSameNumbersOnEveryToolchain) {
    Platform a = seeded(42), b = seeded(42), c = seeded(43);
    std::vector<int> from_a, from_b, from_c;
    // The three draw in turn, so generators that shared their state would give a and b different
    // numbers.
    for (int i = 0; i < 8; ++i) {
        from_a.push_back(a.random_int(0, 100));
        from_b.push_back(b.random_int(0, 100));
        from_c.push_back(c.random_int(0, 100));
    }
    EXPECT_EQ(from_a, from_b);
    EXPECT_NE(from_a, from_c);
    // Pinned: a replay recorded on one machine must play the same on another.
    EXPECT_EQ(from_a, (std::vector<int>{6, 24, 50, 62, 81, 28, 36, 44}));
    // Seeding again after eight draws has to start the sequence from its beginning, with 6.
    a.seed(42);
    EXPECT_EQ(a.random_int(0, 100), from_b[0]);
    EXPECT_FLOAT_EQ(seeded(7).random_float(0, 1), 0.754385352f);
}

TEST(Platform, CreateDirectories) {
    const fs::path root = fs::temp_directory_path() / ("foresight-platform-" + std::to_string(getpid()));
    fs::remove_all(root);
    Platform platform;
    EXPECT_TRUE(platform.create_directories(root / "a" / "b" / "c"));
    EXPECT_TRUE(fs::is_directory(root / "a" / "b" / "c"));
    EXPECT_TRUE(platform.create_directories(root / "a"));  // already there

    std::ofstream(root / "file") << "x";
    // Three ways to fail: a plain file already has the name, a plain file stands where a parent
    // folder is needed, and the path is empty.
    for (const fs::path& bad : {root / "file", root / "file" / "sub", fs::path()}) {
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(platform.create_directories(bad)) << bad;
        EXPECT_EQ(::testing::internal::GetCapturedStderr().rfind("PLATFORM: ", 0), 0u) << bad;
    }
    fs::remove_all(root);
}

TEST(Platform, DefaultDataDir) {
    struct Case {
        const char* xdg;
        const char* home;
        fs::path expected;
    };
    // XDG_DATA_HOME counts only as an absolute path; otherwise the folder goes under .local/share
    // in HOME. With neither variable set the result is relative to the current folder.
    const Case cases[] = {
        {"/data", "/home/p", "/data/foresight"},
        {"", "/home/p", "/home/p/.local/share/foresight"},
        {"relative", "/home/p", "/home/p/.local/share/foresight"},  // XDG paths must be absolute
        {nullptr, nullptr, "./foresight-data"},
    };
    for (const auto& c : cases) {
        // Both variables are controlled in each row, so the real home of the user running the test
        // plays no part.
        Env env({{"XDG_DATA_HOME", c.xdg}, {"HOME", c.home}});
        EXPECT_EQ(Platform::default_data_dir(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The desktop opener gets the link as one argument, no shell, and its failure is a failure.
TEST(DesktopOpener, ReportsWhatTheOpenerDid) {
    // A file that would come into being only if a shell ran the command inside the last link
    // below.
    const std::string marker = "/tmp/foresight-opener-" + std::to_string(::getpid());
    struct Case {
        const char* program;
        std::string url;
        bool opened;
    };
    // The standard commands true and false ignore the link and exit with success and failure; the
    // third name is a program that cannot be started. In the last link a shell would expand ${IFS}
    // to a blank and run touch on the marker, although the link itself contains no blank.
    for (const Case& c : {Case{"true", "https://example.org/a?b=1", true}, Case{"false", "https://example.org/", false},
                          Case{"foresight-no-such-opener", "https://example.org/", false},
                          Case{"true", "https://example.org/$(touch${IFS}" + marker + ")", true}}) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(open_with_desktop(c.url, c.program), c.opened) << c.program;
        std::string log = ::testing::internal::GetCapturedStderr();
        // Ties the message to the result in both directions: it must appear after a failure and
        // must be absent after a success.
        EXPECT_EQ(log.rfind("PLATFORM: cannot open link", 0) == 0, !c.opened) << log;
    }
    EXPECT_FALSE(std::filesystem::exists(marker)) << "the link went through a shell";
}

}  // namespace
}  // namespace engine
