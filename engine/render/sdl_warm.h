// Making pictures ahead: after a frame, the sprites of the scene that are not drawn yet (props
// still hidden, characters beyond the screen's edge, the interface's panels and cards, the
// sprites its animations swap in) are asked of the sprite cache in the background, at the
// size they would be drawn with the camera and canvases as they are, so that they are there
// when they first appear. With background pictures, the story's sprites nearest the screen
// first (a house just past the edge that a zoom out shows before one far away), then the
// interface's, so that when the budget leaves room for only some, it goes to what shows
// soonest; off, in the scene's order, as tests and screenshots were made. Looked for again when
// the scene's objects change and every half second (a script may set a picture, the camera
// moves), each sprite once a scene, and again after the sprite cache let pictures made ahead
// go to stay within its budget (with background pictures, from the next frame).
#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/math.h"

namespace engine {
class GameObject;
class World;
struct Sprite;
}  // namespace engine

namespace engine::sdl {

class DrawList;
class SpriteCache;

class WarmUp {
public:
    // After the frame drawn from `list` on a screen of `screen` pixels.
    void after_frame(World& world, const DrawList& list, SpriteCache& sprites, Vec2 screen);

private:
    // A sprite to ask for at `pixels`, `away` pixels from the screen (0: on it, or not placed in the world).
    struct Wanted {
        const std::shared_ptr<const Sprite>* sprite;
        Vec2 pixels;
        const GameObject* object;
        float away;
    };
    // Sprites, particles and the sprites clips swap in, into `wanted_`.
    void gather_story(World& world, const DrawList& list, Vec2 screen);
    // One sprite at `pixels`, unless asked for already this scene.
    void ask(SpriteCache& sprites, const std::shared_ptr<const Sprite>& sprite, Vec2 pixels, const GameObject& object);

    const World* world_ = nullptr;
    std::string scene_;
    unsigned version_ = 0, frames_ = 0, released_ = 0;
    std::unordered_set<const Sprite*> done_;  // asked for (or drawn) in this scene
    std::vector<Wanted> wanted_;  // kept to look at without allocating
};

}  // namespace engine::sdl
