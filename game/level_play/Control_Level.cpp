/*
 * Gathers the timeline's units in start() and then walks them in a sequence, where each unit
 * either sets a quest or fires an animation trigger. An empty timeline throws before the sequence
 * starts, while a child without its component is reported only when the walk reaches it.
 */
#include "game/level_play/Control_Level.h"

#include <stdexcept>
#include <string>

#include "engine/core/game_object.h"
#include "engine/io/describe.h"
#include "game/level_play/Manager_Canvas.h"
#include "game/level_play/Quest_Level.h"

namespace game {

void Control_Level::start() {
    // The type is written ::game::Unit_Anim because the member of the same name hides it inside
    // this class.
    for (int i = 0; i < trans_STT_Anim->child_count(); ++i)
        Unit_Anim.push_back(trans_STT_Anim->child(i).game_object().get_component<::game::Unit_Anim>());
    if (Unit_Anim.empty())
        throw std::runtime_error("Control_Level on '" + game_object().path() + "': the timeline '" +
                                 trans_STT_Anim->game_object().path() + "' has no units");
    start_sequence("Load_Level");
}

engine::Sequence Control_Level::Load_Level() {
    for (size_t i = 0; i < Unit_Anim.size(); ++i) {
        const engine::Ref<::game::Unit_Anim>& unit = Unit_Anim[i];
        if (!unit)
            throw std::runtime_error("Control_Level on '" + game_object().path() + "': timeline child " +
                                     std::to_string(i) + " of '" + trans_STT_Anim->game_object().path() +
                                     "' has no Unit_Anim");
        // Delays add up along the list: units with delays 1, 2 and 0.5 act at about 1, 3 and 3.5
        // seconds.
        co_await engine::wait(unit->design.time_Delay);
        const ::game::Unit_Anim::Info& design = unit->design;
        // A quest unit may leave design.anim empty. Otherwise index_Anim 2 fires the trigger named
        // "2".
        if (design.quest_Level) {
            design.quest_Level->Set_Quest(Manager_Canvas::Instance->index_Level, design.index_Quest);
        } else {
            if (!design.anim)
                throw std::runtime_error("Unit_Anim on '" + unit->game_object().path() +
                                         "': an animation unit needs design.anim");
            design.anim->set_trigger(std::to_string(design.index_Anim));
        }
    }
}

void Control_Level::describe_type() {
    engine::describe<Control_Level>("Control_Level")
        .field("trans_STT_Anim", &Control_Level::trans_STT_Anim)
        .field("Unit_Anim", &Control_Level::Unit_Anim)
        .sequence("Load_Level", &Control_Level::Load_Level)
        .add();
}

}  // namespace game
