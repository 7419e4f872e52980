// Reading a JSON file the game did not write itself (assets, the stand-in services' files) with
// limits: nesting deeper than kMaxJsonDepth would overflow the stack of anything that walks the
// document recursively (printing it, the loaders), and a file past kMaxJsonBytes is not one of
// ours. Every failure is one JsonFileError whose message starts with the file's name.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

inline constexpr int kMaxJsonDepth = 256;                 // nested lists and objects
inline constexpr std::uintmax_t kMaxJsonBytes = 16 << 20;  // the largest asset is tens of KB

struct JsonFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// `shown` is the name messages use for the file (e.g. its path relative to the assets folder).
// Throws JsonFileError: not found, a folder, unreadable, too large, too deep, not valid JSON.
nlohmann::json read_json_file(const std::filesystem::path& file, const std::string& shown);
// The same limits on text already in memory.
nlohmann::json parse_json_text(const std::string& text, const std::string& shown);

}  // namespace engine
