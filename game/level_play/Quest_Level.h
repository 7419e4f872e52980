// Quest_Level: the dispatcher from a scene's timeline to the level script. level1 … level30
// each refer to the level script component of that number (Level1 … Level30); a scene sets
// only its own level's field. Set_Quest calls Set_Quest_Unit(index) on the script of the
// level being played, taken from Manager_Canvas, and does nothing for any other level (31).
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/core/component.h"
#include "engine/io/wire.h"

namespace game {

// A reference to a level script: in a scene, the path of an object whose component offers
// the operation Set_Quest_Unit(index), as every level script does. The dispatcher needs
// nothing else of a script, so the level scripts need no common base class.
struct Level_Script_Ref {
    engine::Ref<engine::Component> script;

    explicit operator bool() const { return static_cast<bool>(script); }
};

class Quest_Level : public engine::Component {
public:
    Level_Script_Ref level1;
    Level_Script_Ref level2;
    Level_Script_Ref level3;
    Level_Script_Ref level4;
    Level_Script_Ref level5;
    Level_Script_Ref level6;
    Level_Script_Ref level7;
    Level_Script_Ref level8;
    Level_Script_Ref level9;
    Level_Script_Ref level10;
    Level_Script_Ref level11;
    Level_Script_Ref level12;
    Level_Script_Ref level13;
    Level_Script_Ref level14;
    Level_Script_Ref level15;
    Level_Script_Ref level16;
    Level_Script_Ref level17;
    Level_Script_Ref level18;
    Level_Script_Ref level19;
    Level_Script_Ref level20;
    Level_Script_Ref level21;
    Level_Script_Ref level22;
    Level_Script_Ref level23;
    Level_Script_Ref level24;
    Level_Script_Ref level25;
    Level_Script_Ref level26;
    Level_Script_Ref level27;
    Level_Script_Ref level28;
    Level_Script_Ref level29;
    Level_Script_Ref level30;

    // `level` carries the level's number too but is not consulted:
    // Manager_Canvas::Instance->index_Level decides.
    void Set_Quest(int level, int index);

    static void describe_type();
};

}  // namespace game

template <>
struct engine::Wire<game::Level_Script_Ref> {
    static void decode(game::Level_Script_Ref& out, const nlohmann::json& v, engine::WireContext& ctx);
};
