/*
 * Checks engine::replace_file on real files: a write swaps in the whole new content, and a failed
 * one explains itself through the error string and leaves what stood there. Both tests work inside
 * a Folder, which starts as an empty directory and is deleted when the test's scope ends. Its
 * names() lists what the folder holds, so a helper file left beside the target fails the test as
 * well.
 */
#include "engine/io/replace_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

struct Folder {
    // The process id keeps test processes that run at the same time in separate folders.
    Folder() : path(fs::path(FORESIGHT_BINARY_DIR) / "test-data" / ("replace-" + std::to_string(::getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
    // Every name in the folder: nothing may be left beside the file.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(path)) out.push_back(e.path().filename().string());
        // directory_iterator promises no order, so the names are sorted before they meet a fixed
        // list.
        std::sort(out.begin(), out.end());
        return out;
    }
    fs::path path;
};

std::string read(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ReplaceFile, WritesANewFileAndReplacesAnOldOneWhole) {
    Folder dir;
    const fs::path board = dir.path / "board.json";
    std::string error;
    ASSERT_TRUE(engine::replace_file(board, "{\"a\": 12345}\n", error)) << error;
    EXPECT_EQ(read(board), "{\"a\": 12345}\n");
    // Shorter than before: nothing of the old text may remain at its end.
    ASSERT_TRUE(engine::replace_file(board, "{}\n", error)) << error;
    EXPECT_EQ(read(board), "{}\n");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"board.json"});
}

TEST(ReplaceFile, AFailedWriteSaysWhyAndLeavesTheOldFileAsItWas) {
    Folder dir;
    const fs::path taken = dir.path / "taken";  // a folder stands where the file would go
    // With a folder inside it, taken also shows that it was not emptied to make room for the file.
    fs::create_directories(taken / "inside");
    std::string error;
    EXPECT_FALSE(engine::replace_file(taken, "{}", error));
    EXPECT_NE(error.find(taken.string()), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(taken / "inside"));
    EXPECT_EQ(dir.names(), std::vector<std::string>{"taken"});

    // Cleared so that the message check below cannot pass on the first failure's text.
    error.clear();
    const fs::path nowhere = dir.path / "no-such-folder" / "board.json";
    EXPECT_FALSE(engine::replace_file(nowhere, "{}", error));
    EXPECT_NE(error.find("cannot be written"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(nowhere.parent_path()));
}

}  // namespace
