/*
 * Describes the timeline unit's Info record first and then the component that holds one in design,
 * so that both are known by their field names.
 */
#include "game/level_play/Unit_Anim.h"

#include "engine/io/describe.h"
#include "game/level_play/Quest_Level.h"

namespace game {

void Unit_Anim::describe_type() {
    engine::describe_record<Info>("Unit_Anim.Info")
        .field("time_Delay", &Info::time_Delay)
        .field("anim", &Info::anim)
        .field("index_Anim", &Info::index_Anim)
        .field("quest_Level", &Info::quest_Level)
        .field("index_Quest", &Info::index_Quest)
        .add();
    engine::describe<Unit_Anim>("Unit_Anim").field("design", &Unit_Anim::design).add();
}

}  // namespace game
