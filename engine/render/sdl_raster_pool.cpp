#include "engine/render/sdl_raster_pool.h"

#include "engine/render/sdl_large_blocks.h"
#include "engine/render/sdl_workers.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <utility>

namespace engine::sdl {

namespace {

SDL_Surface* rasterise_svg(const std::string& text, int width, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    if (!rw) return nullptr;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    return s;
}

// The pixels as ARGB8888, the layout of the frame. The SVG reader's RGBA bytes are swapped in
// place (a full-screen picture is tens of MB; a converted copy would double that at once).
// The result is `surface` itself, a view of its pixels, or a converted copy; null on failure.
SDL_Surface* as_argb(SDL_Surface* surface) {
    if (surface->format->format == SDL_PIXELFORMAT_ARGB8888) return surface;
    if (SDL_BYTEORDER == SDL_LIL_ENDIAN && surface->format->format == SDL_PIXELFORMAT_RGBA32 && !SDL_MUSTLOCK(surface)) {
        for (int y = 0; y < surface->h; ++y) {
            Uint8* p = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
            for (int x = 0; x < surface->w; ++x, p += 4) std::swap(p[0], p[2]);
        }
        return SDL_CreateRGBSurfaceWithFormatFrom(surface->pixels, surface->w, surface->h, 32, surface->pitch,
                                                  SDL_PIXELFORMAT_ARGB8888);
    }
    return SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
}

// `edges`: the last row and column may be the first pixel's colour partly covered (the file's
// shape rarely lands on whole pixels of a small probe); a picture that is one colour but for
// that edge still counts as flat.
void scan(const SDL_Surface* s, Raster& r, bool edges = false) {
    r.flat = r.opaque = true;
    r.first = *static_cast<const Uint32*>(s->pixels);
    auto same_colour = [&](Uint32 p) {
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((r.first >> shift) & 0xFF)) > 2) return false;
        return true;
    };
    for (int y = 0; y < s->h && (r.flat || r.opaque); ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        const bool last_row = edges && y == s->h - 1 && s->h > 2;
        for (int x = 0; x < s->w; ++x) {
            const bool edge = last_row || (edges && x == s->w - 1 && s->w > 2);
            r.flat = r.flat && (row[x] == r.first || (edge && same_colour(row[x])));
            r.opaque = r.opaque && (row[x] >> 24) == 0xFF;
        }
    }
}

// An ARGB8888 surface whose pixels are not cleared first: SDL clears a new surface, which
// makes all of it resident at once, while the bands that fill it are still held.
SDL_Surface* unfilled_surface(int width, int height) {
    const size_t pitch = static_cast<size_t>(width) * 4;
    void* pixels = SDL_malloc(pitch * static_cast<size_t>(height));
    if (!pixels) {
        SDL_OutOfMemory();
        return nullptr;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, static_cast<int>(pitch), SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        SDL_free(pixels);
        return nullptr;
    }
    s->flags &= ~SDL_PREALLOC;  // its pixels are its own: freed with it
    return s;
}

bool clear_row(const Uint32* row, int from, int to) {
    for (int x = from; x < to; ++x)
        if (row[x]) return false;
    return true;
}

void free_surfaces(Raster& r) {
    if (r.surface) SDL_FreeSurface(r.surface);
    if (r.base && r.base != r.surface) SDL_FreeSurface(r.base);
    r.surface = r.base = nullptr;
}

}  // namespace

Raster::Raster(Raster&& o) noexcept { *this = std::move(o); }

Raster& Raster::operator=(Raster&& o) noexcept {
    if (this == &o) return *this;
    free_surfaces(*this);
    surface = std::exchange(o.surface, nullptr);
    surface_cut = o.surface_cut;
    base = std::exchange(o.base, nullptr);
    flat = o.flat;
    opaque = o.opaque;
    first = o.first;
    width = o.width;
    height = o.height;
    probed = o.probed;
    probe_flat = o.probe_flat;
    pixels = o.pixels;
    on_waiting_thread = o.on_waiting_thread;
    error = std::move(o.error);
    shown = o.shown;
    return *this;
}

Raster::~Raster() { free_surfaces(*this); }

