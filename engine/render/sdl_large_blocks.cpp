#include "engine/render/sdl_large_blocks.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)

#include <SDL.h>
#include <sys/mman.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace engine::sdl::large_blocks {

namespace {
constexpr size_t kLarge = 4u << 20;  // as the game's own malloc maps blocks apart from its heap
// Pictures from this size get a block made ready too (a figure of 1490×596, 3.5 MB, landing
// mid-zoom faulted on fresh memory as the sky did); smaller allocations with none ready go to
// SDL's allocator as before.
constexpr size_t kReadyFrom = 1u << 20;
constexpr size_t kPage = 4096;
// What SDL adds to a surface's pixels (its alignment and a pointer), and a little more: a
// ready block serves an allocation at most this much smaller than itself.
constexpr size_t kHeader = 512;
constexpr size_t kSlack = 64u << 10;
// A zoom at 1920×1080 has a sky (27 MB), a road (11 MB) and a few 9 MB figures in flight at
// once: with room for one sky only, the next picture of a zoom landed on fresh memory.
constexpr size_t kMostReady = 96u << 20;
constexpr auto kReadyFor = std::chrono::seconds(1);

using Clock = std::chrono::steady_clock;

struct Block {
    void* base;
    size_t length;
    Clock::time_point made;
};

struct State {
    SDL_malloc_func malloc_fn = nullptr;
    SDL_calloc_func calloc_fn = nullptr;
    SDL_realloc_func realloc_fn = nullptr;
    SDL_free_func free_fn = nullptr;
    std::thread::id owner;
    std::mutex mutex;
    std::unordered_map<void*, size_t> live;  // blocks given out: base, length
    std::vector<Block> ready;
    size_t ready_bytes = 0;
    std::vector<Block> to_unmap;
    std::vector<size_t> asked;         // bytes of pictures asked for with prepare_elsewhere
    std::vector<size_t> asked_making;  // lengths of those being made ready
    std::condition_variable unmap_wanted;
    std::condition_variable made;  // one asked for is ready, or is not coming
};

// Never destroyed: SDL may free a block while the process exits.
State* state = nullptr;

size_t round_up(size_t n) { return (n + kPage - 1) / kPage * kPage; }

// Under the lock: ready blocks waited for too long go back.
void expire_locked(Clock::time_point now) {
    for (size_t i = 0; i < state->ready.size();) {
        if (now - state->ready[i].made < kReadyFor) {
            ++i;
            continue;
        }
        state->ready_bytes -= state->ready[i].length;
        state->to_unmap.push_back(state->ready[i]);
        state->ready[i] = state->ready.back();
        state->ready.pop_back();
        state->unmap_wanted.notify_one();
    }
}

// On the main thread, a ready block for `n` bytes; null when there is none.
void* take_ready(size_t n) {
    if (std::this_thread::get_id() != state->owner) return nullptr;
    const size_t length = round_up(n);
    auto fits = [length](size_t have) { return have >= length && have <= length + kSlack; };
    std::unique_lock lock(state->mutex);
    for (;;) {
        expire_locked(Clock::now());
        for (size_t i = 0; i < state->ready.size(); ++i) {
            const Block b = state->ready[i];
            if (!fits(b.length)) continue;
            state->ready[i] = state->ready.back();
            state->ready.pop_back();
            state->ready_bytes -= b.length;
            state->live.emplace(b.base, b.length);
            return b.base;
        }
        // One asked for on the blocks' thread is waited for: its pages come in sooner than a
        // fresh block's would here, and it is not left over beside a second one.
        bool coming = std::any_of(state->asked_making.begin(), state->asked_making.end(), fits) ||
                      std::any_of(state->asked.begin(), state->asked.end(), [&](size_t bytes) { return fits(round_up(bytes + kHeader)); });
        if (!coming) return nullptr;
        state->made.wait(lock);
    }
}

void* take(size_t n) {
    const size_t length = round_up(n);
    if (void* ready = take_ready(n)) return ready;
    // None ready on the main thread: SDL clears the whole block at once, and having the system
    // fill it in one call costs about two thirds of taking a page fault every 4 KiB.
    const int populate = std::this_thread::get_id() == state->owner ? MAP_POPULATE : 0;
    void* p = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | populate, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    std::lock_guard lock(state->mutex);
    state->live.emplace(p, length);
    return p;
}

// The length of a block given out here (0: not one of them), which is then no longer ours.
size_t give_back(void* p) {
    std::lock_guard lock(state->mutex);
    auto it = state->live.find(p);
    if (it == state->live.end()) return 0;
    const size_t length = it->second;
    state->live.erase(it);
    state->to_unmap.push_back({p, length, Clock::now()});
    state->unmap_wanted.notify_one();
    return length;
}

void* large_malloc(size_t n) {
    if (n >= kLarge) return take(n);
    if (void* ready = n >= kReadyFrom ? take_ready(n) : nullptr) return ready;
    return state->malloc_fn(n);
}

void* large_calloc(size_t count, size_t size) {
    if (size != 0 && count > static_cast<size_t>(-1) / size) return nullptr;
    // Fresh mappings, and ready blocks touched with zeros, read as zeros.
    const size_t n = count * size;
    if (n >= kLarge) return take(n);
    if (void* ready = n >= kReadyFrom ? take_ready(n) : nullptr) return ready;
    return state->calloc_fn(count, size);
}

size_t length_of(void* p) {
    std::lock_guard lock(state->mutex);
    auto it = state->live.find(p);
    return it == state->live.end() ? 0 : it->second;
}

void large_free(void* p) {
    if (p && give_back(p) == 0) state->free_fn(p);
}

void* large_realloc(void* p, size_t n) {
    const size_t had = p ? length_of(p) : 0;
    if (had == 0) return p || n < kLarge ? state->realloc_fn(p, n) : take(n);
    void* moved = large_malloc(n);
    if (!moved) return nullptr;
    std::memcpy(moved, p, std::min(had, n));
    give_back(p);
    return moved;
}

// A block for a picture of `bytes`, touched, ready for the main thread to take; `asked`: one
// asked for with prepare_elsewhere, counted as coming until it is ready.
void prepare_now(size_t bytes, bool asked) {
    const size_t length = round_up(bytes + kHeader);
    {
        std::lock_guard lock(state->mutex);
        if (asked) state->asked.erase(std::find(state->asked.begin(), state->asked.end(), bytes));
        expire_locked(Clock::now());
        if (state->ready_bytes + length > kMostReady) {
            if (asked) state->made.notify_all();  // not coming
            return;
        }
        state->ready_bytes += length;  // counted while it is made
        if (asked) state->asked_making.push_back(length);
    }
    void* p = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p != MAP_FAILED)
        for (size_t at = 0; at < length; at += kPage) static_cast<volatile char*>(p)[at] = 0;
    std::lock_guard lock(state->mutex);
    state->ready_bytes -= length;
    if (asked) {
        state->asked_making.erase(std::find(state->asked_making.begin(), state->asked_making.end(), length));
        state->made.notify_all();
    }
    if (p == MAP_FAILED) return;
    state->ready.push_back({p, length, Clock::now()});
    state->ready_bytes += length;
}

