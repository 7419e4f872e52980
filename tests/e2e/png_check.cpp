/*
 * Decodes a picture and counts how often each pixel value occurs, giving the number of colours and
 * the share of the commonest. Each failure returns early with `ok` still false and a reason in
 * `error`.
 */
#include "png_check.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <unordered_map>

namespace e2e {

PngStats inspect_png(const std::filesystem::path& file) {
    PngStats s;
    std::ifstream in(file, std::ios::binary);
    char sig[8] = {};
    // The signature is checked first because IMG_Load would also accept other image formats.
    if (!in.read(sig, 8) || std::memcmp(sig, "\x89PNG\r\n\x1a\n", 8) != 0) {
        s.error = file.string() + ": missing or not a PNG file";
        return s;
    }
    SDL_Surface* raw = IMG_Load(file.string().c_str());
    if (!raw) {
        s.error = file.string() + ": cannot decode: " + IMG_GetError();
        return s;
    }
    // One 32-bit layout lets a whole pixel serve as a map key, alpha included.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!rgba) {
        s.error = file.string() + ": cannot convert: " + SDL_GetError();
        return s;
    }
    s.width = rgba->w;
    s.height = rgba->h;
    std::unordered_map<uint32_t, size_t> counts;
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, in bytes, since a surface may pad them beyond its width.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch);
        for (int x = 0; x < rgba->w; ++x) ++counts[row[x]];
    }
    SDL_FreeSurface(rgba);
    size_t top = 0;
    for (auto& [colour, n] : counts) top = std::max(top, n);
    s.distinct_colours = counts.size();
    size_t total = static_cast<size_t>(s.width) * static_cast<size_t>(s.height);
    // Three equal pixels out of four give 0.75.
    s.top_colour_share = total ? static_cast<double>(top) / static_cast<double>(total) : 1;
    s.ok = total > 0;
    if (!s.ok) s.error = file.string() + ": empty picture";
    return s;
}

}  // namespace e2e
