// The SDL renderer: each frame turns the World's draw list (sdl_draw_list.h) into draws
// (sdl_draws.h), sends them (sdl_blitter.h) into an off-screen picture, the still ones
// beneath the rest through the backdrop (sdl_backdrop.h), shows it, and keeps it for screen
// captures. make_sdl_renderer at the end picks SDL's renderer for a window.
#include <cstring>
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/resource.h>
#include <time.h>
#endif

#include "engine/core/world.h"
#include "engine/render/render.h"
#include "engine/render/renderer.h"
#include "engine/render/sdl_backdrop.h"
#include "engine/render/sdl_blitter.h"
#include "engine/render/sdl_clock.h"
#include "engine/render/sdl_draw_list.h"
#include "engine/render/sdl_draws.h"
#include "engine/render/sdl_large_blocks.h"
#include "engine/render/sdl_sprite_cache.h"
#include "engine/render/sdl_stand_ins.h"
#include "engine/render/sdl_text_cache.h"
#include "engine/render/sdl_warm.h"
#include "engine/ui/ui.h"

namespace engine {

namespace {

using sdl::to_byte;

// No alpha byte: the frame is opaque, and pictures blend onto it on SDL's fast path.
constexpr Uint32 kFrameFormat = SDL_PIXELFORMAT_RGB888;

SDL_Texture* white_pixel(SDL_Renderer* renderer) {
    if (!renderer) return nullptr;
    SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
    if (!white) return nullptr;
    SDL_FillRect(white, nullptr, 0xFFFFFFFFu);
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, white);
    SDL_FreeSurface(white);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

class SdlRenderer final : public Renderer {
public:
    // Takes ownership of `renderer` (null: draws nothing).
    SdlRenderer(SDL_Renderer* renderer, SdlRendererOptions options)
        : owner_(renderer),
          renderer_(renderer),
          options_(options),
          sprites_(renderer),
          texts_(renderer),
          white_(white_pixel(renderer)),
          draws_(sprites_, texts_, white_),
          blitter_(renderer, options.own_turns) {
        if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        draws_.set_parts(options.zoomed_parts);
        sprites_.set_background(options.background_pictures);
        sprites_.set_trim(options.trim_pictures);
    }

    ~SdlRenderer() override {
        if (backdrop_log_)
            std::fprintf(stderr, "BACKDROP: %ld frames, %ld of %ld draws kept, %ld composings in %.1f ms\n", backdrop_frames_,
                         kept_sum_, draws_sum_, composes_, compose_ms_);
        if (last_frame_) SDL_FreeSurface(last_frame_);
        if (target_) SDL_DestroyTexture(target_);
        if (backdrop_picture_) SDL_DestroyTexture(backdrop_picture_);
        if (backdrop_copy_) SDL_DestroyTexture(backdrop_copy_);
        if (white_) SDL_DestroyTexture(white_);
    }

    void use_assets(const Assets& assets) override {
        sprites_.set_assets(&assets);
        texts_.set_assets(&assets);
    }

    void render(World& world, Vec2) override {
        if (!renderer_) return;
        Uint64 started = backdrop_log_ ? SDL_GetPerformanceCounter() : 0;
        if (backdrop_log_) usage_ = thread_usage();
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
        SDL_Rect shown = shown_part(w, h);
        bool barred = shown.w != w || shown.h != h;
        w = shown.w;
        h = shown.h;
        screen_ = {static_cast<float>(w), static_cast<float>(h)};
        bool offscreen = use_target(w, h);
        if (!offscreen) {
            // Drawing straight on the window: the bars first, then the view inside them.
            SDL_RenderSetViewport(renderer_, nullptr);
            if (barred) {
                SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
                SDL_RenderClear(renderer_);
            }
            SDL_RenderSetViewport(renderer_, barred ? &shown : nullptr);
        }

        list_.build(world, screen_);
        sprites_.set_screen(w, h);
        if (scene_replaced_) leave_scene();
        build_draws();
        settle_released();
        if (backdrop_log_) phase(0, started);
        Color bg = list_.background();
        SDL_Color clear{to_byte(bg.r), to_byte(bg.g), to_byte(bg.b), 255};
        size_t kept = offscreen && options_.keep_backdrop ? draw_backdrop(clear, w, h) : 0;
        if (kept == 0) {
            SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
            if (offscreen || !barred) {
                SDL_RenderClear(renderer_);
            } else {
                SDL_Rect all{0, 0, w, h};  // a clear would paint the bars too
                SDL_RenderFillRect(renderer_, &all);
            }
        }
        if (backdrop_log_) phase(1, started);
        send(kept, draws_.blits().size());
        draw_debug_lines();
        if (backdrop_log_) phase(2, started);

        if (offscreen) {
            show_target(shown, barred);
        } else {
            keep_frame(w, h);  // no off-screen pictures here: read the frame back before it is shown
        }
        SDL_RenderPresent(renderer_);
        have_frame_ = true;
        if (backdrop_log_) phase(3, started);
        warm_.after_frame(world, list_, sprites_, screen_);
        sprites_.end_frame();
        texts_.end_frame();
        settle_released();
        blitter_.end_frame();
        if (backdrop_log_) log_frame(started, kept > 0 ? kept - backdrop_.left_out().size() : 0);
    }

