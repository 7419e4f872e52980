// What a screenshot holds: whether it is a PNG at all, its size, and how varied its
// colours are, so that a blank or single-colour frame is told apart from a drawn one.
#pragma once

#include <filesystem>
#include <string>

namespace e2e {

struct PngStats {
    bool ok = false;
    std::string error;           // why it is not a readable PNG
    int width = 0, height = 0;
    size_t distinct_colours = 0;
    double top_colour_share = 0;  // the most common colour's share of the pixels, 0..1
};

PngStats inspect_png(const std::filesystem::path& file);

}  // namespace e2e
