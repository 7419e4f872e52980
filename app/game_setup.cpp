#include "app/game_setup.h"

#include "app/demo/demo.h"
#include "engine/runtime/runtime.h"
#include "game/register.h"

namespace app {

void register_all_types() {
    engine::register_engine_types();
    game::register_game_types();
    DemoDirector::describe_type();
}

}  // namespace app
