/*
 * Turns strings into white ARGB textures with SDL_ttf and keeps them, so text drawn again costs
 * one map look-up. get() builds a key and, on a miss, has make() pick faces, lay out the lines,
 * compose the glyphs on a surface and upload it. Fonts are opened on first need by face() and
 * shared by later pictures. end_frame() has to be called once a frame, since its count drives the
 * dropping of idle pictures. Textures dropped there or by set_assets() are listed in released_.
 */
#include "engine/render/sdl_text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/io/assets.h"

namespace engine::sdl {

namespace {
// Text changes often (counters, timers); keep a picture a couple of seconds after its last use.
constexpr unsigned kKeepFrames = 120;
// Idle pictures are looked for on every 60th frame, so one goes 120 to 179 frames after its last
// use: last used at frame 61, it is 119 old at frame 180 and stays, then goes at 240.
constexpr unsigned kSweepEvery = 60;
// Limit in pixels on a picture's width and height; ink past it is cut off by put_ink.
constexpr int kMaxSide = 4096;

// The same file name is tried under the assets' fonts/ directory and under system_dir; index picks
// the face inside a collection file.
struct FaceFile {
    const char* name;
    const char* system_dir;
    long index;
};
// Indexed by TextCache::Face.
constexpr FaceFile kFaceFiles[] = {
    {"NotoSans-Regular.ttf", "/usr/share/fonts/truetype/noto", 0},
    {"NotoSans-Bold.ttf", "/usr/share/fonts/truetype/noto", 0},
    {"NotoSansThai-Regular.ttf", "/usr/share/fonts/truetype/noto", 0},
    {"NotoSansThai-Bold.ttf", "/usr/share/fonts/truetype/noto", 0},
    {"NotoSansCJK-Regular.ttc", "/usr/share/fonts/opentype/noto", 0},  // JP is face 0 of the collection
    {"NotoSansCJK-Bold.ttc", "/usr/share/fonts/opentype/noto", 0},
    {"NotoSansCJK-Regular.ttc", "/usr/share/fonts/opentype/noto", 1},  // KR is face 1
    {"NotoSansCJK-Bold.ttc", "/usr/share/fonts/opentype/noto", 1},
};

// Glyph pictures are white with coverage in alpha; where two runs' boxes overlap the
// stronger coverage wins, so neither run's blank margin erases the other's ink.
void put_ink(SDL_Surface* dst, SDL_Surface* src, int x0, int y0) {
    // Both surfaces must hold 32-bit pixels with alpha in the top byte. Ink outside dst is
    // skipped, which matters for a centred or right-aligned line wider than the size limit, where
    // x0 is negative.
    for (int y = 0; y < src->h; ++y) {
        int dy = y0 + y;
        if (dy < 0 || dy >= dst->h) continue;
        auto* s = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + y * src->pitch);
        auto* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + dy * dst->pitch);
        for (int x = 0; x < src->w; ++x) {
            int dx = x0 + x;
            if (dx < 0 || dx >= dst->w) continue;
            Uint32 a = s[x] >> 24;
            // Coverage is replaced, not added: 0x40 over 0x80 leaves 0x80, and 0x80 over 0x40
            // gives 0x80FFFFFF.
            if (a > (d[dx] >> 24)) d[dx] = (a << 24) | 0x00FFFFFFu;
        }
    }
}
}  // namespace

// If SDL_ttf fails to start, the cache still works as an object: face() then gives null, so get()
// gives null for any text.
TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
    ttf_ = TTF_Init() == 0;
    if (!ttf_) {
        std::fprintf(stderr, "RENDER: no text drawing: %s\n", TTF_GetError());
        return;
    }
    int major = 0, minor = 0, patch = 0;
    TTF_GetHarfBuzzVersion(&major, &minor, &patch);
    shaping_ = major > 0 || minor > 0;
}

// Fonts must be closed before TTF_Quit, and the renderer must still exist here because its
// textures are destroyed.
TextCache::~TextCache() {
    for (auto& [k, e] : pictures_) SDL_DestroyTexture(e.picture.texture);
    close_faces();
    if (ttf_) TTF_Quit();
}

// Also clears the missing marks, so a face that failed to open is tried again at its next use.
void TextCache::close_faces() {
    for (auto& f : faces_)
        if (f) TTF_CloseFont(f);
    faces_ = {};
    face_size_ = {};
    face_missing_ = {};
}

