// Assets: files under the assets folder, loaded once and shared. Paths in scenes and data
// are relative to the assets folder ("sprites/level17/bg.svg"); an absolute path or one that
// climbs out of the folder is refused. Each asset type has a loader; a registered record
// type (engine/io/describe.h) without one loads from a JSON data file.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>

#include <nlohmann/json.hpp>

namespace engine {

// An asset that cannot be loaded; the message names the file and what is wrong.
class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Assets {
public:
    explicit Assets(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }
    // The file behind a relative asset path; throws AssetError for unsafe or empty paths.
    std::filesystem::path resolve(std::string_view rel) const;
    bool exists(std::string_view rel) const;

    // A parsed JSON file, cached; throws AssetError naming the file and the parse position.
    const nlohmann::json& json(const std::string& rel);

    template <class T>
    using Loader = std::function<std::shared_ptr<const T>(const std::string& rel, Assets&)>;

    template <class T>
    void add_loader(Loader<T> loader) {
        loaders_[typeid(T)] = [loader](const std::string& rel, Assets& a) -> std::shared_ptr<const void> {
            return loader(rel, a);
        };
    }

    template <class T>
    std::shared_ptr<const T> load(const std::string& rel) {
        return std::static_pointer_cast<const T>(load_erased(typeid(T), rel));
    }

    std::shared_ptr<const void> load_erased(std::type_index type, const std::string& rel);

private:
    std::filesystem::path root_;
    std::map<std::type_index, std::function<std::shared_ptr<const void>(const std::string&, Assets&)>> loaders_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> cache_;
    std::map<std::string, nlohmann::json> json_cache_;
};

}  // namespace engine
