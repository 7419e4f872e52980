/*
 * Turns script text into a list of checked commands, and reads that text from disk. parse_script
 * takes one line at a time: it cuts the comment, splits the rest into words, then lets the first
 * word decide how many others are needed and which fields of Command they fill. One bad line
 * discards the whole script, so the runner can rely on the ranges and key names checked here.
 */
#include "app/script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace app {

namespace {
// Longer waits than a day are typing mistakes, and their frame counts would not fit a long.
constexpr double kMaxSeconds = 86400;

// Seconds from 0 to a day; "nan", "inf" and "1e300" are refused.
bool to_seconds(const std::string& s, double& out) {
    try {
        size_t used;
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out) && out >= 0 && out <= kMaxSeconds;
    } catch (...) {
        return false;
    }
}
// Fractions are allowed, and both ends of the range count as valid.
bool to_pixel(const std::string& s, double& out) {
    try {
        size_t used;
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out) && out >= 0 && out <= 16384;
    } catch (...) {
        return false;
    }
}
// A saved key's value: a 32-bit integer, nothing wider (it would be stored cut short).
bool to_key_value(const std::string& s, long& out) {
    int32_t v = 0;
    // from_chars does not accept a leading plus, so one is skipped: "+5" gives 5, and a lone "+"
    // leaves nothing to read and is refused.
    const char* first = s.data() + (!s.empty() && s[0] == '+');
    auto [end, ec] = std::from_chars(first, s.data() + s.size(), v);
    out = v;
    return first != s.data() + s.size() && ec == std::errc() && end == s.data() + s.size();
}
}  // namespace

std::optional<std::vector<Command>> parse_script(const std::string& text, std::string& error) {
    std::vector<Command> out;
    std::istringstream in(text);
    std::string raw;
    int line_no = 0;
    while (std::getline(in, raw)) {
        ++line_no;
        // The cut comes before the quotes are looked at, so a '#' inside quotes starts a comment
        // too.
        std::string line = raw.substr(0, raw.find('#'));
        // Words split at spaces; double quotes keep spaces inside one ("value=\"a b\"").
        std::vector<std::string> w;
        std::string word;
        // `have` is kept apart from the word's text so that "" in quotes still counts as a word,
        // an empty one.
        bool quoted = false, have = false;
        for (char ch : line) {
            if (ch == '"') {
                quoted = !quoted;
                have = true;
            } else if (!quoted && std::isspace(static_cast<unsigned char>(ch))) {
                if (have) w.push_back(word);
                word.clear();
                have = false;
            } else {
                word += ch;
                have = true;
            }
        }
        if (have) w.push_back(word);
        // Blank and comment-only lines give no command but were counted, so errors name the line
        // as an editor shows it.
        if (w.empty()) continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(line_no) + ": " + why + " ('" + raw + "')";
            return std::nullopt;
        };
        Command c;
        c.line = line_no;
        c.text = raw;
        const std::string& verb = w[0];
        if (verb == "wait") {
            if (w.size() != 2 || !to_seconds(w[1], c.seconds)) return fail("wait needs SECONDS (0 to 86400)");
            c.kind = Command::Kind::Wait;
        } else if (verb == "until") {
            if (w.size() < 2) return fail("until needs an EVENT");
            c.kind = Command::Kind::Until;
            c.name = w[1];
            // Stands unless a `within` replaces it below.
            c.seconds = 60;
            for (size_t i = 2; i < w.size(); ++i) {
                if (w[i] == "within") {
                    // Exactly one word must follow: in "until scene within 5", `i` is 2 and there
                    // are 4 words. Testing this first also keeps w[i + 1] inside the list.
                    if (i + 2 != w.size() || !to_seconds(w[i + 1], c.seconds))
                        return fail("'within' must end the line with SECONDS (0 to 86400)");
                    break;
                }
                // Splits at the first '=', so "a=b=c" is field a with value "b=c". An empty value
                // is allowed, an empty field name is not.
                size_t eq = w[i].find('=');
                if (eq == std::string::npos || eq == 0) return fail("until's conditions look like field=value");
                c.fields.push_back({w[i].substr(0, eq), w[i].substr(eq + 1)});
            }
        } else if (verb == "tap") {
            if (w.size() != 2) return fail("tap needs one object NAME");
            c.kind = Command::Kind::Tap;
            c.name = w[1];
        } else if (verb == "tap_at") {
            // Anywhere on the 16384-pixel square the largest window fits in; it may hit nothing.
            if (w.size() != 3 || !to_pixel(w[1], c.x) || !to_pixel(w[2], c.y)) return fail("tap_at needs X and Y in pixels");
            c.kind = Command::Kind::TapAt;
        } else if (verb == "key") {
            // Must agree with key_of in app/headless.cpp, which treats a name it does not know as
            // "2".
            static const std::vector<std::string> keys = {"back", "space", "enter", "1", "2"};
            if (w.size() != 2 || std::find(keys.begin(), keys.end(), w[1]) == keys.end())
                return fail("key needs back, space, enter, 1 or 2");
            c.kind = Command::Kind::Key;
            c.name = w[1];
        } else if (verb == "set" || verb == "expect") {
            if (w.size() != 3 || !to_key_value(w[2], c.value))
                return fail(verb + " needs KEY and a 32-bit integer VALUE");
            c.kind = verb == "set" ? Command::Kind::Set : Command::Kind::Expect;
            c.name = w[1];
        } else if (verb == "quit") {
            if (w.size() != 1) return fail("quit takes nothing");
            c.kind = Command::Kind::Quit;
        } else {
            return fail("unknown command '" + verb + "'");
        }
        out.push_back(std::move(c));
    }
    return out;
}

std::optional<std::string> read_script_file(const std::string& path, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "cannot read script " + path + " (" + (std::filesystem::exists(path, ec) ? "not a file" : "not found") + ")";
        return std::nullopt;
    }
    // Binary mode leaves Windows line ends in the text; parse_script drops the stray carriage
    // return as white space when it splits the words.
    std::ifstream in(path, std::ios::binary);
    std::stringstream buf;
    if (in) buf << in.rdbuf();
    // Tests the file, not `buf`: copying an empty file sets the fail bit on `buf` alone, so an
    // empty script is returned as empty text and not as an error.
    if (!in || in.bad()) {
        error = "cannot read script " + path;
        return std::nullopt;
    }
    return buf.str();
}

}  // namespace app
