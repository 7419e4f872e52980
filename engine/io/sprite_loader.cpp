#include <cmath>
#include <cstdlib>
#include <fstream>
#include <regex>

#include "engine/core/visual.h"
#include "engine/io/assets.h"

namespace engine {

namespace {
// Sprites are drawn at 100 pixels of their file per world unit unless a scene gives a size.
constexpr float kPixelsPerUnit = 100.0f;

// Reads the drawing size from an SVG's width/height (or viewBox) without parsing the file
// fully: headless runs need sizes, never pixels.
Vec2 svg_size(const std::filesystem::path& file, const std::string& rel) {
    std::ifstream in(file);
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    std::smatch m;
    static const std::regex w(R"(<svg[^>]*\swidth\s*=\s*"([0-9.]+))"), h(R"(<svg[^>]*\sheight\s*=\s*"([0-9.]+))");
    static const std::regex vb(R"(viewBox\s*=\s*"\s*[-0-9.]+[\s,]+[-0-9.]+[\s,]+([0-9.]+)[\s,]+([0-9.]+))");
    // "1.2.3", "." or a hundred digits match the patterns but are no size.
    auto number = [&](const std::ssub_match& text, const char* attribute) {
        const std::string s = text.str();
        // strtof, not from_chars: libc++ 13 (the browser build's) reads no floats with it.
        char* end = nullptr;
        float v = std::strtof(s.c_str(), &end);
        if (end != s.c_str() + s.size() || end == s.c_str() || !std::isfinite(v))
            throw AssetError(rel + ": the <svg> attribute '" + attribute + "' is \"" + s + "\", not a size");
        return v;
    };
    float width = 0, height = 0;
    if (std::regex_search(head, m, w)) width = number(m[1], "width");
    if (std::regex_search(head, m, h)) height = number(m[1], "height");
    if ((width <= 0 || height <= 0) && std::regex_search(head, m, vb)) {
        width = number(m[1], "viewBox");
        height = number(m[2], "viewBox");
    }
    if (width <= 0 || height <= 0) return {1, 1};
    return {width / kPixelsPerUnit, height / kPixelsPerUnit};
}
}  // namespace

std::shared_ptr<const Sprite> load_sprite(const std::string& rel, Assets& assets) {
    std::filesystem::path file = assets.resolve(rel);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) throw AssetError(rel + ": sprite file not found");
    auto s = std::make_shared<Sprite>();
    s->path = rel;
    if (file.extension() == ".svg") s->size = svg_size(file, rel);
    return s;
}

}  // namespace engine
