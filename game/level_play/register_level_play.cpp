/*
 * Gathers the type descriptions of the level-play layer behind one call, register_level_play. The
 * plain data records are described here field by field, while the other types bring their own
 * describe_type. The records go first, and a nested record such as Design_Predict.Info is
 * described before the type that encloses it.
 */
#include "engine/io/describe.h"
#include "game/level_play/Data_Level.h"
#include "game/level_play/Design_Control.h"
#include "game/level_play/Design_Predict.h"
#include "game/level_play/Language.h"
#include "game/level_play/Control_Level.h"
#include "game/level_play/Manager_Canvas.h"
#include "game/level_play/Predict.h"
#include "game/level_play/Quest_Level.h"
#include "game/level_play/Result_Panel.h"
#include "game/level_play/Unit_Anim.h"
#include "game/register.h"

namespace game {

namespace {

// The four data assets every scene shares (assets/data/).
void register_data_assets() {
    // Each string is paired by hand with a member pointer: renaming a member stops the build here,
    // but changing a string changes the described name with no compile error.
    engine::describe_record<Data_Level>("Data_Level")
        .field("list_Result", &Data_Level::list_Result)
        .field("list_Level_1", &Data_Level::list_Level_1)
        .field("list_Level_2", &Data_Level::list_Level_2)
        .field("list_Level_3", &Data_Level::list_Level_3)
        .field("list_Level_4", &Data_Level::list_Level_4)
        .field("list_Level_5", &Data_Level::list_Level_5)
        .add();

    // A nested type is described with its owner's name in front, which keeps this Info apart from
    // "Unit_Anim.Info".
    engine::describe_record<Design_Predict::Info>("Design_Predict.Info")
        .field("predict1", &Design_Predict::Info::predict1)
        .field("predict2", &Design_Predict::Info::predict2)
        .add();
    engine::describe_record<Design_Predict>("Design_Predict").field("list_Predict", &Design_Predict::list_Predict).add();

    engine::describe_record<Language::Predict>("Language.Predict")
        .field("predict", &Language::Predict::predict)
        .field("end1", &Language::Predict::end1)
        .field("end2", &Language::Predict::end2)
        .add();
    engine::describe_record<Language>("Language")
        .field("english", &Language::english)
        .field("vietNam", &Language::vietNam)
        .field("thai", &Language::thai)
        .field("russia", &Language::russia)
        .field("korea", &Language::korea)
        .field("japan", &Language::japan)
        .field("spanish", &Language::spanish)
        .field("portug", &Language::portug)
        .add();

    engine::describe_record<Design_Control>("Design_Control")
        .field("isReset", &Design_Control::isReset)
        .field("level_Play_Level_Current", &Design_Control::level_Play_Level_Current)
        .add();
}

}  // namespace

// Nothing is picked up automatically: a type added to this layer needs its own line here or an
// entry among the records above.
void register_level_play() {
    register_data_assets();
    Manager_Canvas::describe_type();
    Result_Panel::describe_type();
    Predict::describe_type();
    Unit_Anim::describe_type();
    Quest_Level::describe_type();
    Control_Level::describe_type();
}

}  // namespace game
