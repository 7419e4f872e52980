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
Vec2 svg_size(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    std::smatch m;
    static const std::regex w(R"(<svg[^>]*\swidth\s*=\s*"([0-9.]+))"), h(R"(<svg[^>]*\sheight\s*=\s*"([0-9.]+))");
    static const std::regex vb(R"(viewBox\s*=\s*"\s*[-0-9.]+[\s,]+[-0-9.]+[\s,]+([0-9.]+)[\s,]+([0-9.]+))");
    float width = 0, height = 0;
    if (std::regex_search(head, m, w)) width = std::stof(m[1]);
    if (std::regex_search(head, m, h)) height = std::stof(m[1]);
    if ((width <= 0 || height <= 0) && std::regex_search(head, m, vb)) {
        width = std::stof(m[1]);
        height = std::stof(m[2]);
    }
    if (width <= 0 || height <= 0) return {1, 1};
    return {width / kPixelsPerUnit, height / kPixelsPerUnit};
}
}  // namespace

std::shared_ptr<const Sprite> load_sprite(const std::string& rel, Assets& assets) {
    std::filesystem::path file = assets.resolve(rel);
    if (!std::filesystem::is_regular_file(file)) throw AssetError(rel + ": sprite file not found");
    auto s = std::make_shared<Sprite>();
    s->path = rel;
    if (file.extension() == ".svg") s->size = svg_size(file);
    return s;
}

}  // namespace engine