namespace {
// The smallest rectangle of the first w × h pixels of `s` outside which every pixel is clear
// (w = 0: all of them are).
SDL_Rect content_rect(const SDL_Surface* s, int w, int h) {
    auto row = [&](int y) { return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch); };
    int y0 = 0, y1 = h;
    while (y0 < y1 && clear_row(row(y0), 0, w)) ++y0;
    if (y0 == y1) return {0, 0, 0, 0};
    while (clear_row(row(y1 - 1), 0, w)) --y1;
    // Each row only looked at where it could widen what is found so far.
    int x0 = w, x1 = 0;
    for (int y = y0; y < y1; ++y) {
        const Uint32* r = row(y);
        for (int x = 0; x < x0; ++x)
            if (r[x]) {
                x0 = x;
                break;
            }
        for (int x = w - 1; x >= std::max(x1, x0); --x)
            if (r[x]) {
                x1 = x + 1;
                break;
            }
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// `r` with one clear pixel kept beyond each edge that cuts the w × h picture.
SDL_Rect with_margin(SDL_Rect r, int w, int h) {
    const int x0 = std::max(0, r.x - 1), y0 = std::max(0, r.y - 1);
    const int x1 = std::min(w, r.x + r.w + 1), y1 = std::min(h, r.y + r.h + 1);
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

SDL_Rect shown_rect(const SDL_Surface* s) {
    const SDL_Rect r = content_rect(s, s->w, s->h);
    return r.w > 0 ? with_margin(r, s->w, s->h) : r;
}

Raster from_surface(SDL_Surface* surface, bool edges) {
    Raster r;
    if (!surface || surface->w <= 0 || surface->h <= 0) {
        r.error = surface ? "has no drawable area" : std::string("cannot be read: ") + IMG_GetError();
        if (surface) SDL_FreeSurface(surface);
        return r;
    }
    SDL_Surface* argb = as_argb(surface);
    if (!argb) {
        r.error = std::string("cannot convert pixels: ") + SDL_GetError();
        SDL_FreeSurface(surface);
        return r;
    }
    r.surface = argb;
    r.base = surface;
    r.width = argb->w;
    r.height = argb->h;
    r.pixels = static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h);
    r.shown = {0, 0, argb->w, argb->h};
    scan(argb, r, edges);
    return r;
}

Raster rasterise(const RasterTask& task) {
    const std::string& text = task.svg ? *task.svg : std::string();
    size_t probe_pixels = 0;
    bool probed = false;
    if (task.probe_width > 0 || task.probe_height > 0) {
        Raster probe = from_surface(rasterise_svg(text, task.probe_width, task.probe_height), true);
        if (probe.error.empty()) {
            probed = true;
            probe_pixels = probe.pixels;
            if (probe.flat || task.probe_only) {
                free_surfaces(probe);
                probe.probed = true;
                probe.probe_flat = probe.flat;
                return probe;
            }
        } else if (task.probe_only) {
            return probe;
        }
    }
    Raster r = from_surface(rasterise_svg(text, task.width, task.height));
    r.pixels += probe_pixels;
    r.probed = probed;
    if (r.flat) free_surfaces(r);  // a fill: no pixels kept
    if (task.trim && r.surface && !r.opaque) r.shown = shown_rect(r.surface);
    return r;
}

int RasterPool::default_threads() {
    int cores = SDL_GetCPUCount();
    return std::clamp(cores - 1, 0, 4);
}

RasterPool::RasterPool(int threads) {
    // SDL shares one pixel-format record per format among all surfaces, made on first use and
    // freed with the last surface; held here from before the workers start, the records the
    // workers' surfaces use are never made or freed while they run.
    if (threads > 0)
        for (Uint32 f : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_ARGB8888}) held_formats_.push_back(SDL_AllocFormat(f));
    for (int i = 0; i < threads; ++i) workers_.emplace_back([this] { work(); });
}

RasterPool::~RasterPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    work_ready_.notify_all();
    for (std::thread& t : workers_) t.join();
    for (SDL_PixelFormat* f : held_formats_)
        if (f) SDL_FreeFormat(f);
}

RasterPool::Id RasterPool::submit(RasterTask task, RasterPriority priority) {
    Id id;
    {
        std::lock_guard lock(mutex_);
        id = next_++;
        Job& job = jobs_[id];
        job.priority = priority;
        if (task.bands.size() < 2) {
            task.bands.clear();
            queue_.push_back({id, -1, priority, std::move(task)});
        } else {
            job.width = task.width;
            job.trim = task.trim;
            job.bands = std::move(task.bands);
            job.parts.resize(job.bands.size());
            job.left = static_cast<int>(job.bands.size());
            if (task.probe_width > 0 || task.probe_height > 0) {
                // The probe first: a file of one colour is then never made in bands at all.
                task.probe_only = true;
                queue_.push_back({id, -2, priority, std::move(task)});
            } else {
                queue_bands(id, job);
            }
        }
    }
    work_ready_.notify_all();
    return id;
}

void RasterPool::queue_bands(Id id, Job& job) {
    for (size_t i = 0; i < job.bands.size(); ++i) {
        RasterTask band;
        band.svg = std::move(job.bands[i].svg);
        band.width = job.width;
        band.height = job.bands[i].height;
        queue_.push_back({id, static_cast<int>(i), job.priority, std::move(band)});
    }
    job.bands.clear();
}

