// Sprite pixels for the SDL renderer.
// - An SVG is first rasterised at exactly the size it is drawn, so a still picture is
//   copied pixel for pixel, never stretched. While a sprite's drawn size keeps changing (a
//   zoom, a pop-in) it is drawn from a picture of it up to twice as big, or one rasterised
//   at a quarter-octave step, and settles back to an exact picture once its size has held for a
//   few frames. A PNG is loaded once at its own size.
// - Pictures with no see-through pixel are marked opaque, so they can be drawn as plain
//   copies; pictures of one flat colour become fills and keep no texture at all.
// - Pictures not drawn for a while are released: a size of a sprite as soon as another size
//   of it is made, or after a second once another is on screen, in-between sizes after two
//   seconds, the rest after half a minute; while all of them together pass a budget of four
//   screens' pixels, those not drawn for a second and a half, and a replaced size after a few
//   frames (at once when large). A scene left behind lets go of its pictures before the new
//   one's are made (release_all_but). So memory follows what is on screen. No picture is made
//   more than three screens across, nor past the renderer's longest side.
// - Pictures are rasterised by a small pool of threads (sdl_raster_pool.h); textures are made
//   here, on the main thread. A frame that lacks several pictures asks for all of them
//   before it waits (set_gather), so they are made side by side; with background sizes on, a
//   sprite already drawn gets a new size without waiting: the nearest picture it has is
//   stretched meanwhile. Pictures of sprites not drawn yet can be made ahead (warm).
#pragma once

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <tuple>
#include <vector>

#include <SDL_rect.h>

#include "engine/render/sdl_released.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {
class Assets;
class GameObject;
struct Sprite;
}

namespace engine::sdl {

class RasterPool;
struct Raster;
struct RasterTask;
enum class RasterPriority;

struct SpritePicture {
    SDL_Texture* texture = nullptr;  // null for a flat picture
    int width = 0, height = 0;       // pixels
    bool opaque = false;             // no pixel lets what is beneath show through
    // Every pixel the same colour (a veil, a flash, a night sky): no texture is made, the
    // renderer fills the rectangle with `colour` instead.
    bool flat = false;
    float colour[4] = {1, 1, 1, 1};
    // Asked for and not made yet (gathering): nothing to draw this time round.
    bool pending = false;
    // The texture holds only the rectangle `shown` of the picture (pixels from its top-left
    // corner): its clear edges were cut off when it was made, one clear pixel kept beyond each
    // cut edge (sdl_raster_pool.h). Drawn at its own size the part is drawn where the whole
    // would put it; at another size the whole is stretched from it (sdl_draws.cpp). An SVG's
    // pictures are cut, but a part's (a backdrop's, far larger than the screen). The budget
    // counts it as whole, so the pictures kept are those kept without cutting.
    bool trimmed = false;
    SDL_Rect shown{};
};

class SpriteCache {
public:
    // Frames in a row a sprite is drawn at one size before it gets an exact picture.
    static constexpr unsigned kSettleFrames = 8;

    // `threads`: rasteriser threads (-1: RasterPool::default_threads(); 0: every picture is
    // made on the thread that asks for it, when it asks).
    explicit SpriteCache(SDL_Renderer* renderer, int threads = -1);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // The assets sprite paths are read through (null: none, nothing is drawn); changing
    // them releases every texture.
    void set_assets(const Assets* assets);

    // Pixels of `sprite` fit to be drawn `width` × `height` screen pixels; null when the
    // file cannot be read (said once on stderr, naming `user`, the object that draws it, if any).
    // `whole`: the file's pictures are never cut (a particle's, drawn as triangles).
    const SpritePicture* get(const Sprite& sprite, float width, float height, const GameObject* user, bool whole = false);