// A different assets object may supply other font files, so pictures and open fonts are both
// dropped. Passing the same pointer again costs nothing.
void TextCache::set_assets(const Assets* assets) {
    if (assets == assets_) return;
    assets_ = assets;
    for (auto& [k, e] : pictures_) {
        SDL_DestroyTexture(e.picture.texture);
        // The texture is already destroyed; the listed pointer serves as an identity and must not
        // be dereferenced.
        released_.add(e.picture.texture);
    }
    pictures_.clear();
    close_faces();
}

// Each face has one open font, resized in place. A returned pointer therefore changes size when
// the same face is asked for at another size, and dies in close_faces().
TTF_Font* TextCache::face(Face f, int pixel_size) {
    if (!ttf_ || face_missing_[f]) return nullptr;
    if (!faces_[f]) {
        const FaceFile& ff = kFaceFiles[f];
        std::string bundled = std::string("fonts/") + ff.name;
        std::filesystem::path file = assets_ && assets_->exists(bundled) ? assets_->resolve(bundled)
                                                                         : std::filesystem::path(ff.system_dir) / ff.name;
        faces_[f] = TTF_OpenFontIndex(file.string().c_str(), pixel_size, ff.index);
        if (!faces_[f]) {
            std::fprintf(stderr, "RENDER: cannot open font %s (looked in %s and %s): %s; its text is not drawn\n", ff.name,
                         assets_ ? (assets_->root() / "fonts").string().c_str() : "no assets", ff.system_dir, TTF_GetError());
            // Remembered so that a missing font is reported once rather than for each text that
            // wants it.
            face_missing_[f] = true;
            return nullptr;
        }
        // Thai marks sit on their consonants only when shaped as Thai.
        if (shaping_ && (f == ThaiRegular || f == ThaiBold)) TTF_SetFontScriptName(faces_[f], "Thai");
        face_size_[f] = pixel_size;
    }
    if (face_size_[f] != pixel_size) {
        TTF_SetFontSize(faces_[f], pixel_size);
        face_size_[f] = pixel_size;
    }
    return faces_[f];
}

// The result points into the cache entry, so it must not be held past an end_frame() or
// set_assets() that may drop it. Null means nothing to draw.
const TextPicture* TextCache::get(const std::string& text, int pixel_size, int wrap, TextAlign align, bool bold) {
    if (text.empty() || pixel_size <= 0) return nullptr;
    // Built in a kept buffer: a look-up of a text already set allocates nothing.
    std::string& key = key_;
    key.assign(text);
    char tail[48];
    // Everything that changes the picture must be in the key. Bold "Hi" at size 24 and wrap 300
    // gives "Hi", the byte 0x1f, then "24,300,", the alignment number and "b".
    int n = std::snprintf(tail, sizeof tail, "\x1f%d,%d,%d%c", pixel_size, wrap, static_cast<int>(align), bold ? 'b' : 'r');
    key.append(tail, static_cast<size_t>(std::max(0, n)));
    auto it = pictures_.find(key);
    // A failed make() is stored too, with a null texture, so it is not attempted again while the
    // text keeps being asked for.
    if (it == pictures_.end()) it = pictures_.emplace(key, Entry{make(text, pixel_size, wrap, align, bold), frame_}).first;
    it->second.last_used = frame_;
    return it->second.picture.texture ? &it->second.picture : nullptr;
}

