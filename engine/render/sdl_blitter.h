// Sends Blits (sdl_blit.h) to SDL, in the forms SDL draws fastest. Unturned, unmirrored
// pictures take SDL's plain copy, cut to the screen, and so do turned and mirrored ones in
// software once turned here (sdl_turns.h), which the software renderer does
// without the intermediate pictures a turned or stretched-past-the-edge copy needs; opaque
// pictures are copied without blending when untinted; plain rectangles are fills, and in
// software a large see-through fill (a veil, a fade) is drawn as copies of a strip of its
// colour, which SDL blends about three times faster than a fill. In software a stretched
// picture (mid-zoom) and a stretched mirror-only one are stretched here, only where they show
// (sdl_stretch.h), rather than whole into a new copy at every draw.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/sdl_blit.h"
#include "engine/render/sdl_stretch.h"
#include "engine/render/sdl_turns.h"

namespace engine::sdl {

class Blitter {
public:
    // `own_turns`: in software, turned and mirrored pictures are turned here and kept while
    // they repeat (sdl_turns.h) rather than by SDL's turning copy at every draw.
    // `own_stretch`: in software, stretched pictures are stretched here (sdl_stretch.h).
    explicit Blitter(SDL_Renderer* renderer, bool own_turns = true, bool own_stretch = true);
    ~Blitter();
    Blitter(const Blitter&) = delete;
    Blitter& operator=(const Blitter&) = delete;

    // Draws `b` on the renderer's current target, a frame of `screen` pixels; particle Blits
    // index into `vertices` and `indices`.
    void send(const Blit& b, const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices, Vec2 screen);
    // Before sending `blits[first..last)` in order: their pictures to turn anew are started
    // on worker threads, each drawn once made (sdl_turns.h).
    void prepare(const std::vector<Blit>& blits, size_t first, size_t last, Vec2 screen);
    // After them.
    void sent() {
        batch_ = nullptr;
        if (turns_) turns_->sent();
    }
    // Once a frame.
    void end_frame() {
        if (turns_) turns_->end_frame();
    }
    // What was made from these textures goes (from every one when `everything`): they were
    // released, and a new texture may get one's address.
    void forget(const std::vector<SDL_Texture*>& released, bool everything) {
        if (turns_) turns_->forget(released, everything);
        if (stretcher_) stretcher_->opacity().forget(released, everything);
    }

private:
    void cover(const std::vector<Blit>& blits, size_t first, size_t last, Vec2 screen);
    bool covers(const Blit& b, Vec2 screen);
    void copy_on_screen(const Blit& b, Vec2 screen, const Covered* covered = nullptr, bool kept = true);
    bool veil(const Blit& b, Vec2 screen);
    bool turn(const Blit& b, Vec2 screen);
    bool mirror(const Blit& b, Vec2 screen, const Covered* covered);
    bool whole_turns(const Blit& b, Vec2 screen, const Covered* covered);
    bool mirrors(const Blit& b) const;  // whether `mirror` takes it

    SDL_Renderer* renderer_;
    bool software_ = false;
    SDL_Texture* veil_ = nullptr;  // a strip of one colour
    Uint32 veil_colour_ = 0;
    int veil_w_ = 0;
    std::unique_ptr<Turns> turns_;
    std::unique_ptr<Stretcher> stretcher_;
    std::vector<const Blit*> turning_;
    // The batch being sent: for each of its stretched draws, the cells of the frame later draws
    // of the batch cover with opaque pixels (sdl_stretch.h's Covered), which it leaves out.
    const Blit* batch_ = nullptr;
    size_t batch_first_ = 0, batch_last_ = 0;
    int cover_cols_ = 0, cover_rows_ = 0;
    size_t cover_words_ = 0;
    std::vector<std::uint64_t> cover_;      // the cells covered so far, from the last draw down
    std::vector<std::uint64_t> snapshots_;  // cover_ as each stretched draw found it
    std::vector<int> snapshot_of_;          // per draw of the batch: its snapshot, or -1
};

}  // namespace engine::sdl