    std::vector<TextFit> text_fits() const override { return draws_.text_fits(); }
    void scene_replaced() override { scene_replaced_ = true; }
    // Not for the scene just left: its stand-ins go with it.
    bool holding_curtain() const override { return !scene_replaced_ && sprites_.standing_in(); }
    void hold_frame(World& world, Vec2 size) override {
        // Nothing has moved beneath the curtain: the last frame is shown again (drawing it
        // anew would stretch every stand-in to the whole screen once more) while the exact
        // pictures land.
        int w = 0, h = 0;
        if (!renderer_ || !target_ || !have_frame_ || SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return render(world, size);
        SDL_Rect shown = shown_part(w, h);
        if (shown.w != target_w_ || shown.h != target_h_) return render(world, size);  // the window changed size
        Uint64 started = backdrop_log_ ? SDL_GetPerformanceCounter() : 0;
        sprites_.begin_frame();
        show_target(shown, shown.w != w || shown.h != h);
        SDL_RenderPresent(renderer_);
        if (backdrop_log_ && sdl::ms_since(started) > slow_ms_)
            std::fprintf(stderr, "BACKDROP: frame %ld held in %.2f ms\n", backdrop_frames_, sdl::ms_since(started));
    }
    void set_debug_lines(std::vector<DebugLine> lines) override { debug_lines_ = std::move(lines); }

    bool capture_png(const std::filesystem::path& file, Vec2 screen_size) override {
        if (!have_frame_) {
            NullRenderer blank;
            return blank.capture_png(file, screen_size);
        }
        keep_target_frame();
        if (!last_frame_) return false;
        if (IMG_SavePNG(last_frame_, file.string().c_str()) != 0) {
            std::fprintf(stderr, "RENDER: cannot write %s: %s\n", file.string().c_str(), IMG_GetError());
            return false;
        }
        return true;
    }

    FramePixels capture_pixels() override {
        FramePixels out;
        if (!have_frame_) return out;
        keep_target_frame();
        if (!last_frame_) return out;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(last_frame_, SDL_PIXELFORMAT_RGBA32, 0);
        if (!rgba) return out;
        out.width = rgba->w;
        out.height = rgba->h;
        out.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(out.rgba.data() + static_cast<size_t>(y) * rgba->w * 4,
                        static_cast<const unsigned char*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                        static_cast<size_t>(rgba->w) * 4);
        SDL_FreeSurface(rgba);
        return out;
    }

private:
    // The frame's draws. Pictures made in the background land first; the pictures the frame
    // lacks are all asked for in a first build and made side by side (a scene's first frame,
    // the cards of a panel opening), then the frame is built again with them.
    // A picture can need another first (a part, after the look at whether the file is of one
    // colour), so a few rounds; the last waits for each picture as it is asked for.
    void build_draws() {
        sprites_.begin_frame();
        sprites_.set_stand_ins(sdl::covered(list_, screen_));
        for (int round = 0;; ++round) {
            sprites_.set_gather(round < 3);
            draws_.build(list_, screen_);
            if (!sprites_.wanted()) break;
            sprites_.wait_wanted();
        }
        sprites_.set_gather(false);
    }

    // Two pixels wide, so that an outline reads on any backdrop.
    void draw_debug_lines() {
        const sdl::Space& space = list_.world_space();
        for (const DebugLine& l : debug_lines_) {
            Vec2 a = space.to_pixel(l.a), b = space.to_pixel(l.b);
            SDL_SetRenderDrawColor(renderer_, to_byte(l.color.r), to_byte(l.color.g), to_byte(l.color.b), to_byte(l.color.a));
            bool steep = std::fabs(b.y - a.y) > std::fabs(b.x - a.x);
            for (float d : {0.0f, 1.0f})
                SDL_RenderDrawLineF(renderer_, a.x + (steep ? d : 0), a.y + (steep ? 0 : d), b.x + (steep ? d : 0), b.y + (steep ? 0 : d));
        }
    }

    // The part of a window of `w` × `h` pixels the game shows (framed_view), in pixels.
    static SDL_Rect shown_part(int w, int h) {
        FramedView view = framed_view({static_cast<float>(w), static_cast<float>(h)});
        return {static_cast<int>(view.origin.x), static_cast<int>(view.origin.y), static_cast<int>(view.size.x), static_cast<int>(view.size.y)};
    }

    // The off-screen frame copied onto the window, into `shown`, with black bars around it when `barred`.
    void show_target(const SDL_Rect& shown, bool barred) {
        SDL_SetRenderTarget(renderer_, nullptr);
        if (barred) {
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
        }
        SDL_RenderCopy(renderer_, target_, nullptr, barred ? &shown : nullptr);
    }

    // With an off-screen picture, the last frame is read back from it when first asked for.
    void keep_target_frame() {
        if (!target_) return;
        SDL_SetRenderTarget(renderer_, target_);
        keep_frame(target_w_, target_h_);
        SDL_SetRenderTarget(renderer_, nullptr);
    }

    // Before the new scene's first pictures are made: the pictures of sprites only the scene
    // left behind drew go (those the new one draws too, such as the interface's, stay), and
    // with them every turned picture, whose source may be among them. The backdrop is remade
    // from scratch, in the picture it has (released textures reset it).
    void leave_scene() {
        scene_replaced_ = false;
        std::vector<std::string_view> drawn;
        for (const sdl::DrawItem& item : list_.items()) {
            const SpriteRef* sprite = nullptr;
            switch (item.kind) {
                case sdl::DrawKind::Sprite: sprite = &static_cast<const SpriteRenderer*>(item.component)->sprite_ref; break;
                case sdl::DrawKind::Image: sprite = &static_cast<const Image*>(item.component)->sprite_ref; break;
                case sdl::DrawKind::Particles: sprite = &static_cast<const ParticleSystem*>(item.component)->particle; break;
                case sdl::DrawKind::Text: break;
            }
            if (sprite && *sprite) drawn.push_back((*sprite)->path);
        }
        sprites_.release_all_but(std::move(drawn));
        settle_released();
        if (backdrop_copy_) {  // made again when the new scene needs one
            SDL_DestroyTexture(backdrop_copy_);
            backdrop_copy_ = nullptr;
            copy_w_ = copy_h_ = 0;
            backdrop_.drop_copy();
        }
    }

    // Textures the caches released since the last look: what was made from them goes (turned
    // copies), and the backdrop is remade when it holds one, since SDL may give a new texture
    // a released one's address. Anything else stays: a card popping up over a frozen story
    // releases a size of itself every frame, and the story's turned pictures and backdrop stand.
    void settle_released() {
        released_.clear();
        bool everything = sprites_.take_released(released_);
        everything = texts_.take_released(released_) || everything;
        if (!everything && released_.empty()) return;
        blitter_.forget(released_, everything);
        if (everything)
            backdrop_stale_ = true;
        else
            backdrop_.released(released_);
    }

    void send(size_t first, size_t last) {
        blitter_.prepare(draws_.blits(), first, last, screen_);
        for (size_t i = first; i < last; ++i) {
            Uint64 t = backdrop_log_ ? SDL_GetPerformanceCounter() : 0;
            blitter_.send(draws_.blits()[i], draws_.vertices(), draws_.indices(), screen_);
            if (backdrop_log_) note_draw(i, sdl::ms_since(t));
        }
        blitter_.sent();
    }

    // For the log: the costliest draws of a frame, and when each part of it ended.
    void note_draw(size_t i, double ms) {
        auto it = std::min_element(costliest_.begin(), costliest_.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        if (ms > it->second) *it = {i, ms};
    }
    void phase(int i, Uint64 started) { phases_[i] = sdl::ms_since(started); }
    // What the main thread has used: whether a slow frame worked or waited (or was put aside
    // for other threads), and how many fresh pages it touched.
    struct Usage {
        double cpu_ms = 0;
        long waits = 0, preempted = 0, faults = 0;
    };
    static Usage thread_usage() {
        Usage u;
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        u.cpu_ms = static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
        rusage r{};
        getrusage(RUSAGE_THREAD, &r);
        u.waits = r.ru_nvcsw;
        u.preempted = r.ru_nivcsw;
        u.faults = r.ru_minflt;
#endif
        return u;
    }

    // Draws into the off-screen picture when the renderer can; false to draw on the window.
    bool use_target(int w, int h) {
        if (!targets_) return false;
        if (!target_ || target_w_ != w || target_h_ != h) {
            if (target_) SDL_DestroyTexture(target_);
            target_ = SDL_CreateTexture(renderer_, kFrameFormat, SDL_TEXTUREACCESS_TARGET, w, h);
            if (!target_) target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
            target_w_ = w;
            target_h_ = h;
            if (!target_) {
                std::fprintf(stderr, "RENDER: no off-screen picture (%s); captures read the window back each frame\n", SDL_GetError());
                targets_ = false;
                return false;
            }
        }
        return SDL_SetRenderTarget(renderer_, target_) == 0;
    }

    void keep_frame(int w, int h) {
        if (!last_frame_ || last_frame_->w != w || last_frame_->h != h) {
            if (last_frame_) SDL_FreeSurface(last_frame_);
            last_frame_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        }
        if (last_frame_) SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, last_frame_->pixels, last_frame_->pitch);
    }

    // Brings the backdrop picture up to date and copies it into the frame; returns how many
    // leading draws it stood for (0: nothing was copied, the frame still needs clearing).
    size_t draw_backdrop(SDL_Color clear, int w, int h) {
        bool reset = clear.r != backdrop_clear_.r || clear.g != backdrop_clear_.g || clear.b != backdrop_clear_.b ||
                     w != backdrop_w_ || h != backdrop_h_ || backdrop_stale_;
        backdrop_clear_ = clear;
        backdrop_stale_ = false;
        const SDL_Point screen{w, h};
        sdl::Backdrop::Plan plan = backdrop_.plan(draws_.blits(), reset, screen);
        ++backdrop_frames_;
        let_go_when_idle(plan, w, h);
        Uint64 t0 = backdrop_log_ ? SDL_GetPerformanceCounter() : 0;
        if (plan.compose > 0) {
            bool ready = screen_picture(backdrop_picture_, backdrop_w_, backdrop_h_, w, h);
            if (ready && (plan.copy || plan.from_copy)) ready = screen_picture(backdrop_copy_, copy_w_, copy_h_, w, h);
            if (ready && plan.copy)  // the picture as it stands, to start from should a draw above change
                ready = SDL_SetRenderTarget(renderer_, backdrop_copy_) == 0 && SDL_RenderCopy(renderer_, backdrop_picture_, nullptr, nullptr) == 0;
            if (!ready || SDL_SetRenderTarget(renderer_, backdrop_picture_) != 0) {
                backdrop_.forget();
                SDL_SetRenderTarget(renderer_, target_);
                return 0;
            }
            SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
            if (!SDL_RectEmpty(&plan.within)) {
                // Only where the draws it no longer holds were: put back from the copy (or
                // cleared) and drawn again from the draws between that reach into it.
                SDL_RenderSetClipRect(renderer_, &plan.within);
                if (plan.from_copy) {
                    SDL_RenderCopy(renderer_, backdrop_copy_, &plan.within, &plan.within);
                } else {
                    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                    SDL_RenderFillRect(renderer_, &plan.within);
                    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
                }
                for (size_t i = plan.compose_from; i < plan.compose; ++i) {
                    SDL_Rect t = sdl::touched(draws_.blits()[i], screen);
                    if (!backdrop_.is_left_out(i) && SDL_HasIntersection(&t, &plan.within)) send(i, i + 1);
                }
                SDL_RenderSetClipRect(renderer_, nullptr);
            } else {
                if (plan.from_copy)
                    SDL_RenderCopy(renderer_, backdrop_copy_, nullptr, nullptr);
                else if (plan.compose_from == 0)
                    SDL_RenderClear(renderer_);
                send_held(plan.compose_from, plan.compose);
            }
            SDL_SetRenderTarget(renderer_, target_);
            if (backdrop_log_) {
                double ms = sdl::ms_since(t0);
                ++composes_;
                compose_ms_ += ms;
                std::fprintf(stderr, "BACKDROP: frame %ld, %zu draws: composed %zu..%zu%s in %.2f ms, kept %zu%s\n", backdrop_frames_,
                             draws_.blits().size(), plan.compose_from, plan.compose,
                             reset ? " (reset)"
                             : plan.from_copy ? (SDL_RectEmpty(&plan.within) ? " (from the copy)" : " (in part, from the copy)")
                             : !SDL_RectEmpty(&plan.within) ? " (in part)"
                                                            : "",
                             ms, plan.kept, left_out_text().c_str());
            }
        }
        if (plan.kept == 0) return 0;
        SDL_RenderCopy(renderer_, backdrop_picture_, nullptr, nullptr);
        // Those it leaves out reach nothing it holds above them; next ones go together.
        const std::vector<size_t>& left = backdrop_.left_out();
        for (size_t a = 0, b = 0; a < left.size(); a = b) {
            for (b = a + 1; b < left.size() && left[b] == left[b - 1] + 1;) ++b;
            send(left[a], left[b - 1] + 1);
        }
        return plan.kept;
    }

    // A picture that has held nothing for a while (a zoom or a pan, where nothing stays still)
    // goes, with its copy: two screens of pixels (16 MB at 1920×1080) that a zoom's own
    // pictures need more. When the draws come to rest it is composed from the bottom, as it
    // would be anyway after holding nothing, so the pixels are the same; the frame before,
    // its memory (or its copy's) is made ready on another thread, so making it again costs no
    // page faults in the frame (7 ms each at 1920×1080).
    void let_go_when_idle(const sdl::Backdrop::Plan& plan, int w, int h) {
        // The one of the two the next draws coming to rest will need.
        const bool empty = plan.kept == 0;
        long& asked_at = backdrop_asked_at_[empty ? 0 : 1];
        if (!(empty ? backdrop_picture_ : backdrop_copy_) && plan.compose == 0 && backdrop_frames_ - asked_at > kBackdropAskEvery &&
            backdrop_.settling()) {
            asked_at = backdrop_frames_;
            sdl::large_blocks::prepare_elsewhere(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        }
        if (plan.kept > 0 || plan.compose > 0) {
            backdrop_idle_ = 0;
            return;
        }
        if (++backdrop_idle_ < kBackdropIdleFrames || (!backdrop_picture_ && !backdrop_copy_)) return;
        for (SDL_Texture** t : {&backdrop_picture_, &backdrop_copy_})
            if (*t) {
                SDL_DestroyTexture(*t);
                *t = nullptr;
            }
        backdrop_.drop_copy();
        if (backdrop_log_) std::fprintf(stderr, "BACKDROP: frame %ld, let go of the picture (held nothing %u frames)\n", backdrop_frames_, backdrop_idle_);
    }

    // The draws from `first` to `last` the backdrop holds (all but those it leaves out).
    void send_held(size_t first, size_t last) {
        while (first < last) {
            size_t end = first;
            while (end < last && !backdrop_.is_left_out(end)) ++end;
            if (end > first) send(first, end);
            first = end + 1;
        }
    }

    // The draws the picture leaves out, for the log.
    std::string left_out_text() const {
        std::string s;
        for (size_t i : backdrop_.left_out()) {
            SDL_Rect r = sdl::touched(draws_.blits()[i], {static_cast<int>(screen_.x), static_cast<int>(screen_.y)});
            s += (s.empty() ? " but " : ", ") + std::to_string(i) + " at " + std::to_string(r.x) + "," + std::to_string(r.y) + " " +
                 std::to_string(r.w) + "x" + std::to_string(r.h);
        }
        return s;
    }

    void log_frame(Uint64 started, size_t kept) {
        kept_sum_ += static_cast<long>(kept);
        draws_sum_ += static_cast<long>(draws_.blits().size());
        if (double ms = sdl::ms_since(started); ms > slow_ms_) {
            std::string costly;
            std::sort(costliest_.begin(), costliest_.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
            for (const auto& [i, t] : costliest_) {
                if (t <= 0 || i >= draws_.blits().size()) continue;
                const sdl::Blit& b = draws_.blits()[i];
                char one[160];
                std::snprintf(one, sizeof one, "; %zu: %.2f ms, %dx%d%s into %.2fx%.2f at %.1f,%.1f%s%s alpha %d", i, t, b.texture_w,
                              b.texture_h, b.opaque ? " opaque" : "", b.dst.w, b.dst.h, b.dst.x, b.dst.y, b.degrees != 0 ? " turned" : "",
                              b.flip ? " mirrored" : "", b.tint.a);
                costly += one;
            }
            const Usage now = thread_usage();
            std::fprintf(stderr,
                         "BACKDROP: frame %ld drawn in %.2f ms (cpu %.1f, waits %ld, preempted %ld, page faults %ld), %zu draws, %zu kept "
                         "(draws built %.1f, backdrop %.1f, sent %.1f, shown %.1f, after %.1f)%s\n",
                         backdrop_frames_, ms, now.cpu_ms - usage_.cpu_ms, now.waits - usage_.waits, now.preempted - usage_.preempted,
                         now.faults - usage_.faults, draws_.blits().size(), kept, phases_[0], phases_[1] - phases_[0],
                         phases_[2] - phases_[1], phases_[3] - phases_[2], ms - phases_[3], costly.c_str());
        }
        costliest_.fill({0, 0.0});
    }

    // A screen-sized picture in the frame's layout, copied without blending, in `t` (made
    // again when the size changed); false when it cannot be made.
    bool screen_picture(SDL_Texture*& t, int& tw, int& th, int w, int h) {
        if (t && tw == w && th == h) return true;
        if (t) SDL_DestroyTexture(t);
        Uint32 format = SDL_PIXELFORMAT_ARGB8888;
        SDL_QueryTexture(target_, &format, nullptr, nullptr, nullptr);
        t = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
        tw = t ? w : 0;
        th = t ? h : 0;
        if (!t) return false;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);  // opaque: a copy, not a blend
        return true;
    }

    struct Destroy {
        void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    };
    std::unique_ptr<SDL_Renderer, Destroy> owner_;  // first, so it goes after every texture
    SDL_Renderer* renderer_;
    SdlRendererOptions options_;
    sdl::SpriteCache sprites_;
    sdl::TextCache texts_;
    SDL_Texture* white_;
    sdl::DrawList list_;
    std::vector<DebugLine> debug_lines_;
    sdl::Draws draws_;
    sdl::Blitter blitter_;
    sdl::WarmUp warm_;
    Vec2 screen_;
    bool targets_ = true;
    SDL_Texture* target_ = nullptr;
    int target_w_ = 0, target_h_ = 0;
    SDL_Surface* last_frame_ = nullptr;
    bool have_frame_ = false;
    sdl::Backdrop backdrop_;
    SDL_Texture* backdrop_picture_ = nullptr;
    int backdrop_w_ = 0, backdrop_h_ = 0;
    SDL_Texture* backdrop_copy_ = nullptr;  // the picture beneath its latest additions
    int copy_w_ = 0, copy_h_ = 0;
    SDL_Color backdrop_clear_{0, 0, 0, 0};
    bool backdrop_stale_ = false;  // it holds a draw of a released texture
    // Frames the picture has held nothing; it goes after this many (a change beneath everything
    // holds nothing for the three frames the draws need to be still again).
    static constexpr unsigned kBackdropIdleFrames = 10;
    unsigned backdrop_idle_ = 0;
    // The frame memory for the picture, and for its copy, was last asked for; asked again only
    // after a block not taken has gone back.
    static constexpr long kBackdropAskEvery = 90;
    long backdrop_asked_at_[2] = {-kBackdropAskEvery - 1, -kBackdropAskEvery - 1};
    // FORESIGHT_BACKDROP_LOG=ms: each composing of the picture, and each frame slower than
    // that many milliseconds, is written to stderr, and a sum at the end (for finding scenes
    // that remake the picture often or keep little in it).
    const char* backdrop_log_ = std::getenv("FORESIGHT_BACKDROP_LOG");
    double slow_ms_ = backdrop_log_ ? std::atof(backdrop_log_) : 0;
    long backdrop_frames_ = 0, composes_ = 0, kept_sum_ = 0, draws_sum_ = 0;
    double compose_ms_ = 0;
    std::array<std::pair<size_t, double>, 3> costliest_{};  // a slow frame's costliest draws: index, ms
    double phases_[4] = {};  // when the draws were built, the backdrop drawn, the rest sent, the frame shown
    Usage usage_;  // at the frame's start
    std::vector<SDL_Texture*> released_;  // kept to look at without allocating
    bool scene_replaced_ = false;
};

}  // namespace

namespace {
bool software_asked() {
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    return driver && SDL_strcasecmp(driver, "software") == 0;
}

// The software renderer draws into the window's surface, which SDL otherwise backs with an
// OpenGL texture: that loads the whole GL driver (tens of MB) only to upload each frame.
// A plain window surface is the cheaper way to show pixels drawn on the CPU. The default
// priority leaves an SDL_FRAMEBUFFER_ACCELERATION the user set in charge.
void plain_window_surface() { SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT); }

// The name of the OpenGL implementation behind `r` when it rasterises on the CPU (Mesa's
// llvmpipe or softpipe, on machines without a graphics card or in a virtual display): SDL
// counts it as accelerated, but for this game SDL's own software renderer is faster, starts
// sooner and needs a fraction of the memory. Empty for real hardware and other renderers.
std::string gl_on_cpu(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) != 0 || SDL_strncmp(info.name, "opengl", 6) != 0) return {};
    using GetString = const unsigned char* (*)(unsigned);
    auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!get_string || !SDL_GL_GetCurrentContext()) return {};
    constexpr unsigned kGlRenderer = 0x1F01;
    const char* name = reinterpret_cast<const char*>(get_string(kGlRenderer));
    if (!name) return {};
    for (const char* cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (SDL_strstr(name, cpu)) return name;
    return {};
}


// Whether this machine plainly has no graphics device, so any OpenGL on it draws on the CPU:
// on Linux a GPU driver shows a device node (/dev/dri, or NVIDIA's own). Then the software
// renderer is chosen before any OpenGL renderer is made (making one loads the GL driver,
// tens of MB and a large part of the start, only to be thrown away). Elsewhere: unknown.
bool no_graphics_device() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    std::error_code ec;
    for (const char* dev : {"/dev/dri", "/dev/nvidia0", "/dev/nvidiactl"})
        if (std::filesystem::exists(dev, ec)) return false;
    return true;
#else
    return false;
#endif
}
}  // namespace

