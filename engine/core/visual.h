// What animation clips and interface code may change on anything drawn, whichever module
// draws it: its colour (with alpha) and its sprite. SpriteRenderer, Image and Text
// implement Visual; the Animator keys colour, alpha and sprite swaps through it.
#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"

namespace engine {

// A sprite asset: an SVG (or PNG) file under assets/, drawn `size` world units (or canvas
// units) wide and high around its pivot (0..1 from the bottom-left; 0.5, 0.5 is the centre).
// Pixels are made by the renderer when first drawn; headless runs never touch the file.
struct Sprite {
    std::string path;   // relative to the assets folder, e.g. "sprites/level17/bg.svg"
    Vec2 size{1, 1};
    Vec2 pivot{0.5f, 0.5f};
};
using SpriteRef = std::shared_ptr<const Sprite>;

class Visual {
public:
    virtual ~Visual() = default;
    virtual Color color() const = 0;
    virtual void set_color(Color c) = 0;
    virtual const SpriteRef& sprite() const = 0;
    virtual void set_sprite(SpriteRef sprite) = 0;
};

}  // namespace engine
