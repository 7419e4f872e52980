/*
 * Moves two transforms towards their marks a little each frame, sharing one game-time step but
 * each at its own speed.
 */
#include "game/levels/level11/Heart_Gop.h"

#include "engine/io/describe.h"
#include "engine/runtime/runtime.h"
#include "game/levels/standard_mover.h"

namespace game {

void Heart_Gop::update() {
    // The flag starts as true, so the pieces move from the first update unless it is set
    // otherwise; lowering it holds both where they are.
    if (!is_Move) return;
    const float step = static_cast<float>(runtime().clock().game_step());
    standard_mover_step(*trans_To, *default_To, speed_To * step);  // no arrival test: the piece rests on its mark
    standard_mover_step(*trans_Nho, *default_Nho, speed_Nho * step);
}

void Heart_Gop::describe_type() {
    engine::describe<Heart_Gop>("Heart_Gop")
        .field("default_To", &Heart_Gop::default_To)
        .field("default_Nho", &Heart_Gop::default_Nho)
        .field("trans_To", &Heart_Gop::trans_To)
        .field("trans_Nho", &Heart_Gop::trans_Nho)
        .field("is_Move", &Heart_Gop::is_Move)
        .field("speed_To", &Heart_Gop::speed_To)
        .field("speed_Nho", &Heart_Gop::speed_Nho)
        .add();
}

}  // namespace game