void RasterPool::raise(Id id, RasterPriority priority) {
    std::lock_guard lock(mutex_);
    raise_locked(id, priority);
}

void RasterPool::raise_locked(Id id, RasterPriority priority) {
    if (auto j = jobs_.find(id); j != jobs_.end() && priority < j->second.priority) j->second.priority = priority;
    for (Queued& q : queue_)
        if (q.id == id && priority < q.priority) q.priority = priority;
}

bool RasterPool::cancel(Id id) {
    std::lock_guard lock(mutex_);
    auto j = jobs_.find(id);
    if (j == jobs_.end() || j->second.running > 0) return false;
    const size_t pieces = j->second.parts.empty() ? 1 : j->second.parts.size();
    if (std::count_if(queue_.begin(), queue_.end(), [&](const Queued& x) { return x.id == id; }) !=
        static_cast<std::ptrdiff_t>(j->second.bands.empty() ? pieces : 1))
        return false;  // a piece is made already
    std::erase_if(queue_, [&](const Queued& x) { return x.id == id; });
    jobs_.erase(j);
    return true;
}

void RasterPool::drop(Id id) {
    std::lock_guard lock(mutex_);
    std::erase_if(queue_, [&](const Queued& x) { return x.id == id; });
    if (auto j = jobs_.find(id); j != jobs_.end()) {
        if (j->second.running > 0)
            j->second.dropped = true;
        else
            jobs_.erase(j);
    }
    done_results_.erase(id);
}

void RasterPool::pause(bool on) {
    {
        std::lock_guard lock(mutex_);
        paused_ = on;
    }
    work_ready_.notify_all();
}

bool RasterPool::take(Id id, Raster& out) {
    std::lock_guard lock(mutex_);
    auto it = done_results_.find(id);
    if (it == done_results_.end()) return false;
    out = std::move(it->second);
    done_results_.erase(it);
    return true;
}

std::deque<RasterPool::Queued>::iterator RasterPool::best(RasterPriority limit) {
    auto pick = queue_.end();
    for (auto it = queue_.begin(); it != queue_.end(); ++it)
        if (it->priority <= limit && (pick == queue_.end() || it->priority < pick->priority)) pick = it;
    return pick;
}

bool RasterPool::run_one(std::unique_lock<std::mutex>& lock, RasterPriority limit, bool waiting) {
    auto pick = best(limit);
    if (pick == queue_.end()) return false;
    Queued q = std::move(*pick);
    queue_.erase(pick);
    ++jobs_[q.id].running;
    ++busy_;
    lock.unlock();
    Raster r = rasterise(q.task);
    r.on_waiting_thread = waiting;
    if (q.band == -1 && r.surface && !r.flat && prepare_textures_)
        large_blocks::prepare(static_cast<size_t>(r.shown.h) * static_cast<size_t>(r.shown.w) * 4);
    q.task.svg.reset();  // off the lock: the last owner of a text frees it
    lock.lock();
    finish(lock, q.id, q.band, std::move(r));
    --busy_;
    lock.unlock();
    done_.notify_all();
    work_ready_.notify_all();
    lock.lock();
    return true;
}