    // A part of `sprite` drawn `width` × `height` pixels, holding at least the rectangle
    // `want` of the drawn picture (pixels from its top-left corner), for a picture far larger
    // than the screen: only what shows is rasterised, with a margin so that a pan does not
    // remake it each frame. `part` is the rectangle it covers in the pixels of the whole
    // picture the file would make, which is `whole_w` × `whole_h`. Only where that whole
    // picture would be copied pixel for pixel; null otherwise, and when the file cannot be
    // drawn in parts (not an SVG, a root the cut cannot follow, past three screens, or its
    // size not settled yet): the caller draws it whole. With background sizes on, a sprite
    // that has a whole picture gets a new part in the background, and meanwhile its nearest
    // whole picture is given with `part` the whole rectangle, to be stretched over it.
    const SpritePicture* get_part(const Sprite& sprite, float width, float height, SDL_Rect want, SDL_Rect& part,
                                  int& whole_w, int& whole_h, const GameObject* user);

    // The screen's size in pixels, which bounds how large a picture is made (three times its
    // longer side); 0 × 0 (the start): no bound but the renderer's.
    // The budget of pictures kept while not drawn is a few screens' worth of its pixels.
    void set_screen(int width, int height);

    // Called once a frame before anything is drawn; lands the pictures made in the
    // background since the last frame.
    void begin_frame();
    // Called once a frame; releases textures not drawn for a while.
    void end_frame();

    // While gathering, get() and get_part() ask for a picture the cache lacks and return null
    // (get_part: a picture marked `pending`) instead of waiting; wait_wanted() then waits for
    // all of them at once, made side by side, and the frame is built again. Off: each picture
    // is waited for when asked (the same pixels either way).
    void set_gather(bool on) { gather_ = on; }
    bool wanted() const { return wanted_; }
    void wait_wanted();

    // On: a sprite that has a picture gets a new size (a settled zoom, a step) in the
    // background, drawn from its nearest picture, stretched, until the new one lands; a newer
    // size of it takes the place of one still queued. Off (the default, and for anything
    // compared pixel by pixel): the frame waits, so what is drawn depends only on the frames.
    // Needs worker threads.
    void set_background(bool on);
    bool background() const { return background_; }

    // On (the default): pictures drawn at their own size keep only what lies within their
    // clear edges (SpritePicture::trimmed). Off: every texture holds its whole picture
    // (comparing the two). Set before any picture is made.
    void set_trim(bool on) { trim_ = on; }

    // On for a frame whose top draw all but hides the screen (a scene's opening curtain,
    // sdl_stand_ins.h), with background sizes on: a sprite first seen is drawn from a picture
    // a quarter its size, made at once, while its exact picture is made in the background;
    // once a frame is no longer covered it waits for the exact picture. Off: first pictures
    // are made at their size for the frame that draws them.
    void set_stand_ins(bool on);
    // Whether the last frame drew a stand-in whose exact picture is still being made.
    bool standing_in() const;

