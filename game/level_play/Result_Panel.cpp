/*
 * Hands the call on to the level controller and registers it by name for the animation event.
 */
#include "game/level_play/Result_Panel.h"

#include "engine/io/describe.h"
#include "game/level_play/Manager_Canvas.h"

namespace game {

void Result_Panel::Show_Admob() { Manager_Canvas::Instance->Show_Admob(); }

void Result_Panel::describe_type() {
    engine::describe<Result_Panel>("Result_Panel").op("Show_Admob", &Result_Panel::Show_Admob).add();
}

}  // namespace game