// Puts a made piece in its place; the last band puts the picture together (off the lock).
void RasterPool::finish(std::unique_lock<std::mutex>& lock, Id id, int band, Raster r) {
    auto j = jobs_.find(id);
    Job& job = j->second;
    --job.running;
    if (band == -2) {
        job.probe_pixels = r.pixels;
        if (!r.error.empty() || r.probe_flat || job.dropped) {
            if (!job.dropped) done_results_[id] = std::move(r);
            if (job.running == 0) jobs_.erase(j);
            return;
        }
        queue_bands(id, job);
        return;
    }
    if (band == -1) {
        if (!job.dropped) done_results_[id] = std::move(r);
        jobs_.erase(j);
        return;
    }
    job.parts[static_cast<size_t>(band)] = std::move(r);
    if (--job.left > 0) {
        if (job.dropped && job.running == 0 && job.bands.empty()) {
            std::erase_if(queue_, [&](const Queued& x) { return x.id == id; });
            jobs_.erase(j);
        }
        return;
    }
    if (job.dropped) {
        if (job.running == 0) jobs_.erase(j);
        return;
    }
    std::vector<Raster> parts = std::move(job.parts);
    const int width = job.width;
    const bool trim = job.trim;
    const size_t probe = job.probe_pixels;
    ++job.running;
    lock.unlock();
    Raster whole;
    whole.width = width;
    whole.flat = whole.opaque = true;
    whole.first = parts[0].first;
    whole.probed = probe > 0;
    whole.pixels = probe;
    for (const Raster& p : parts) {
        if (!p.error.empty() && whole.error.empty()) whole.error = p.error;
        whole.height += p.height;
        whole.pixels += p.pixels;
        whole.flat = whole.flat && p.flat && p.first == whole.first;
        whole.opaque = whole.opaque && p.opaque;
        whole.on_waiting_thread = whole.on_waiting_thread || p.on_waiting_thread;
    }
    // With `trim`, only the rectangle outside which every pixel is clear (and a clear pixel
    // beyond each cut edge) is put together: the whole picture is never held.
    SDL_Rect keep{0, 0, width, whole.height};
    if (trim && whole.error.empty() && !whole.flat && !whole.opaque) {
        int x0 = width, y0 = whole.height, x1 = 0, y1 = 0;
        int y = 0;
        for (const Raster& p : parts) {
            SDL_Rect r{};
            if (p.surface)
                r = content_rect(p.surface, std::min(width, p.surface->w), std::min(p.height, p.surface->h));
            else if (p.first != 0)
                r = {0, 0, width, p.height};
            if (r.w > 0) {
                x0 = std::min(x0, r.x);
                x1 = std::max(x1, r.x + r.w);
                y0 = std::min(y0, y + r.y);
                y1 = std::max(y1, y + r.y + r.h);
            }
            y += p.height;
        }
        if (x1 > x0 && y1 > y0) keep = with_margin({x0, y0, x1 - x0, y1 - y0}, width, whole.height);
    }
    if (whole.error.empty() && !whole.flat) {
        whole.surface = unfilled_surface(keep.w, keep.h);
        if (!whole.surface) whole.error = std::string("no memory for the picture: ") + SDL_GetError();
        int y = 0;
        for (Raster& p : parts) {
            if (!whole.surface) break;
            const int height = p.height;
            // The band's rows within what is kept, in the kept picture's rows.
            const int i0 = std::max(0, keep.y - y), i1 = std::min(height, keep.y + keep.h - y);
            if (p.surface) {
                // Every byte of the kept rows is written (what the band lacks, as a cleared
                // picture would have it), and the band goes as soon as it is in.
                const int have = std::clamp(p.surface->w - keep.x, 0, keep.w);
                const size_t row = static_cast<size_t>(have) * 4;
                const size_t pitch = static_cast<size_t>(whole.surface->pitch);
                for (int i = i0; i < i1; ++i) {
                    Uint8* to = static_cast<Uint8*>(whole.surface->pixels) + static_cast<size_t>(y + i - keep.y) * pitch;
                    const size_t copied = i < p.surface->h ? row : 0;
                    if (copied)
                        std::memcpy(to, static_cast<const Uint8*>(p.surface->pixels) + static_cast<size_t>(i) * p.surface->pitch + static_cast<size_t>(keep.x) * 4,
                                    copied);
                    std::memset(to + copied, 0, pitch - copied);
                }
                p = Raster();
            } else if (i1 > i0) {
                SDL_Rect rows{0, y + i0 - keep.y, keep.w, i1 - i0};  // a band of one colour keeps no pixels
                SDL_FillRect(whole.surface, &rows, p.first);
            }
            y += height;
        }
    }
    parts.clear();
    if (whole.surface) {
        whole.shown = keep;
        whole.surface_cut = keep.w != width || keep.h != whole.height;
    }
    if (whole.surface && prepare_textures_)
        large_blocks::prepare(static_cast<size_t>(whole.shown.h) * static_cast<size_t>(whole.shown.w) * 4);
    lock.lock();
    j = jobs_.find(id);
    if (!j->second.dropped) done_results_[id] = std::move(whole);
    jobs_.erase(j);
}

void RasterPool::work() {
    work_below_the_frame();
    std::unique_lock lock(mutex_);
    while (true) {
        work_ready_.wait(lock, [&] { return stopping_ || (!paused_ && !queue_.empty()); });
        if (stopping_) return;
        run_one(lock, RasterPriority::Warm, false);
    }
}

Raster RasterPool::wait(Id id) {
    std::unique_lock lock(mutex_);
    while (true) {
        if (auto it = done_results_.find(id); it != done_results_.end()) {
            Raster out = std::move(it->second);
            done_results_.erase(it);
            return out;
        }
        if (jobs_.count(id) == 0) {
            Raster unknown;
            unknown.error = "no such picture task";
            return unknown;
        }
        // Waited for: its pieces run now, here if no worker is free first; while workers
        // have them, this thread helps with the frame's other pictures.
        raise_locked(id);
        if (!run_one(lock, RasterPriority::Frame, true)) done_.wait(lock);
    }
}

void RasterPool::wait_idle() {
    std::unique_lock lock(mutex_);
    if (workers_.empty()) return;
    done_.wait(lock, [&] { return queue_.empty() && busy_ == 0; });
}

}  // namespace engine::sdl
