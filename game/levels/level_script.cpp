/*
 * Hands each shared story step to whatever carries it out: quest unit 1 to a sequence started by
 * name, the panel callbacks to the Manager_Canvas singleton, the step to the runtime clock.
 */
#include "game/levels/level_script.h"

#include "engine/runtime/runtime.h"
#include "game/level_play/Manager_Canvas.h"

namespace game {

void LevelScript::Set_Quest_Unit(int index) {
    if (index == 1) start_sequence("Set_1");
}

void LevelScript::Delay_Set_Predict() { Manager_Canvas::Instance->Set_Predict(); }

void LevelScript::Delay_Set_Result() { Manager_Canvas::Instance->Set_Result(); }

float LevelScript::game_step() const { return static_cast<float>(runtime().clock().game_step()); }

}  // namespace game
