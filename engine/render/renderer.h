// Renderer: draws a World through its main Camera. The null renderer draws nothing; it
// still answers screen captures with a blank frame of the screen's size, so that headless
// runs can exercise everything that takes pictures.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/visual.h"

namespace engine {

class Assets;
class World;
class Text;

// How a drawn text sits in its box, in screen pixels: the laid-out width and height, the
// lines it took and the lines its box holds. A text that fits has lines <= lines_that_fit
// and a width no wider than its box.
struct TextFit {
    const Text* text;  // valid until the world changes
    float box_w, box_h;
    float width, height;
    int lines, lines_that_fit;
};

// A line in world units drawn over everything else (outlines for scene authors).
struct DebugLine {
    Vec2 a, b;
    Color color;
};

// A frame's pixels: 8-bit RGBA, rows top first.
struct FramePixels {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    const unsigned char* at(int x, int y) const { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
};

// The part of a window the game shows: the whole window when its shape lies between 4:3
// and 21:9, else the widest rectangle of the nearest of those shapes, centred, with bars
// around it; a portrait or very wide window keeps the whole view instead of cropping it.
struct FramedView {
    Vec2 origin;  // top-left, window units
    Vec2 size;
};
FramedView framed_view(Vec2 window);

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void render(World& world, Vec2 screen_size) = 0;
    // Lines drawn over the next frames until replaced; an empty list draws none.
    virtual void set_debug_lines(std::vector<DebugLine>) {}
    // Writes the last frame as a PNG file; false on failure.
    virtual bool capture_png(const std::filesystem::path& file, Vec2 screen_size) = 0;
    // The assets sprite paths and bundled fonts are read through; `assets` must outlive
    // the renderer's use of it. Before this call nothing is read from files.
    virtual void use_assets(const Assets&) {}
    // The last frame's pixels, for checks that look at what was drawn; empty when none.
    virtual FramePixels capture_pixels() { return {}; }
    // The texts of the last frame and how each fits its box (empty where nothing is laid out).
    virtual std::vector<TextFit> text_fits() const { return {}; }
    // The world's scene was replaced: what was made only for the scene left behind can go
    // before the next frame makes the new scene's own.
    virtual void scene_replaced() {}
    // The last frame was all but hidden by a curtain and drew stand-ins beneath it whose
    // exact pictures are still being made (sdl_stand_ins.h): the runtime holds the world
    // still, so the curtain does not lift over stand-ins nor the next frame wait for them.
    virtual bool holding_curtain() const { return false; }
    // A frame while the world is held for the curtain: nothing in it has moved, so a renderer
    // may show its last frame again and only take in the pictures that landed.
    virtual void hold_frame(World& world, Vec2 screen_size) { render(world, screen_size); }
};

class NullRenderer final : public Renderer {
public:
    void render(World&, Vec2) override {}
    bool capture_png(const std::filesystem::path& file, Vec2 screen_size) override;
};

}  // namespace engine

struct SDL_Window;
namespace engine {
struct SdlRendererOptions {
    // Keep the frame's still bottom layers composed in one picture (on unless measuring).
    bool keep_backdrop = true;
    // In software, turn and mirror pictures here and keep them while they repeat, rather
    // than through SDL's turning copy at every draw (on unless comparing the two).
    bool own_turns = true;
    // Rasterise only the part that shows of a sprite zoomed far past the screen (on unless
    // comparing with the whole picture).
    bool zoomed_parts = true;
    // A sprite already drawn gets a new size (a zoom settling, a pop-in) without the frame
    // waiting: its nearest picture is stretched until the new one, made by the rasteriser
    // threads, lands a frame or a few later. Off, every frame waits for its pictures, so
    // what it shows depends only on the frames before it (tests, screenshots, contact
    // sheets); the game's own window turns it on.
    bool background_pictures = false;
    // Sprite pictures drawn at their own size keep only what lies within their clear edges,
    // drawn where the whole would put those pixels (on unless comparing with the whole).
    bool trim_pictures = true;
};
// The SDL renderer for a window (hardware-accelerated when the machine has it).
std::unique_ptr<Renderer> make_sdl_renderer(SDL_Window* window, SdlRendererOptions options = {});
}  // namespace engine
