/*
 * Loads every cell's picture as 32-bit ARGB, lays out a grid from the first picture's shape,
 * paints title, pictures and captions onto one surface and saves it as a PNG. Pictures are written
 * straight into the sheet's memory while it is locked; text goes through SDL blits, so it is drawn
 * before and after that lock. Surfaces free themselves, while fonts are closed by hand, which is
 * why the code after their opening has a single exit.
 */
#include "tools/contact_sheet/grid.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace contact_sheet {

namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// A null `s` is allowed: the deleter does not run for it, and callers test the result.
Surface surface(SDL_Surface* s) { return Surface(s, &SDL_FreeSurface); }

// `rgb` is 0xRRGGBB: 0x2b2b33 gives red 43, green 43, blue 51. The result is null when SDL cannot
// make the surface.
Surface blank(int w, int h, uint32_t rgb) {
    Surface s = surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (s) SDL_FillRect(s.get(), nullptr, SDL_MapRGB(s->format, rgb >> 16 & 0xff, rgb >> 8 & 0xff, rgb & 0xff));
    return s;
}

// Area-averaged downscale into `dst` at (x, y, w, h): SDL_BlitScaled samples nearest pixels,
// which turns thin outlines into noise at a third of the size.
void scale_into(const SDL_Surface& src, SDL_Surface& dst, int x0, int y0, int w, int h) {
    // Both surfaces must be ARGB8888, since pixels are read and written as whole 32-bit values,
    // and the target rectangle must lie inside `dst`: writes are not clipped.
    const auto* sp = static_cast<const uint8_t*>(src.pixels);
    auto* dp = static_cast<uint8_t*>(dst.pixels);
    double fx = static_cast<double>(src.w) / w, fy = static_cast<double>(src.h) / h;
    for (int y = 0; y < h; ++y) {
        // The source rows averaged into row y: from 900 rows to 300, fy is 3 and y = 1 covers rows
        // 3 to 5. The max keeps at least one row when the picture is enlarged.
        int sy0 = static_cast<int>(y * fy), sy1 = std::max(sy0 + 1, static_cast<int>((y + 1) * fy));
        for (int x = 0; x < w; ++x) {
            int sx0 = static_cast<int>(x * fx), sx1 = std::max(sx0 + 1, static_cast<int>((x + 1) * fx));
            uint64_t sum[3] = {0, 0, 0};
            int n = 0;
            for (int sy = sy0; sy < std::min(sy1, src.h); ++sy)
                for (int sx = sx0; sx < std::min(sx1, src.w); ++sx) {
                    // Rows are stepped by pitch, not by width times 4, because SDL may pad them.
                    uint32_t px = *reinterpret_cast<const uint32_t*>(sp + sy * src.pitch + sx * 4);
                    sum[0] += px >> 16 & 0xff;
                    sum[1] += px >> 8 & 0xff;
                    sum[2] += px & 0xff;
                    ++n;
                }
            // An empty source range leaves the background as it is and avoids dividing by zero.
            if (!n) continue;
            // The alpha of the source is ignored and the result is opaque.
            uint32_t out = 0xff000000u | static_cast<uint32_t>(sum[0] / n) << 16 | static_cast<uint32_t>(sum[1] / n) << 8 |
                           static_cast<uint32_t>(sum[2] / n);
            *reinterpret_cast<uint32_t*>(dp + (y0 + y) * dst.pitch + (x0 + x) * 4) = out;
        }
    }
}

void text(SDL_Surface& dst, TTF_Font* font, const std::string& s, int x, int y, SDL_Color color) {
    if (!font || s.empty()) return;
    Surface t = surface(TTF_RenderUTF8_Blended(font, s.c_str(), color));
    if (!t) return;
    SDL_Rect at{x, y, t->w, t->h};
    SDL_BlitSurface(t.get(), nullptr, &dst, &at);
}

}  // namespace

std::string write_sheet(const std::string& out, const std::string& title, const std::vector<Cell>& cells,
                        const std::string& font_file, const Layout& layout) {
    if (cells.empty()) return "no frames to put on the sheet";
    std::vector<Surface> frames;
    for (const Cell& c : cells) {
        Surface raw = surface(IMG_Load(c.image.c_str()));
        if (!raw) return "cannot read the frame " + c.image + ": " + IMG_GetError();
        // Whatever format the PNG had, scale_into needs this one.
        Surface conv = surface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (!conv) return "cannot convert the frame " + c.image + ": " + SDL_GetError();
        frames.push_back(std::move(conv));
    }
    const int pad = 8, caption_h = 30, title_h = 44;
    const int cw = layout.cell_width;
    // Rounded to the nearest pixel: 1280x720 at width 440 gives 247.5, so 248. Later frames of
    // another shape are stretched to this cell.
    const int ch = static_cast<int>(cw * static_cast<double>(frames[0]->h) / frames[0]->w + 0.5);
    const int cols = std::min<int>(layout.columns, static_cast<int>(frames.size()));
    // Rounds up: 12 frames in 4 columns make 3 rows, 13 make 4.
    const int rows = static_cast<int>((frames.size() + cols - 1) / cols);
    const int width = pad + cols * (cw + pad);
    const int height = title_h + rows * (ch + caption_h + pad) + pad;

    // True only if this call started SDL_ttf, so that a caller's own use of it is not shut down at
    // the end.
    bool ttf_started = TTF_WasInit() == 0 && TTF_Init() == 0;
    TTF_Font* title_font = font_file.empty() ? nullptr : TTF_OpenFont(font_file.c_str(), 24);
    TTF_Font* caption_font = font_file.empty() ? nullptr : TTF_OpenFont(font_file.c_str(), 17);

    Surface sheet = blank(width, height, 0x2b2b33);
    std::string error;
    // Kept instead of returned, so that the fonts are still closed below.
    if (!sheet) error = std::string("cannot make the sheet: ") + SDL_GetError();
    if (error.empty()) {
        text(*sheet, title_font, title, pad + 4, 8, {255, 255, 255, 255});
        SDL_LockSurface(sheet.get());
        for (size_t i = 0; i < frames.size(); ++i) {
            int x = pad + static_cast<int>(i % cols) * (cw + pad);
            int y = title_h + static_cast<int>(i / cols) * (ch + caption_h + pad);
            SDL_LockSurface(frames[i].get());
            scale_into(*frames[i], *sheet, x, y, cw, ch);
            SDL_UnlockSurface(frames[i].get());
        }
        // Must come before the captions: a locked surface cannot be blitted to.
        SDL_UnlockSurface(sheet.get());
        for (size_t i = 0; i < cells.size(); ++i) {
            int x = pad + static_cast<int>(i % cols) * (cw + pad);
            int y = title_h + static_cast<int>(i / cols) * (ch + caption_h + pad) + ch;
            text(*sheet, caption_font, cells[i].caption, x + 4, y + 4, {230, 230, 236, 255});
        }
        if (IMG_SavePNG(sheet.get(), out.c_str()) != 0) error = "cannot write " + out + ": " + IMG_GetError();
    }
    // Fonts have to be closed before TTF_Quit.
    if (title_font) TTF_CloseFont(title_font);
    if (caption_font) TTF_CloseFont(caption_font);
    if (ttf_started) TTF_Quit();
    return error;
}

}  // namespace contact_sheet
