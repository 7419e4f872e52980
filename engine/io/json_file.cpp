/*
 * Reads JSON under a size and a depth limit. read_json_file() checks the path, collects the text
 * in chunks and hands it to parse_json_text(), which checks the size again for callers that bring
 * their own text, then parses. Each cause has its own message, with the shown name in front.
 */
#include "engine/io/json_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

nlohmann::json parse_json_text(const std::string& text, const std::string& shown) {
    if (text.size() > kMaxJsonBytes)
        throw JsonFileError(shown + ": larger than " + std::to_string(kMaxJsonBytes >> 20) + " MB, not a file of ours");
    bool too_deep = false;
    // The parser itself keeps its own stack; the callback stops it at the first level too deep.
    auto limit = [&](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        // Once set, the flag makes later callbacks return false too, so the rest of the text is
        // dropped instead of being built into the document.
        if (depth > kMaxJsonDepth) too_deep = true;
        return !too_deep;
    };
    try {
        nlohmann::json doc = nlohmann::json::parse(text, limit);
        if (too_deep) throw JsonFileError(shown + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        return doc;
    } catch (const nlohmann::json::parse_error& e) {
        // Text can be too deep and also broken further on; the depth is what gets reported then.
        if (too_deep) throw JsonFileError(shown + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        throw JsonFileError(shown + ": not valid JSON: " + e.what());
    }
}

nlohmann::json read_json_file(const fs::path& file, const std::string& shown) {
    std::error_code ec;
    fs::file_status st = fs::status(file, ec);
    if (!fs::exists(st)) throw JsonFileError(shown + ": file not found");
    if (fs::is_directory(st)) throw JsonFileError(shown + ": is a folder, not a file");
    // Refuses a big file before reading it. Other kinds of file have no size to ask for, so the
    // loop below counts as well.
    if (fs::is_regular_file(st) && fs::file_size(file, ec) > kMaxJsonBytes)
        throw JsonFileError(shown + ": larger than " + std::to_string(kMaxJsonBytes >> 20) + " MB, not a file of ours");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw JsonFileError(shown + ": cannot be read: " + std::strerror(errno));
    std::string text;
    char chunk[65536];
    // The last, short chunk makes read() fail, but gcount() still tells what arrived: 70000 bytes
    // come as 65536, then 4464, and then 0 ends the loop.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        text.append(chunk, static_cast<size_t>(in.gcount()));
        if (text.size() > kMaxJsonBytes)
            throw JsonFileError(shown + ": larger than " + std::to_string(kMaxJsonBytes >> 20) + " MB, not a file of ours");
    }
    if (in.bad()) throw JsonFileError(shown + ": cannot be read");
    return parse_json_text(text, shown);
}

}  // namespace engine
