// Rasterising SVG pictures off the main thread: a few worker threads each turn an SVG text
// into ARGB8888 pixels, with what one pass over them tells (one flat colour, no see-through
// pixel). SDL textures are never made here; the sprite cache makes them on the main thread
// from what the pool hands back.
//
// Safe from several threads at once: SDL_image's IMG_LoadSizedSVG_RW makes its own parser
// and rasteriser for each call and frees them before it returns; the only shared data is a
// constant table of colour names. Numbers are read with its own digit parser and SDL's own
// SDL_sscanf, neither of which looks at the C locale. Surfaces come from SDL's allocator,
// whose pixel-format list is guarded by a lock, and errors go to SDL's per-thread error
// string (read here on the thread that made them). PNGs are not loaded here: SDL_image sets
// up its PNG reader on first use, unguarded.
//
// Tasks run by priority (a frame's own first, then new sizes, then warm-up), first come
// first served within one. A thread that waits for a task helps with the queued frame tasks
// meanwhile; with no worker threads (a single core) a task runs when it is waited for.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <SDL_rect.h>
#include <SDL_stdinc.h>

struct SDL_Surface;
struct SDL_PixelFormat;

namespace engine::sdl {

enum class RasterPriority { Frame = 0, Size = 1, Warm = 2 };

struct RasterTask {
    std::shared_ptr<const std::string> svg;
    int width = 0, height = 0;  // as the SVG reader takes them (0: by the other side, or the file's own)
    // Greater than 0: first rasterised this small; if that is one flat colour it stands for
    // the whole picture, which is then never rasterised large.
    int probe_width = 0, probe_height = 0;
    // Only the probe: nothing more is made when it is not flat.
    bool probe_only = false;
    // A large picture made in horizontal bands side by side (after the probe, if any): each
    // band's SVG is made `width` × its height and they are put together top to bottom.
    struct Band {
        std::shared_ptr<const std::string> svg;
        int height = 0;
    };
    std::vector<Band> bands;
    // Also find the rectangle past which every pixel is clear (Raster::shown).
    bool trim = false;
};

// What a task made. Move-only; frees its surfaces.
struct Raster {
    SDL_Surface* surface = nullptr;  // ARGB8888; null when the task failed or found a flat probe
    bool flat = false, opaque = false;
    Uint32 first = 0;                // the first pixel, ARGB8888
    int width = 0, height = 0;
    bool probed = false;             // a probe was made (and `probe_flat` says what it found)
    bool probe_flat = false;
    size_t pixels = 0;               // rasterised, probe included
    bool on_waiting_thread = false;  // made by a thread that was waiting for it, not a worker
    std::string error;               // empty on success
    // With RasterTask::trim, of a see-through picture: the rectangle outside which every pixel
    // is clear (all four bytes 0), grown by one clear pixel on each side it cuts, so that a
    // smoothed turn or stretch reading across its edge reads the same clear pixels as in the
    // whole picture. Otherwise the whole picture.
    SDL_Rect shown{};
    // The surface holds only `shown` (a large picture put together from bands, cut as it is):
    // its pixels are the whole picture's there.
    bool surface_cut = false;

    Raster() = default;
    Raster(Raster&& o) noexcept;
    Raster& operator=(Raster&& o) noexcept;
    Raster(const Raster&) = delete;
    Raster& operator=(const Raster&) = delete;
    ~Raster();

    SDL_Surface* base = nullptr;  // what `surface` views, when it is a view
};

// The rectangle of `s` (ARGB8888) as Raster::shown has it; the whole when nothing is clear at
// its edges, empty (w = 0) when every pixel is clear.
SDL_Rect shown_rect(const SDL_Surface* s);

// Rasterises `task` on the calling thread.
Raster rasterise(const RasterTask& task);
// `surface` (taken over; null: an error from SDL_image) as ARGB8888 pixels, scanned
// (`edges`: as a probe, whose last row and column may be partly covered).
Raster from_surface(SDL_Surface* surface, bool edges = false);

class RasterPool {
public:
    using Id = std::uint64_t;
    // min(4, cores − 1) worker threads; none on a single core.
    static int default_threads();

    explicit RasterPool(int threads = default_threads());
    ~RasterPool();  // drops what is queued, joins the threads
    RasterPool(const RasterPool&) = delete;
    RasterPool& operator=(const RasterPool&) = delete;

    int threads() const { return static_cast<int>(workers_.size()); }

    Id submit(RasterTask task, RasterPriority priority);
    // Moves a queued task ahead (never back); no effect once it runs.
    void raise(Id id, RasterPriority priority);
    // Takes a task out of the queue if it has not started (true); a started one goes on.
    bool cancel(Id id);
    // Forgets a task: out of the queue, or its result thrown away when it is done.
    void drop(Id id);
    // Whether `id` is done; its result is then moved into `out` and forgotten.
    bool take(Id id, Raster& out);
    // Blocks until `id` is done (running it here when it is still queued, and other queued
    // frame tasks while a worker has it), then as take(). An unknown id gives a Raster with an error.
    Raster wait(Id id);
    // Blocks until nothing is queued or running, running nothing itself (tests).
    void wait_idle();
    // While paused the workers start nothing (tests that need a task to stay queued).
    void pause(bool on);
    // On (the software renderer): a thread that has made a large picture has the memory of its
    // texture made ready too (sdl_large_blocks.h), so making the texture touches no new pages.
    void prepare_textures(bool on) { prepare_textures_ = on; }

private:
    // A task's pieces: the whole (band -1), its probe before its bands (-2), or a band.
    struct Queued {
        Id id;
        int band;
        RasterPriority priority;
        RasterTask task;
    };
    // A task until its result is stored: what is left of it and the bands made so far.
    struct Job {
        RasterPriority priority;
        int left = 1, running = 0;
        bool dropped = false;
        int width = 0;
        bool trim = false;
        std::vector<RasterTask::Band> bands;  // still to be queued (after the probe)
        std::vector<Raster> parts;
        size_t probe_pixels = 0;
    };
    void finish(std::unique_lock<std::mutex>& lock, Id id, int band, Raster r);
    void queue_bands(Id id, Job& job);
    void raise_locked(Id id, RasterPriority priority = RasterPriority::Frame);
    void work();
    // Runs the best queued task of priority at most `limit` on this thread; false when there
    // is none. `lock` is held on entry and on return.
    bool run_one(std::unique_lock<std::mutex>& lock, RasterPriority limit, bool waiting);
    std::deque<Queued>::iterator best(RasterPriority limit);

    std::mutex mutex_;
    std::condition_variable work_ready_, done_;
    std::deque<Queued> queue_;
    std::map<Id, Raster> done_results_;
    std::map<Id, Job> jobs_;
    int busy_ = 0;  // pieces being made or put together
    Id next_ = 1;
    bool stopping_ = false, paused_ = false;
    std::atomic<bool> prepare_textures_{false};
    std::vector<std::thread> workers_;
    std::vector<SDL_PixelFormat*> held_formats_;
};

}  // namespace engine::sdl
