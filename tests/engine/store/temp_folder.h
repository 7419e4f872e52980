// A fresh folder for one test, removed afterwards.
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

namespace engine::test {

// Owns the folder and deletes it at the end, hence no copies. The path depends only on process and
// test name, so a second instance in one test would wipe the first.
class TempFolder {
public:
    TempFolder() {
        // Valid only while a test is running; outside one current_test_info() is null.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name)
            if (c == '/') c = '_';  // parameterised tests are named "Test/param"
        path_ = std::filesystem::temp_directory_path() /
                ("foresight-store-" + std::to_string(::getpid()) + "-" + name);
        // Clears what an earlier run with the same process id may have left.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        // With an error code a failed removal is ignored instead of throwing from a destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace engine::test
