// Sprite pixels for the SDL renderer.
// - An SVG is first rasterised at exactly the size it is drawn, so a still picture is
//   copied pixel for pixel, never stretched. While a sprite's drawn size keeps changing (a
//   zoom, a pop-in) it is drawn from a picture of it up to twice as big, or one rasterised
//   at an octave step, and settles back to an exact picture once its size has held for a
//   few frames. A PNG is loaded once at its own size.
// - Pictures with no see-through pixel are marked opaque, so they can be drawn as plain
//   copies; pictures of one flat colour become fills and keep no texture at all.
// - Pictures not drawn for a while are released: a size of a sprite as soon as another size
//   of it is made, or after a second once another is on screen, in-between sizes after two seconds, the rest after half a
//   minute, or after five seconds while all of them together are over a budget (a scene left
//   behind), so memory follows what is on screen. No picture is made more than three screens
//   across.
#pragma once

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <tuple>

#include <SDL_rect.h>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {
class Assets;
class GameObject;
struct Sprite;
}

namespace engine::sdl {

struct SpritePicture {
    SDL_Texture* texture = nullptr;  // null for a flat picture
    int width = 0, height = 0;       // pixels
    bool opaque = false;             // no pixel lets what is beneath show through
    // Every pixel the same colour (a veil, a flash, a night sky): no texture is made, the
    // renderer fills the rectangle with `colour` instead.
    bool flat = false;
    float colour[4] = {1, 1, 1, 1};
};

class SpriteCache {
public:
    // Frames in a row a sprite is drawn at one size before it gets an exact picture.
    static constexpr unsigned kSettleFrames = 8;

    explicit SpriteCache(SDL_Renderer* renderer);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // The assets sprite paths are read through (null: none, nothing is drawn); changing
    // them releases every texture.
    void set_assets(const Assets* assets);

    // Pixels of `sprite` fit to be drawn `width` × `height` screen pixels; null when the
    // file cannot be read (said once on stderr, naming `user`, the object that draws it, if any).
    const SpritePicture* get(const Sprite& sprite, float width, float height, const GameObject* user);

    // A part of `sprite` drawn `width` × `height` pixels, holding at least the rectangle
    // `want` of the drawn picture (pixels from its top-left corner), for a picture far larger
    // than the screen: only what shows is rasterised, with a margin so that a pan does not
    // remake it each frame. `part` is the rectangle it covers in the pixels of the whole
    // picture the file would make, which is `whole_w` × `whole_h`. Only where that whole
    // picture would be copied pixel for pixel; null otherwise, and when the file cannot be
    // drawn in parts (not an SVG, a root the cut cannot follow, past three screens, or its
    // size not settled yet): the caller draws it whole.
    const SpritePicture* get_part(const Sprite& sprite, float width, float height, SDL_Rect want, SDL_Rect& part,
                                  int& whole_w, int& whole_h, const GameObject* user);

    // The screen's size in pixels, which bounds how large a picture is made (three times its
    // longer side); 0 × 0 (the start): no bound but the renderer's.
    void set_screen(int width, int height) { screen_side_ = static_cast<float>(std::max(width, height)); }

    // Called once a frame; releases textures not drawn for a while.
    void end_frame();
    size_t size() const { return entries_.size(); }
    // Counts textures released so far: a change means an old texture's address may be reused.
    unsigned released() const { return released_; }
    // Pixels rasterised from files so far, all sizes together.
    size_t rasterised_pixels() const { return rasterised_pixels_; }

private:
    // `step`: rasterised to `width` (or `height`) rounded up to an octave, the other side
    // by the file's shape. Otherwise exactly `width` × `height` (0 × 0: the file's own size).
    // `path` views the key of `sources_`, so a look-up builds no string.
    // `part_w` > 0: only the rectangle (part_x, part_y, part_w, part_h) of the exact picture.
    struct Key {
        std::string_view path;
        bool step;
        int width, height;
        int part_x = 0, part_y = 0, part_w = 0, part_h = 0;
        // Spelled out: libc++ 13 (the browser build's) gives std::string no operator<=>.
        bool operator<(const Key& o) const {
            return std::tie(path, step, width, height, part_x, part_y, part_w, part_h) <
                   std::tie(o.path, o.step, o.width, o.height, o.part_x, o.part_y, o.part_w, o.part_h);
        }
    };
    struct Entry {
        SpritePicture picture;
        unsigned last_used;
    };
    struct Settling {
        unsigned frames, last_seen;
    };
    const SpritePicture* find(const Key& key);
    // `aspect`: the sprite's width over its height, the file's shape.
    const SpritePicture* add(const Key& key, const std::filesystem::path& file, float aspect, const GameObject* user);
    bool has_any(std::string_view path) const;
    bool load(const std::filesystem::path& file, const Key& key, float aspect, SpritePicture& out, std::string& error);
    // The fill an SVG of one colour is drawn as, found from a small raster of it (kept for
    // the file, so it is never rasterised large); null when it is not flat or too small to
    // be worth the look.
    const SpritePicture* flat_svg(const std::string& path, const std::string& text, int fit_w, int fit_h, float aspect);
    void release_all();
    std::map<Key, Entry>::iterator release(std::map<Key, Entry>::iterator it);

    SDL_Renderer* renderer_;
    const Assets* assets_ = nullptr;
    int max_side_;
    bool software_ = false;
    float screen_side_ = 0;
    unsigned frame_ = 0;
    unsigned released_ = 0;
    size_t bytes_ = 0;  // in textures
    bool settled_this_frame_ = false;  // at most one exact picture a frame while things settle
    std::map<Key, Entry> entries_;
    std::map<Key, Settling> settling_;  // exact sizes drawn lately that have no picture yet
    std::set<std::string> failed_;
    // Each sprite path as resolved in the assets, once.
    struct Source {
        std::filesystem::path file;
        bool svg = false;
        // The SVG root's plain size and view box, read when it is first drawn in parts.
        bool root_read = false, root_ok = false;
        double root_w = 0, root_h = 0, box[4] = {};
    };
    std::unordered_map<std::string, Source> sources_;
    // The sprite's path as resolved (null: it cannot be read); the map's own entry, whose key
    // the cache keys view.
    const std::pair<const std::string, Source>* source_of(const Sprite& sprite, const GameObject* user);
    std::string part_text_;           // the SVG of the part being loaded
    std::map<std::string, SpritePicture> flat_;  // SVGs of one colour, by path
    std::set<std::string> not_flat_;
    size_t rasterised_pixels_ = 0;
};

}  // namespace engine::sdl
