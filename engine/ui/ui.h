// Interface elements: Canvas (a root laid out against a reference resolution), Button
// (click handlers added at run time or wired in the scene), Text and Image. Positions of
// objects under a canvas are canvas units; a screen-space canvas maps its reference
// resolution onto the window, a world-space canvas draws in world units like sprites.
// Hit testing: hit_test() finds the topmost active, interactable button under a point.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/visual.h"

namespace engine {

class Canvas : public Component {
public:
    Vec2 reference_resolution{1920, 1080};
    bool world_space = false;
    std::string sorting_layer = "UI";
    int sorting_order = 0;
};

// A call wired in the scene: {"target": "path", "op": "Set_Pause", "arg": 1}.
struct ButtonCall {
    Ref<GameObject> target;
    std::string op;
    Arg arg;
};

class Button : public Component {
public:
    Vec2 size{200, 80};           // hit area around the object's position, canvas units
    bool interactable = true;
    // A key that presses this button when it is the topmost active button with that key:
    // "enter" (the screen's default button), "1", "2" (choices), or "" for none.
    std::string hotkey;
    std::vector<ButtonCall> calls;  // wired in the scene, run before the listeners

    void add_listener(std::function<void()> handler) { listeners_.push_back(std::move(handler)); }
    // What a tap does: the scene's calls, then every listener, in the order added.
    void click();

private:
    std::vector<std::function<void()>> listeners_;
};

class Text : public Component, public Visual {
public:
    float font_size = 48;  // canvas units
    Color tint{0.1f, 0.1f, 0.12f, 1};
    std::string align = "center";  // "left", "center" or "right"
    Vec2 box{600, 120};    // wrapping width and height, canvas units

    const std::string& value() const { return value_; }
    // Sets the shown text; the trace hears of every change.
    void set_value(std::string value);
    void set_value_silently(std::string value) { value_ = std::move(value); }

    Color color() const override { return tint; }
    void set_color(Color c) override { tint = clamped(c); }
    const SpriteRef& sprite() const override { return no_sprite_; }
    void set_sprite(SpriteRef) override {}

private:
    std::string value_;
    SpriteRef no_sprite_;
};

class Image : public Component, public Visual {
public:
    SpriteRef sprite_ref;
    Color tint{};
    Vec2 size{100, 100};  // canvas units; {0, 0} takes the sprite's own size × 100
    bool preserve_aspect = true;

    Color color() const override { return tint; }
    void set_color(Color c) override { tint = clamped(c); }
    const SpriteRef& sprite() const override { return sprite_ref; }
    void set_sprite(SpriteRef s) override { sprite_ref = std::move(s); }
};

// Keeps an interface element at a fixed offset from a point of its canvas's visible area, so
// that layouts fit every screen shape: anchor (0, 0) is the bottom-left corner of what the
// screen shows of the canvas, (1, 1) the top-right, (0.5, 0.5) the centre. The runtime
// applies it before each frame's taps and again before drawing.
class Anchor : public Component {
public:
    Vec2 anchor{0.5f, 0.5f};
    Vec2 offset{};  // canvas units from the anchor point
};

// The canvas an object draws on (the nearest Canvas up its parents), or null.
Canvas* canvas_of(const GameObject& object);

class World;
// The topmost active, interactable button whose hit area holds `point` in the canvas
// space of its canvas: later canvases (by layer, then sorting order) cover earlier ones,
// and within a canvas later objects in hierarchy order cover earlier ones.
// `to_canvas` maps the point into a given canvas's space.
Button* hit_test(World& world, const std::function<Vec2(const Canvas&)>& to_canvas);

void register_ui_types();

}  // namespace engine
