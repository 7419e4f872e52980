// Text drawn on a coloured ribbon, button or note of the interface is readable: between the
// text's colour and the face of the picture it sits on (the SVG's first filled rectangle)
// the contrast ratio is at least 4.5:1.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "engine/runtime/runtime.h"
#include "engine/ui/ui.h"
#include "game/register.h"
#include "game/services/sdk/host.h"
#include "support/level_runs.h"

namespace {

using namespace level_runs;

double channel(int v) {
    double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double luminance(const std::string& hex) {
    int r = std::stoi(hex.substr(1, 2), nullptr, 16), g = std::stoi(hex.substr(3, 2), nullptr, 16),
        b = std::stoi(hex.substr(5, 2), nullptr, 16);
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
}
double contrast(const std::string& a, const std::string& b) {
    double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::string hex_of(engine::Color c) {
    char out[8];
    std::snprintf(out, sizeof out, "#%02x%02x%02x", static_cast<int>(std::lround(c.r * 255)),
                  static_cast<int>(std::lround(c.g * 255)), static_cast<int>(std::lround(c.b * 255)));
    return out;
}

// The fill of the first opaque <rect> with a #rrggbb fill in an SVG file (shadows, drawn
// first with an opacity, are not the face); empty when there is none.
std::string face_of(const std::string& sprite) {
    static const std::regex rect(R"re(<rect[^>]*>)re"), fill(R"re(fill="(#[0-9a-fA-F]{6})")re");
    std::string svg = read_file(source_assets() / sprite);
    for (std::sregex_iterator it(svg.begin(), svg.end(), rect), end; it != end; ++it) {
        std::string tag = it->str();
        std::smatch m;
        if (tag.find("opacity") == std::string::npos && std::regex_search(tag, m, fill)) return m[1].str();
    }
    return "";
}

struct OnFace {
    std::string text_path, text_colour, sprite, face;
};

// Texts below an object whose Image shows an SVG with a face (the nearest such ancestor).
void collect(const json& node, const std::string& path, const std::string& sprite, std::vector<OnFace>& out) {
    std::string here = path + "/" + node.value("name", "?");
    std::string under = sprite;
    for (const json& c : node.value("components", json::array())) {
        std::string type = c.value("type", "");
        if (type == "Image" && c.contains("sprite") && c["sprite"].is_string() && !face_of(c["sprite"]).empty())
            under = c["sprite"];
        if (type == "Text" && !sprite.empty() && c.contains("color"))
            out.push_back({here, c["color"], sprite, face_of(sprite)});
    }
    for (const json& child : node.value("children", json::array())) collect(child, here, under, out);
}

TEST(Contrast, TextOnRibbonsAndButtonsIsReadable) {
    json prefab = asset_json("prefabs/level_ui.json");
    std::vector<OnFace> found;
    collect(prefab.at("root"), "", "", found);
    ASSERT_GE(found.size(), 2u) << "the choice captions on their ribbons at least";
    for (const OnFace& f : found)
        EXPECT_GE(contrast(f.text_colour, f.face), 4.5)
            << f.text_path << " (" << f.text_colour << ") on " << f.sprite << " (" << f.face << ")";
}

// The note the services show (the share's "Link copied") is a picture with a face, and its
// words are readable on it.
TEST(Contrast, ServiceNoteIsReadable) {
    engine::register_engine_types();
    game::register_game_types();
    engine::Runtime::Options o;
    o.assets_root = source_assets();
    o.in_memory_store = true;
    o.headless = true;
    engine::Runtime rt(o);
    game::sdk::Host::of(rt).toast("Link copied");
    rt.frame(kFrame);
    engine::GameObject* note = rt.world().find("SDK_Overlay/Toast");
    ASSERT_NE(note, nullptr);
    auto* back = note->get_component<engine::Image>();
    ASSERT_TRUE(back && back->sprite_ref) << "the note is drawn on a picture";
    std::string face = face_of(back->sprite_ref->path);
    ASSERT_FALSE(face.empty()) << back->sprite_ref->path;
    auto* words = note->find("label") ? note->find("label")->get_component<engine::Text>() : nullptr;
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words->value(), "Link copied");
    EXPECT_GE(contrast(hex_of(words->tint), face), 4.5)
        << hex_of(words->tint) << " on " << back->sprite_ref->path << " (" << face << ")";
}

}  // namespace
