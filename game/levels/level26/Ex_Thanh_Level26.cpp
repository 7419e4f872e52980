/*
 * Throws eight child bodies apart and then fades them out. start sets the velocities and hands
 * over to Fade_Ex; both reach the pieces by index, so each of the first eight children must carry
 * a body and a sprite renderer.
 */
#include "game/levels/level26/Ex_Thanh_Level26.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/render.h"
#include "engine/io/describe.h"
#include "engine/physics/physics.h"

namespace game {

namespace {
constexpr int kPieces = 8;
const engine::Vec2 kThrow[kPieces] = {{3, -2.3f}, {-5, -2.5f}, {6, -1.5f},  {-2, -1.2f},
                                      {8.5f, -1.6f}, {-4.5f, -2}, {3.4f, -2}, {3.4f, -2}};

engine::GameObject& piece(engine::Component& self, int i) { return self.transform().child(i).game_object(); }
}  // namespace

void Ex_Thanh_Level26::start() {
    for (int i = 0; i < kPieces; ++i) piece(*this, i).get_component<engine::Rigidbody2D>()->set_velocity(kThrow[i]);
    // Started by name, so the text must match the name given to the sequence in describe_type.
    start_sequence("Fade_Ex");
}

engine::Sequence Ex_Thanh_Level26::Fade_Ex() {
    color = {1, 1, 1, 1};  // the field only: the pieces keep their own colours until the fade
    co_await engine::wait(1.1);
    for (int step = 0; step < 10; ++step) {
        co_await engine::wait(0.02);
        // Alpha goes 0.9, 0.8 and so on to about 0 at the tenth step, at the earliest 1.3 s after
        // the throw (1.1 + 10 x 0.02).
        color.a -= 0.1f;
        for (int i = 0; i < kPieces; ++i) piece(*this, i).get_component<engine::SpriteRenderer>()->set_color(color);
    }
}

void Ex_Thanh_Level26::describe_type() {
    engine::describe<Ex_Thanh_Level26>("Ex_Thanh_Level26")
        .field("color", &Ex_Thanh_Level26::color)
        .sequence("Fade_Ex", &Ex_Thanh_Level26::Fade_Ex)
        .children(kPieces)  // thrown and faded by index
        .add();
}

}  // namespace game
