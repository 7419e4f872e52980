// Asset mutants: one file of a copy of the assets (a scene, prefab, animation, data file, SVG
// or sound) is changed by a seeded fuzzer, then the scenes are checked and a level is played
// from the start screen. Every mutant must be refused with a message naming its file (exit 2
// headless, 1 from --check-scenes) or play (exit 0, or 3 with the engine's own error lines): no signal, no sanitizer report, no
// run past its time limit. FORESIGHT_MUTANTS sets the number (short form 100 over four
// shards, long form 10,000); FORESIGHT_SEED the seed.
#include <gtest/gtest.h>

#include <random>

#include <nlohmann/json.hpp>

#include "reliability/game_process.h"

namespace reliability {
namespace {

using nlohmann::json;

// Paths are relative to `root`, so they can be joined to the copy and matched against error text.
// The sort matters because directory iteration order is unspecified: without it the same seed
// could pick different files on another machine.
std::vector<fs::path> mutable_files(const fs::path& root) {
    std::vector<fs::path> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file()) continue;
        std::string ext = e.path().extension().string();
        if (ext == ".json" || ext == ".svg" || ext == ".wav") out.push_back(fs::relative(e.path(), root));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Lists a pointer to each node in pre-order, containers as well as leaves, starting with the root
// as the empty pointer. {"a":[1]} gives "", "/a" and "/a/0".
void collect(const json& j, const json::json_pointer& at, std::vector<json::json_pointer>& out) {
    out.push_back(at);
    if (j.is_object())
        for (auto& [k, v] : j.items()) collect(v, at / k, out);
    else if (j.is_array())
        for (size_t i = 0; i < j.size(); ++i) collect(j[i], at / i, out);
}

// The marker string from hostile_value as it looks once dumped, quotes included, so that replacing
// it removes the whole string token.
const std::string kDeep = "\"@deep@\"";

json hostile_value(std::mt19937& rng) {
    switch (rng() % 15) {
        case 0: return nullptr;
        case 1: return -1;
        case 2: return 0;
        case 3: return 1e300;
        case 4: return -1e300;
        // One above the largest signed 32-bit integer.
        case 5: return 2147483648LL;
        case 6: return 1.5;
        case 7: return "";
        case 8: return "../../../../etc/passwd";
        case 9: return "/etc/passwd";
        case 10: return json::array();
        case 11: return json::object();
        case 12: return true;
        case 13: return std::string(10000, 'x');
        default: return "@deep@";
    }
}

// Overwrites one to eight random positions and keeps the length. A position can be drawn twice, or
// get the byte it already had. Empty text returns early because a modulo by zero is undefined.
std::string flip_bytes(std::string s, std::mt19937& rng) {
    if (s.empty()) return s;
    for (unsigned n = 1 + rng() % 8; n > 0; --n) s[rng() % s.size()] = static_cast<char>(rng());
    return s;
}

// One mutation of `text`, a file of kind `ext`; `what` says which.
std::string mutate(const std::string& text, const std::string& ext, std::mt19937& rng, std::string& what) {
    // Kinds 0 and 1 apply to any file. The other eight depend on the extension; for JSON, 2 to 6
    // replace a node, 7 and 8 remove one, and 9 doubles an array's first entry or writes null.
    unsigned kind = rng() % 10;
    if (kind == 0 || text.empty()) {
        what = "truncated";
        // The kept length is at most size - 1, so at least the last byte is lost.
        return text.substr(0, text.empty() ? 0 : rng() % text.size());
    }
    if (kind == 1) {
        what = "bytes flipped";
        return flip_bytes(text, rng);
    }
    if (ext == ".svg") {
        static const char* sizes[] = {".", "1e99", "-5", "nan", "", "99999999999999999999999999999999999999999"};
        std::string out = text;
        size_t at = out.find("width=\"");
        if (at != std::string::npos) {
            // The 7 is the length of width=" and so skips to the value. With no closing quote
            // `end` is npos, and replace clips the count to the end of the text.
            size_t end = out.find('"', at + 7);
            what = "width made bad";
            return out.replace(at + 7, end - at - 7, sizes[rng() % 6]);
        }
        what = "bytes flipped";
        return flip_bytes(text, rng);
    }
    if (ext != ".json") {
        what = "header zeroed";
        std::string out = text;
        for (size_t i = 0; i < std::min<size_t>(44, out.size()); ++i) out[i] = 0;
        return out;
    }
    json doc = json::parse(text, nullptr, false);
    // Text that does not parse has no nodes to pick from, so it is changed as bytes.
    if (doc.is_discarded()) return flip_bytes(text, rng);
    std::vector<json::json_pointer> nodes;
    collect(doc, json::json_pointer(), nodes);
    json::json_pointer at = nodes[rng() % nodes.size()];
    if (kind <= 6) {
        json v = hostile_value(rng);
        what = at.to_string() + " := " + v.dump().substr(0, 40);
        doc[at] = v;
    } else if (kind <= 8 && !at.empty()) {
        // The root has no parent to be erased from, so it falls through to the branches below. An
        // array erases by position, hence the conversion of the pointer's last token.
        json& parent = doc[at.parent_pointer()];
        what = at.to_string() + " removed";
        if (parent.is_object()) parent.erase(at.back());
        else if (parent.is_array()) parent.erase(std::stoul(at.back()));
    } else if (doc[at].is_array() && !doc[at].empty()) {
        what = at.to_string() + " first entry doubled";
        // The copy goes to the end: [a, b] becomes [a, b, a].
        doc[at].push_back(doc[at][0]);
    } else {
        what = at.to_string() + " := null";
        doc[at] = nullptr;
    }
    std::string out = doc.dump();
    // The nesting is spliced in after the dump as balanced brackets, 100,000 deep, so the test
    // itself never builds or walks such a value.
    if (size_t p = out.find(kDeep); p != std::string::npos)
        out.replace(p, kDeep.size(), std::string(100000, '[') + std::string(100000, ']'));
    return out;
}

bool names_file(const std::string& err, const fs::path& rel) {
    return err.find(rel.generic_string()) != std::string::npos || err.find(rel.filename().string()) != std::string::npos;
}

class Mutants : public ::testing::TestWithParam<int> {};

TEST_P(Mutants, AreRefusedByNameOrPlay) {
    const int shard = GetParam(), shards = 4;
    // Integer division: the default 100 gives 25 a shard, while 10 gives 2 a shard and 8 in all.
    const int count = rounds("FORESIGHT_MUTANTS", 100, 10000) / shards;
    Scratch dir("mutants-" + std::to_string(shard));
    const fs::path assets = dir.path / "assets";
    fs::copy(assets_root(), assets, fs::copy_options::recursive);
    const std::vector<fs::path> files = mutable_files(assets);
    std::vector<std::string> levels;
    for (auto& f : files)
        if (f.parent_path() == "scenes" && f.stem().string().rfind("Level", 0) == 0) levels.push_back(f.stem().string());
    // The factor 31 keeps the shards of neighbouring seeds apart: seed 1 uses 31 to 34, seed 2
    // uses 62 to 65.
    std::mt19937 rng(seed() * 31 + static_cast<unsigned>(shard));

    int refused = 0, played = 0;
    for (int i = 0; i < count; ++i) {
        const fs::path rel = files[rng() % files.size()];
        const std::string original = read_file(assets / rel);
        std::string what;
        write_file(assets / rel, mutate(original, rel.extension().string(), rng, what));
        const std::string label = "mutant " + std::to_string(i) + " of shard " + std::to_string(shard) + " (seed " +
                                  std::to_string(seed()) + "): " + rel.generic_string() + ", " + what;

        Ended check = run_game({"--check-scenes", "--assets", assets.string()}, dir.path / "check.txt", std::chrono::seconds(60));
        // --check-scenes says a broken scene with exit 1 (README), the headless runner with exit 2.
        ASSERT_TRUE(check.exited && (check.code == 0 || check.code == 1)) << label << ": --check-scenes " << describe(check)
                                                                       << "\n" << check.err.substr(0, 2000);
        // A mutated level is played itself, so the change is exercised. For any other file, Start
        // and Demo included, a random level is drawn.
        std::string scene = rel.parent_path() == "scenes" && rel.stem() != "Start" && rel.stem() != "Demo"
                                ? rel.stem().string() : levels[rng() % levels.size()];
        Ended play = run_game({"--headless", "--assets", assets.string(), "--data-dir", (dir.path / "data").string(),
                               "--via", "Start", "--scene", scene, "--frames", "900", "--seed", std::to_string(i)},
                              dir.path / "play.txt", std::chrono::seconds(90));
        // Codes 0, 2 and 3 pass. The upper bound also catches 127, which start_game's child
        // returns when the game cannot be executed.
        ASSERT_TRUE(play.exited && play.code != 1 && play.code <= 3) << label << ": play of " << scene << " " << describe(play)
                                                                    << "\n" << play.err.substr(0, 2000);
        // The undefined behaviour sanitizer can report and let the program run on, so the exit
        // code alone would not show it.
        EXPECT_EQ(play.err.find("runtime error"), std::string::npos) << label << "\n" << play.err.substr(0, 2000);
        EXPECT_EQ(play.err.find("Sanitizer"), std::string::npos) << label << "\n" << play.err.substr(0, 2000);
        // When both runs refuse, only the scene check's stderr is searched for the name.
        if (check.code == 1 || play.code == 2) {
            const std::string& err = check.code == 1 ? check.err : play.err;
            EXPECT_TRUE(names_file(err, rel)) << label << ": refused without naming the file:\n" << err.substr(0, 2000);
            ++refused;
        } else {
            ++played;
        }
        // Restoring the file keeps each mutant to a single change, and dropping the data folder
        // stops saved keys from reaching the next one.
        write_file(assets / rel, original);
        fs::remove_all(dir.path / "data");
    }
    RecordProperty("refused", refused);
    RecordProperty("played", played);
    std::printf("mutants shard %d: %d tried, %d refused by name, %d played\n", shard, count, refused, played);
}

// The end of Range is exclusive, giving shards 0 to 3. It must agree with `shards` in the test,
// which divides the count.
INSTANTIATE_TEST_SUITE_P(Shards, Mutants, ::testing::Range(0, 4));

}  // namespace
}  // namespace reliability
