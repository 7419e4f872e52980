// The engine's layers are a straight line: every include and every linked engine library
// under engine/ names only its own module or one below it in engine/modules.txt, and nothing
// under engine/ reaches game/ or app/.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kEngine = fs::path(FORESIGHT_SOURCE_DIR) / "engine";

std::vector<std::string> module_order() {
    std::vector<std::string> modules;
    std::ifstream in(kEngine / "modules.txt");
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') modules.push_back(line);
    return modules;
}

// Every problem in the engine tree's includes, one line each.
std::vector<std::string> layering_faults(const fs::path& engine, const std::vector<std::string>& order) {
    // A module's rank is its position in order, so a lower number is a lower layer. A name that is
    // not listed gets order.size(), the value of unknown: with {core, time}, core is 0, time is 1
    // and gui is 2.
    auto rank = [&](const std::string& m) { return std::find(order.begin(), order.end(), m) - order.begin(); };
    const auto unknown = static_cast<std::ptrdiff_t>(order.size());
    // Group 1 is the first folder of a quoted include and group 2 the part after it:
    // "engine/time/clock.h" gives engine and time. Includes in angle brackets, or without a slash,
    // do not match.
    const std::regex include(R"(^\s*#\s*include\s*"([^"/]+)/([^"/]+)/?[^"]*")");
    std::vector<std::string> faults;
    for (auto& entry : fs::recursive_directory_iterator(engine)) {
        auto ext = entry.path().extension();
        bool cmake = entry.path().filename() == "CMakeLists.txt";
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && !cmake)) continue;
        fs::path rel = fs::relative(entry.path(), engine);
        if (rel.begin() == rel.end() || std::next(rel.begin()) == rel.end()) continue;  // engine/ itself
        // The first folder below engine/ names the module, so deeper subfolders still count as
        // part of it.
        std::string module = rel.begin()->string();
        std::ifstream in(entry.path());
        if (cmake) {
            // The libraries a module links: engine_<module> names (not source files such as engine_systems.cpp).
            const std::regex lib(R"(\bengine_([a-z]+)\b(?![.]))");
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            for (auto it = std::sregex_iterator(text.begin(), text.end(), lib); it != std::sregex_iterator(); ++it) {
                std::string target = (*it)[1];
                // Equal ranks pass, because a module's own engine_ name may stand in its
                // CMakeLists.txt too.
                if (rank(target) == unknown || rank(target) > rank(module))
                    faults.push_back("engine/" + rel.generic_string() + " (" + module + ") links engine_" + target);
            }
            continue;
        }
        int n = 0;
        for (std::string line; std::getline(in, line);) {
            ++n;
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            std::string where = "engine/" + rel.generic_string() + ":" + std::to_string(n) + " ";
            if (m[1] == "game" || m[1] == "app") {
                faults.push_back(where + "includes " + m[1].str() + "/");
            } else if (m[1] == "engine") {
                std::string target = m[2];
                // This test has to come before the comparison: an unlisted name has the highest
                // rank, so an unlisted target would be called merely higher, and an unlisted
                // module could include anything listed.
                if (rank(module) == unknown || rank(target) == unknown)
                    faults.push_back(where + "names a module missing from engine/modules.txt");
                else if (rank(target) > rank(module))
                    faults.push_back(where + "(" + module + ") includes the higher module " + target);
            }
        }
    }
    // The directory walk has no fixed order; sorting lets a test compare the faults with a written
    // list.
    std::sort(faults.begin(), faults.end());
    return faults;
}

TEST(Layers, EngineIncludesOnlyItsOwnAndLowerModules) {
    auto order = module_order();
    // A missing or empty modules.txt gives an empty list, and the test stops here instead of
    // reporting each engine include as unknown.
    ASSERT_GE(order.size(), 2u) << "engine/modules.txt lists the modules, lowest first";
    std::vector<std::string> faults = layering_faults(kEngine, order);
    // The lambda is called on the spot to join the faults into one text; gtest evaluates the
    // streamed part only when the check fails.
    EXPECT_TRUE(faults.empty()) << [&] {
        std::string all;
        for (auto& f : faults) all += f + "\n";
        return all;
    }();
}

TEST(Layers, EveryModuleFolderIsListedOnce) {
    std::vector<std::string> order = module_order(), folders;
    for (auto& entry : fs::directory_iterator(kEngine))
        if (entry.is_directory()) folders.push_back(entry.path().filename().string());
    // The file is in layer order and the folders in no set order, so both are sorted first.
    // Repeats survive sorting, so a module listed twice fails just like a folder that is not
    // listed.
    std::sort(order.begin(), order.end());
    std::sort(folders.begin(), folders.end());
    EXPECT_EQ(order, folders) << "engine/modules.txt names each folder under engine/ once";
}

TEST(Layers, TheCheckCatchesAnUpwardIncludeAndTheGame) {
    fs::path root = fs::temp_directory_path() / ("layers_test_" + std::to_string(::getpid()));
    fs::create_directories(root / "core");
    fs::create_directories(root / "time");
    std::ofstream(root / "core" / "a.h") << "#include \"engine/time/clock.h\"\n#include \"engine/core/b.h\"\n";
    // Only the second line is a fault, hence b.cpp:2 below: <vector> is no quoted include, and
    // time may use core, which is lower.
    std::ofstream(root / "time" / "b.cpp") << "#include <vector>\n#include \"game/levels/x.h\"\n#include \"engine/core/a.h\"\n";
    // The leading blanks show that an indented include is found as well.
    std::ofstream(root / "time" / "c.cpp") << "  #include \"engine/gui/w.h\"\n";
    // Only engine_time counts here. In foresight_engine_module an underscore stands before
    // "engine", so the pattern's word boundary does not match there.
    std::ofstream(root / "core" / "CMakeLists.txt") << "foresight_engine_module(core DEPS engine_time fmt::fmt)\n";
    auto faults = layering_faults(root, {"core", "time"});
    // Removed before the comparison, so the folder goes even when the faults are not the expected
    // ones.
    fs::remove_all(root);
    // Sorting goes by character code, which puts the capital C of CMakeLists.txt before a.h.
    EXPECT_EQ(faults, (std::vector<std::string>{
                          "engine/core/CMakeLists.txt (core) links engine_time",
                          "engine/core/a.h:1 (core) includes the higher module time",
                          "engine/time/b.cpp:2 includes game/",
                          "engine/time/c.cpp:1 names a module missing from engine/modules.txt",
                      }));
}

}  // namespace