std::unique_ptr<Renderer> make_sdl_renderer(SDL_Window* window, SdlRendererOptions options) {
    bool software = software_asked() || (!SDL_GetHint(SDL_HINT_RENDER_DRIVER) && no_graphics_device());
    if (software) plain_window_surface();
    SDL_Renderer* r = nullptr;
    if (window && software)
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    else if (window)
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC);
    if (r && !software && !SDL_GetHint(SDL_HINT_RENDER_DRIVER)) {
        if (std::string cpu = gl_on_cpu(r); !cpu.empty()) {
            std::fprintf(stderr, "RENDER: OpenGL here is %s, drawn on the CPU; drawing with SDL's software renderer instead\n",
                         cpu.c_str());
            SDL_DestroyRenderer(r);
            r = nullptr;
        }
    }
    if (!r && window) {
        plain_window_surface();
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    SDL_RendererInfo info{};
    if (r && SDL_GetRendererInfo(r, &info) == 0)
        std::fprintf(stderr, "RENDER: %s (%s)\n", (info.flags & SDL_RENDERER_ACCELERATED) ? "accelerated" : "software", info.name);
    else
        std::fprintf(stderr, "RENDER: no renderer for this window (%s); nothing will be drawn\n", SDL_GetError());
    return std::make_unique<SdlRenderer>(r, options);
}

}  // namespace engine
