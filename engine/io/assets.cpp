/*
 * Turns relative asset paths into shared, cached objects. load_erased() answers from the cache by
 * type and path, else runs the type's loader or, for a registered record type without one, wires a
 * JSON file into a fresh record. File checks and JSON reads both go through resolve(), so the path
 * rules are kept in one place. Read and wiring errors leave as AssetError, and a failed load puts
 * no asset in the cache.
 */
#include "engine/io/assets.h"

#include "engine/core/type_info.h"
#include "engine/core/visual.h"
#include "engine/io/json_file.h"
#include "engine/io/wire.h"

namespace engine {

std::shared_ptr<const Sprite> load_sprite(const std::string& rel, Assets& assets);

Assets::Assets(std::filesystem::path root) : root_(std::move(root)) { add_loader<Sprite>(load_sprite); }

std::filesystem::path Assets::resolve(std::string_view rel) const {
    if (rel.empty()) throw AssetError("empty asset path");
    std::filesystem::path p(rel);
    if (p.is_absolute()) throw AssetError("asset path '" + std::string(rel) + "' must be relative to the assets folder");
    // Checked after normalising: "a/../b.svg" becomes "b.svg" and passes, "a/../../b.svg" becomes
    // "../b.svg" and is refused.
    for (auto& part : p.lexically_normal())
        if (part == "..") throw AssetError("asset path '" + std::string(rel) + "' leaves the assets folder");
    return root_ / p.lexically_normal();
}

bool Assets::exists(std::string_view rel) const {
    try {
        std::error_code ec;  // a name too long for the file system is simply not there
        return std::filesystem::is_regular_file(resolve(rel), ec);
    } catch (const AssetError&) {
        return false;
    }
}

const nlohmann::json& Assets::json(const std::string& rel) {
    auto it = json_cache_.find(rel);
    if (it != json_cache_.end()) return it->second;
    try {
        // The right side is evaluated first, so a read that throws leaves no empty entry behind.
        // Map entries stay in place, so the returned reference survives later loads.
        return json_cache_[rel] = read_json_file(resolve(rel), rel);
    } catch (const JsonFileError& e) {
        throw AssetError(e.what());
    }
}

std::shared_ptr<const void> Assets::load_erased(std::type_index type, const std::string& rel) {
    auto key = std::make_pair(type, rel);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;

    std::shared_ptr<const void> result;
    if (auto loader = loaders_.find(type); loader != loaders_.end()) {
        result = loader->second(rel, *this);
    } else if (const TypeInfo* info = Registry::global().find(type); info && info->create_record) {
        // A data asset: {"type": "<record name>", …fields}.
        const nlohmann::json& doc = json(rel);
        if (!doc.is_object()) throw AssetError(rel + ": a data asset must be a JSON object");
        auto t = doc.find("type");
        if (t == doc.end() || !t->is_string() || t->get<std::string>() != info->name)
            throw AssetError(rel + ": field 'type' must be \"" + info->name + "\"");
        std::shared_ptr<void> record = info->create_record();
        // Works on a copy: "type" is no field of the record, and the cached document must stay
        // whole.
        nlohmann::json fields = doc;
        fields.erase("type");
        WireContext ctx(rel, *this);
        ctx.set_location(info->name, nullptr, nullptr);
        try {
            wire_record(record.get(), *info, fields, ctx);
        } catch (const WireError& e) {
            throw AssetError(e.what());
        }
        result = record;
    } else {
        throw AssetError(rel + ": no loader for this kind of asset");
    }
    cache_[key] = result;
    return result;
}

}  // namespace engine
