// Reading animation files with messages that point at the bad value: each check takes the
// JSON path of the value ("states.Hop.clip", "tracks[0].keys[2][1]") and fails with an
// AnimationError "<file>: <path>: <what was expected>". Internal to engine/anim.
#pragma once

#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

namespace engine::anim_detail {

using nlohmann::json;

std::string member_path(const std::string& path, const std::string& key);
std::string index_path(const std::string& path, size_t index);
const char* json_kind(const json& v);

class JsonReader {
public:
    explicit JsonReader(std::string file_label) : file_(std::move(file_label)) {}

    const std::string& file() const { return file_; }
    [[noreturn]] void fail(const std::string& path, const std::string& what) const;

    // `v` must be an object whose keys are all among `allowed` (catches misspelt fields).
    void object(const json& v, const std::string& path, std::initializer_list<const char*> allowed) const;
    const json& list(const json& v, const std::string& path) const;
    // The member `key` of an object, or null when absent.
    const json* find(const json& obj, const char* key) const;
    const json& required(const json& obj, const char* key, const std::string& path, const char* expected) const;

    double number(const json& v, const std::string& path) const;
    int integer(const json& v, const std::string& path) const;
    bool flag(const json& v, const std::string& path) const;
    std::string text(const json& v, const std::string& path) const;

private:
    std::string file_;
};

}  // namespace engine::anim_detail