    // Makes the picture `sprite` would be drawn with at `width` × `height`, in the background
    // behind everything a frame asks for, if the sprite has none yet; kept, within a budget,
    // until it is first drawn or released. `user` names the object for an error. Needs worker
    // threads (none: nothing is made ahead). False when it may be asked again later (over the
    // budget, too small yet); true when there is nothing more to do for it.
    bool warm(const Sprite& sprite, float width, float height, const GameObject* user);
    // Blocks until every picture asked for is made, and lands them (captures that must not
    // depend on timing, tests). `help`: this thread rasterises too; else it leaves all to the
    // worker threads (which must not be paused).
    void finish(bool help = true);
    // Counts pictures made ahead that were let go before their first draw (over the budget):
    // a change means they may be asked for again.
    unsigned warm_released() const { return warm_released_; }
    // Pixels rasterised on the thread using the cache (a picture waited for, a PNG), so far.
    size_t main_thread_pixels() const { return main_thread_pixels_; }
    // Pictures asked for and not landed yet.
    size_t pending() const { return pending_.size(); }
    // Tests: while paused the worker threads start nothing new.
    void pause_workers(bool on);
    // The scene was replaced: releases at once every picture of a sprite whose path is not
    // in `kept` (those the new scene draws), drawn or made ahead, so the scene left behind is
    // gone before the new one's pictures are made.
    void release_all_but(std::vector<std::string_view> kept);
    size_t size() const { return entries_.size(); }
    // Counts textures released so far: a change means an old texture's address may be reused.
    unsigned released() const { return released_.count(); }
    // The textures released since the last call, appended to `into` (sdl_released.h).
    bool take_released(std::vector<SDL_Texture*>& into) { return released_.take(into); }
    // Pixels rasterised from files so far, all sizes together.
    size_t rasterised_pixels() const { return rasterised_pixels_; }

private:
    // `step`: rasterised to `width` (or `height`) rounded up to a quarter octave, the other side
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
        bool drawn = true;  // false: made ahead (warm) and not drawn yet
        bool kept = false;  // a large sprite's small whole picture, kept to stand in (keep_small)
    };
    // A picture asked of the pool.
    struct Pending {
        unsigned long long id;
        RasterPriority priority;
        std::string user;  // who asked, for an error message
        size_t warm_bytes = 0;  // counted against the warm-up budget until it lands
        bool kept = false;  // a small whole picture to keep (keep_small)
    };
    struct Settling {
        unsigned frames, last_seen;
    };
    struct Source;
    const SpritePicture* find(const Key& key);
    // Asks for the picture `key` of `src` at `priority`; `aspect` is the sprite's width over
    // its height, the file's shape; `text`, when given, is the SVG to rasterise (a part).
    // Returns it when it is there or was waited for (a frame's own, not gathering); null
    // while it is being made or when it cannot be.
    // `kept`: the small whole of keep_small, which replaces no queued size.
    const SpritePicture* want(const Key& key, Source& src, float aspect, const GameObject* user, RasterPriority priority,
                              std::shared_ptr<const std::string> text = nullptr, bool kept = false);
    // With background sizes on, a sprite drawn larger than the screen keeps a small whole
    // picture of itself (a third of the screen across), made in the background and not released
    // while the sprite is drawn, so any new size or part of it (a zoom past three screens,
    // after its large pictures went over the budget) has a picture to stand in for it and
    // the frame never waits.
    void keep_small(std::string_view path, Source& src, float aspect, bool wide, const GameObject* user);
    // Lands a pending picture: waits for it (`block`) or only when it is done; its texture is
    // made here. Null when not done, or when it failed (reported once).
    const SpritePicture* land(std::map<Key, Pending>::iterator it, bool block);
    // Adds a made picture as `key` (drawn: a frame's own, not made ahead; kept: keep_small's,
    // which replaces no other size).
    const SpritePicture* add(const Key& key, const SpritePicture& picture, bool drawn, bool kept = false);
    // Releases the sizes of `key`'s sprite that a new picture at `key` replaces.
    void replace_sizes(const Key& key);
    // The step picture that is byte for byte the exact size `exact` (made fit to the same
    // side), taken as that size; null when there is none.
    const SpritePicture* adopt_step(const Key& exact, float aspect);
    const SpritePicture* add_png(const Key& key, const std::filesystem::path& file, const GameObject* user);
    // `cut`: the texture holds only raster.shown.
    bool picture_of(Raster& raster, SpritePicture& out, std::string& error, bool cut = false);
    // Whether the picture `key` is made with its clear edges cut off: any SVG's but a part's.
    bool trims(const Key& key) const;
    // Splits a large picture's task into bands made side by side.
    void band(RasterTask& task, Source& src);
    void report(std::string_view path, const std::string& user, const std::string& error);
    // Whether `path` has a picture that may stand in for another size (one made ahead only
    // with background sizes on, so that what a frame draws never depends on timing).
    bool has_any(std::string_view path) const;
    // A sprite under a cover (set_stand_ins): true when `out` answers for its exact size
    // `exact` (null: a picture is being made for this frame); false to go the usual way.
    bool stand_in(const Key& exact, Source& src, float aspect, const GameObject* user, const SpritePicture*& out);
    bool usable(const Entry& e) const { return e.drawn || background_; }
    bool pending_for(std::string_view path) const;
    // Whether a picture of `path` is being made for this frame (not ahead, not its probe).
    bool frame_pending_for(std::string_view path) const;
    // The SVG text of `src`, shared with tasks still using it; null when it cannot be read
    // (`error` says why).
    std::shared_ptr<const std::string> text_of(Source& src, std::string& error);
    void release_all();
    // A sprite about to get a new size the frame waits for: its large pictures (a quarter
    // screen or more) not drawn yet this frame go first, so a backdrop's old size (tens of MB)
    // is not held while the new one is made. Smaller ones stay (another object may draw the
    // sprite at that size later in the frame).
    void drop_large_sizes(std::string_view path);
    size_t large_bytes() const;
    std::map<Key, Entry>::iterator release(std::map<Key, Entry>::iterator it);
    // The size `need` (pixels along the sprite's longer side) of a step picture.
    int step_side(float need) const;
    // The drawn size shrunk, its shape kept, to what a picture may be made at.
    void fit_to_bound(float& width, float& height) const;

