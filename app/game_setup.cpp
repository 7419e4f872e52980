/*
 * Gathers the engine's, the game's and the demo director's type registrations into one call.
 */
#include "app/game_setup.h"

#include "engine/examples/demo.h"
#include "engine/runtime/runtime.h"
#include "game/register.h"

namespace app {

void register_all_types() {
    engine::register_engine_types();
    game::register_game_types();
    engine::examples::DemoDirector::describe_type();
}

}  // namespace app