void unmap_loop() {
    std::unique_lock lock(state->mutex);
    for (;;) {
        // Woken now and then too, so ready blocks nobody took go back.
        state->unmap_wanted.wait_for(lock, std::chrono::milliseconds(500),
                                     [] { return !state->to_unmap.empty() || !state->asked.empty(); });
        expire_locked(Clock::now());
        std::vector<Block> going;
        going.swap(state->to_unmap);
        std::vector<size_t> asked = state->asked;  // each taken off the list as it is made
        lock.unlock();
        for (const Block& b : going) munmap(b.base, b.length);
        for (size_t bytes : asked) prepare_now(bytes, true);
        lock.lock();
    }
}
}  // namespace

void install() {
    static std::once_flag once;
    std::call_once(once, [] {
        auto* s = new State;
        SDL_GetMemoryFunctions(&s->malloc_fn, &s->calloc_fn, &s->realloc_fn, &s->free_fn);
        s->owner = std::this_thread::get_id();
        state = s;
        std::thread(unmap_loop).detach();
        if (SDL_SetMemoryFunctions(large_malloc, large_calloc, large_realloc, large_free) != 0) state->owner = {};
    });
}

void prepare(size_t bytes) {
    if (!state || state->owner == std::thread::id{} || bytes + kHeader < kReadyFrom) return;
    prepare_now(bytes, false);
}

void prepare_elsewhere(size_t bytes) {
    if (!state || state->owner == std::thread::id{} || bytes + kHeader < kReadyFrom) return;
    std::lock_guard lock(state->mutex);
    state->asked.push_back(bytes);
    state->unmap_wanted.notify_one();
}

size_t ready_bytes() {
    if (!state) return 0;
    std::lock_guard lock(state->mutex);
    return state->ready_bytes;
}

}  // namespace engine::sdl::large_blocks

#else

namespace engine::sdl::large_blocks {
void install() {}
void prepare(size_t) {}
void prepare_elsewhere(size_t) {}
size_t ready_bytes() { return 0; }
}  // namespace engine::sdl::large_blocks

#endif