    SDL_Renderer* renderer_;
    const Assets* assets_ = nullptr;
    int max_side_;
    bool software_ = false;
    float screen_side_ = 0, screen_area_ = 0;
    unsigned frame_ = 0;
    unsigned scene_frame_ = 0;  // the frame the scene began with (release_all_but)
    ReleasedTextures released_;
    size_t bytes_ = 0;  // in textures
    size_t budget_bytes_ = 0;  // 0: the screen's size is not known yet
    size_t bytes_at_end_ = 0;  // at the last end of a frame
    std::vector<std::map<Key, Entry>::iterator> over_budget_;  // kept to sweep without allocating
    bool settled_this_frame_ = false;  // at most one exact picture a frame while things settle
    std::map<Key, Entry> entries_;
    std::map<Key, Settling> settling_;  // exact sizes drawn lately that have no picture yet
    std::set<std::string, std::less<>> failed_;
    // Each sprite path as resolved in the assets, once.
    struct Source {
        std::filesystem::path file;
        bool svg = false;
        std::weak_ptr<const std::string> text;  // while a task holds it
        // The SVG root's plain size and view box, read when it is first drawn in parts.
        bool root_read = false, root_ok = false;
        double root_w = 0, root_h = 0, box[4] = {};
    };
    std::unordered_map<std::string, Source> sources_;
    // The sprite's path as resolved (null: it cannot be read); the map's own entry, whose key
    // the cache keys view.
    const std::pair<const std::string, Source>* source_of(const Sprite& sprite, const GameObject* user);
    std::map<std::string, SpritePicture, std::less<>> flat_;  // SVGs of one colour, by path
    std::set<std::string, std::less<>> not_flat_;
    std::set<std::string, std::less<>> whole_only_;  // files whose pictures are never cut (get's `whole`)
    size_t rasterised_pixels_ = 0;
    size_t main_thread_pixels_ = 0;

    std::unique_ptr<RasterPool> pool_;
    std::map<Key, Pending> pending_;
    // The new size of each sprite queued in the background; a newer one takes its place.
    std::map<std::string_view, Key> queued_size_;
    bool gather_ = false, wanted_ = false, background_ = false;
    bool stand_ins_on_ = false;
    bool trim_ = true;
    // Sprites drawn from a stand-in: their exact size and the stand-in's.
    std::map<std::string_view, std::pair<Key, Key>> stand_ins_;
    unsigned warm_released_ = 0;
    size_t warm_bytes_ = 0;  // pictures made ahead and not drawn yet, and those on the way
    size_t landed_bytes_ = 0;  // pixels landed from the pool so far
    // For FORESIGHT_PICTURE_WAITS (finding slow frames): this frame's start and its waits.
    unsigned long long frame_started_ = 0;
    double frame_waited_ms_ = 0, frame_made_ms_ = 0;
};

}  // namespace engine::sdl
