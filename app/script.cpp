#include "app/script.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace app {

namespace {
bool to_double(const std::string& s, double& out) {
    try {
        size_t used;
        out = std::stod(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}
bool to_long(const std::string& s, long& out) {
    try {
        size_t used;
        out = std::stol(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}
}  // namespace

std::optional<std::vector<Command>> parse_script(const std::string& text, std::string& error) {
    std::vector<Command> out;
    std::istringstream in(text);
    std::string raw;
    int line_no = 0;
    while (std::getline(in, raw)) {
        ++line_no;
        std::string line = raw.substr(0, raw.find('#'));
        // Words split at spaces; double quotes keep spaces inside one ("value=\"a b\"").
        std::vector<std::string> w;
        std::string word;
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
            if (w.size() != 2 || !to_double(w[1], c.seconds) || c.seconds < 0) return fail("wait needs SECONDS");
            c.kind = Command::Kind::Wait;
        } else if (verb == "until") {
            if (w.size() < 2) return fail("until needs an EVENT");
            c.kind = Command::Kind::Until;
            c.name = w[1];
            c.seconds = 60;
            for (size_t i = 2; i < w.size(); ++i) {
                if (w[i] == "within") {
                    if (i + 2 != w.size() || !to_double(w[i + 1], c.seconds) || c.seconds < 0)
                        return fail("'within' must end the line with SECONDS");
                    break;
                }
                size_t eq = w[i].find('=');
                if (eq == std::string::npos || eq == 0) return fail("until's conditions look like field=value");
                c.fields.push_back({w[i].substr(0, eq), w[i].substr(eq + 1)});
            }
        } else if (verb == "tap") {
            if (w.size() != 2) return fail("tap needs one object NAME");
            c.kind = Command::Kind::Tap;
            c.name = w[1];
        } else if (verb == "key") {
            static const std::vector<std::string> keys = {"back", "space", "enter", "1", "2"};
            if (w.size() != 2 || std::find(keys.begin(), keys.end(), w[1]) == keys.end())
                return fail("key needs back, space, enter, 1 or 2");
            c.kind = Command::Kind::Key;
            c.name = w[1];
        } else if (verb == "set" || verb == "expect") {
            if (w.size() != 3 || !to_long(w[2], c.value)) return fail(verb + " needs KEY and an integer VALUE");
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

}  // namespace app