// One main face serves the whole text, with Thai runs taken from the Thai face. Measuring and
// drawing go through the same font_of, at the same size, so the widths match the ink.
TextPicture TextCache::make(const std::string& text, int pixel_size, int wrap, TextAlign align, bool bold) {
    Face main = bold ? LatinBold : LatinRegular;
    switch (main_face_for(decode_utf8(text))) {
        case MainFace::Japanese: main = bold ? JapaneseBold : JapaneseRegular; break;
        case MainFace::Korean: main = bold ? KoreanBold : KoreanRegular; break;
        case MainFace::Latin: break;
    }
    // Without a CJK face, Latin letters at least still show.
    if (main != LatinRegular && main != LatinBold && !face(main, pixel_size)) main = bold ? LatinBold : LatinRegular;
    Face thai = bold ? ThaiBold : ThaiRegular;
    auto font_of = [&](RunFace rf) { return face(rf == RunFace::Thai ? thai : main, pixel_size); };
    if (!font_of(RunFace::Main)) return {};

    auto measure = [&](const std::string& utf8, RunFace rf) -> float {
        int w = 0, h = 0;
        TTF_Font* f = font_of(rf);
        // A run whose face is missing measures 0 and is skipped when drawing, leaving no gap in
        // the line.
        if (!f || TTF_SizeUTF8(f, utf8.c_str(), &w, &h) != 0) return 0;
        return static_cast<float>(w);
    };
    std::vector<TextLine> lines = layout_text(text, static_cast<float>(wrap), measure);

    // One baseline for every face on a line: the tallest ascent and descent among them.
    int ascent = 0, descent = 0, skip = 0;
    bool any_ink = false;
    for (const TextLine& line : lines)
        for (const TextRun& run : line) {
            any_ink = true;
            if (TTF_Font* f = font_of(run.face)) {
                ascent = std::max(ascent, TTF_FontAscent(f));
                // SDL_ttf gives the descent as a negative number below the baseline, so -7 counts
                // as 7 here.
                descent = std::max(descent, -TTF_FontDescent(f));
                skip = std::max(skip, TTF_FontLineSkip(f));
            }
        }
    if (!any_ink) return {};
    TTF_Font* main_font = font_of(RunFace::Main);
    // The main face counts even if no run uses it, so a text with only Thai runs still gets at
    // least the main face's ascent and descent.
    ascent = std::max(ascent, TTF_FontAscent(main_font));
    descent = std::max(descent, -TTF_FontDescent(main_font));
    // Covers fonts whose line skip is smaller than their extent: ascent 26, descent 7 and skip 30
    // give 33, so neighbouring lines do not overlap.
    int line_height = std::max(skip, ascent + descent);

    std::vector<int> widths;
    // Starts at 1 because a surface without width could not become a texture.
    int width = 1;
    for (const TextLine& line : lines) {
        float w = 0;
        for (const TextRun& run : line) w += measure(run.utf8, run.face);
        widths.push_back(static_cast<int>(std::ceil(w)));
        width = std::max(width, widths.back());
    }
    width = std::min(width, kMaxSide);
    int height = std::min(kMaxSide, std::max(1, line_height * static_cast<int>(lines.size())));

    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) return {};
    // Transparent white, so filtering at the edges never darkens the tint.
    SDL_FillRect(canvas, nullptr, 0x00FFFFFFu);
    const SDL_Color white{255, 255, 255, 255};
    for (size_t i = 0; i < lines.size(); ++i) {
        // In a picture 200 wide, a line of 150 starts at 0, 25 or 50 for left, centre or right.
        int x = align == TextAlign::Left ? 0 : align == TextAlign::Center ? (width - widths[i]) / 2 : width - widths[i];
        int y = static_cast<int>(i) * line_height;
        for (const TextRun& run : lines[i]) {
            TTF_Font* f = font_of(run.face);
            if (!f) continue;
            SDL_Surface* ink = TTF_RenderUTF8_Blended(f, run.utf8.c_str(), white);
            if (ink) {
                // argb may be ink itself or a converted copy; the copy is freed separately below,
                // so neither surface is freed twice.
                SDL_Surface* argb = ink->format->format == SDL_PIXELFORMAT_ARGB8888 ? ink : SDL_ConvertSurfaceFormat(ink, SDL_PIXELFORMAT_ARGB8888, 0);
                if (argb) {
                    SDL_LockSurface(argb);
                    // Lowers a face with a smaller ascent onto the shared baseline: with a line
                    // ascent of 30, a face of ascent 26 starts 4 pixels down.
                    put_ink(canvas, argb, x, y + ascent - TTF_FontAscent(f));
                    SDL_UnlockSurface(argb);
                    if (argb != ink) SDL_FreeSurface(argb);
                }
                SDL_FreeSurface(ink);
            }
            // Moves on by the measured width even when rendering failed, so the following runs
            // keep the places the line width was computed from.
            x += static_cast<int>(measure(run.utf8, run.face));
        }
    }
    TextPicture picture;
    // The texture has its own copy of the pixels, so the canvas can be freed whether or not this
    // succeeds; on failure get() returns null.
    picture.texture = SDL_CreateTextureFromSurface(renderer_, canvas);
    picture.width = width;
    picture.height = height;
    picture.lines = static_cast<int>(lines.size());
    picture.line_height = line_height;
    SDL_FreeSurface(canvas);
    if (picture.texture) {
        SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(picture.texture, SDL_ScaleModeLinear);
    }
    return picture;
}

// Call after the frame's get() calls, since they stamp entries with the current frame_ and the age
// is measured against it.
void TextCache::end_frame() {
    ++frame_;
    if (frame_ % kSweepEvery != 0) return;
    std::erase_if(pictures_, [&](auto& kv) {
        if (frame_ - kv.second.last_used < kKeepFrames) return false;
        if (kv.second.picture.texture) SDL_DestroyTexture(kv.second.picture.texture);
        released_.add(kv.second.picture.texture);
        return true;
    });
}

}  // namespace engine::sdl
