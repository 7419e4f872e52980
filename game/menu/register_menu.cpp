/*
 * Enters the menu's six types in the type registry through their own describe_type(); Panel_Fade
 * has no include of its own and arrives with another header.
 */
#include "engine/io/describe.h"
#include "game/menu/Best_Insight.h"
#include "game/menu/Fade_Manager.h"
#include "game/menu/Loading.h"
#include "game/menu/Manager_Level.h"
#include "game/menu/Manager_Shop.h"
#include "game/register.h"

namespace game {

void register_menu() {
    Manager_Level::describe_type();
    Fade_Manager::describe_type();
    Loading::describe_type();
    Panel_Fade::describe_type();
    Manager_Shop::describe_type();
    Best_Insight::describe_type();
}

}  // namespace game
