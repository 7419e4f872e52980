// Turned and mirrored pictures for SDL's software renderer. SDL turns a picture at every draw
// through a freshly allocated copy of it, which costs tens of plain copies; here the turned
// picture is made with the same arithmetic (so the same pixels land in the same places) and
// kept while the draw repeats: a mirrored character, a prop set at a slant, a leg at rest, or
// anything under a frozen story costs one plain copy. A picture that keeps turning is remade
// each frame into the texture it already has, without SDL's allocations.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/sdl_blit.h"
#include "engine/render/sdl_workers.h"

namespace engine::sdl {

// A turned picture and where it lands, in whole screen pixels.
struct Turned {
    SDL_Texture* texture = nullptr;
    SDL_Rect at{};
    bool opaque = false;  // no see-through pixel: copied without blending when untinted
    bool modulated = false;  // the tint's colour is already in the pixels
};

// The pixel arithmetic of SDL's software turning copy (SDL 2's rotation of 32-bit pictures):
// `src` (w × h, 32-bit pixels, `src_pitch` bytes a row) turned `degrees` clockwise about
// `centre` and mirrored, as placed relative to the unturned picture's top-left corner.
struct TurnPlan {
    SDL_Rect box{};  // the turned picture's rectangle, relative to the unturned one
    double sine = 0, cosine = 0;
    int quarter = -1;  // 0..3 for a multiple of 90 degrees, else -1
};
TurnPlan plan_turn(int w, int h, double degrees, SDL_FPoint centre);
// Writes the turned picture (plan.box.w × plan.box.h) into `dst`, every pixel (outside the
// picture: transparent black). `opaque_src`: the source has no alpha byte (read as opaque).
// `smooth`: bilinear, as SDL does for linearly scaled textures. `part` (w > 0): only that
// rectangle of the turned picture, the same pixels, written from `dst`'s top-left corner.
void turn_pixels(const TurnPlan& plan, const void* src, int w, int h, int src_pitch, bool opaque_src, void* dst, int dst_pitch,
                 SDL_FPoint centre, bool flip_x, bool flip_y, bool smooth, const Uint8* modulate = nullptr, SDL_Rect part = {});

class Turns {
public:
    // `threads`: worker threads beside the caller for `prepare`.
    explicit Turns(SDL_Renderer* renderer, int threads = turn_worker_threads()) : renderer_(renderer), workers_(threads) {}
    ~Turns();
    Turns(const Turns&) = delete;
    Turns& operator=(const Turns&) = delete;

    // The picture `b` draws on a screen of `screen` pixels, turned and mirrored; null when it
    // cannot be made here (a source that cannot be read, as text is): the caller then uses
    // SDL's own turning copy. One larger than the screen (a mirrored backdrop) is made only
    // where it shows, with a margin, so that a pan does not remake it each frame.
    const Turned* get(const Blit& b, SDL_Point screen);
    // The draws about to be sent (those that would ask `get`, in their order): the pictures
    // they need turned anew are started on worker threads, each into its own texture, while
    // the caller draws, and `get` hands each out for the same draw once it is made. Every
    // choice is made in draw order on this thread as `get` alone would make it, so the same
    // pixels land.
    void prepare(const std::vector<const Blit*>& draws, SDL_Point screen);
    // After those draws: the threads are through with every picture.
    void sent() { finish(); }
    // Once a frame: turned pictures not drawn for a while go.
    void end_frame();
    // The turned pictures of these sources go (every one when `everything`): the sources were
    // released, and a new texture may get one's address.
    void forget(const std::vector<SDL_Texture*>& released, bool everything);
    size_t size() const { return entries_.size(); }
    // Pictures turned so far (made anew or remade), for checking that repeats are kept.
    size_t turned() const { return turned_; }

private:
    struct Entry {
        SDL_Texture* source;
        int flip;
        double degrees;
        float cx, cy;
        Uint32 modulate;  // the tint premultiplied into the pixels (opaque pictures), else white
        int w, h;    // drawn
        int tw, th;  // the source's own size
        SDL_Rect box;  // the turned picture relative to the unturned one's top-left corner
        SDL_Rect part;  // what of it is made, relative to the box's top-left corner
        Turned turned;
        unsigned last_used;
        bool remade;  // made anew when last drawn, rather than reused
        bool drop;    // to go at the end of this frame
        bool failed;  // its pixels could not be made: it goes
        int job = -1;  // its job in the batch being made, else -1
    };
    // A picture to turn anew, everything read and locked on the main thread.
    struct Job {
        Entry* into = nullptr;
        TurnPlan plan;
        const void* in = nullptr;  // the source's pixels
        int in_pitch = 0;
        SDL_Surface *from = nullptr, *to = nullptr;  // set when it is stretched to its drawn size first
        // w > 0: the source holds only this part of its picture, whole_w × whole_h (a cut
        // sprite picture, sdl_blit.h), stretched as the whole from what reads the part.
        SDL_Rect shown{};
        int whole_w = 0, whole_h = 0;
        void* out = nullptr;
        int out_pitch = 0;
        int w = 0, h = 0;  // drawn
        SDL_FPoint centre{};
        bool flip_x = false, flip_y = false, smooth = true, opaque_src = false, premodulate = false;
        Uint8 mod[4]{};
        bool ok = true;
        bool unlocked = false;  // its texture, once made, for drawing
    };
    struct Ready {
        const Blit* blit;
        bool made;
        int job;        // the job it waits for, else -1
        Turned turned;  // a copy: two draws of one turned picture land in two places
    };
    struct Task {
        size_t job;
        int y0, y1;
    };
    // What `get` does but the pixels: the entry that will hold `b`'s picture (null when it
    // cannot be made here), with a job added when it is to be turned anew.
    Entry* plan(const Blit& b, SDL_Point screen);
    // The job's rows `y0`..`y1` of what is made (a stretched one: all at once, through `buffer`).
    static void run(Job& job, int y0, int y1, std::vector<Uint32>& buffer);
    void finish();
    bool source_pixels(SDL_Texture* texture, const void*& pixels, int& pitch);

    SDL_Renderer* renderer_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<Job> jobs_;
    std::vector<Task> tasks_;
    std::vector<std::atomic<int>> remaining_;  // each job's tasks not yet ended
    std::vector<std::pair<SDL_Texture*, std::pair<void*, int>>> locked_;  // sources locked for the jobs
    std::vector<Ready> ready_;  // made by `prepare`, handed out in order
    size_t next_ready_ = 0;
    Workers workers_;
    std::vector<std::vector<Uint32>> stretched_;  // a source stretched to its drawn size, one per worker
    unsigned frame_ = 0;
    size_t turned_ = 0;
};

}  // namespace engine::sdl
