// Every level script, one line a level.
#include "game/register.h"

#include "game/levels/level1/Level1.h"
#include "game/levels/level1/S4.h"
#include "game/levels/level2/Level2.h"
#include "game/levels/level2/S1_Level2.h"
#include "game/levels/level3/Level3.h"
#include "game/levels/level3/Move_Heart.h"
#include "game/levels/level3/Save_Heart.h"
#include "game/levels/level4/Level4.h"
#include "game/levels/level5/Level5.h"
#include "game/levels/level6/Level6.h"
#include "game/levels/level7/Level7.h"
#include "game/levels/level8/Level8.h"
#include "game/levels/level9/Level9.h"
#include "game/levels/level10/Level10.h"
#include "game/levels/level10/S2_Level10.h"
#include "game/levels/level11/Heart_Gop.h"
#include "game/levels/level11/Level11.h"
#include "game/levels/level12/Level12.h"
#include "game/levels/level13/Level13.h"
#include "game/levels/level14/Level14.h"
#include "game/levels/level15/Level15.h"
#include "game/levels/level16/Level16.h"
#include "game/levels/level17/Level17.h"
#include "game/levels/level18/Level18.h"
#include "game/levels/level19/Level19.h"
#include "game/levels/level20/Level20.h"
#include "game/levels/level21/Level21.h"
#include "game/levels/level22/Level22.h"
#include "game/levels/level23/Level23.h"
#include "game/levels/level24/Ex_Level_24.h"
#include "game/levels/level24/Level24.h"
#include "game/levels/level25/Level25.h"
#include "game/levels/level26/Ex_Thanh_Level26.h"
#include "game/levels/level26/Level26.h"
#include "game/levels/level27/Level27.h"
#include "game/levels/level28/Level28.h"
#include "game/levels/level29/Level29.h"
#include "game/levels/level30/Level30.h"
#include "game/levels/level31/Level31.h"
#include "game/levels/shared/Camera_Fllow.h"
#include "game/levels/shared/Ex_NguGiac.h"

namespace game {

// Each call runs a type's static describe_type, which needs no instance of the component. In the
// ones shown, it builds a description of the fields, operations and sequences under the type's
// name and ends with add(). Including a header above does not do this by itself, so a new script
// needs both its include and its line here.
void register_levels() {
    Level1::describe_type();
    // A component that serves a single level has its own line beside that level's, because
    // describing the level does not describe its helpers.
    S4::describe_type();
    Level2::describe_type();
    S1_Level2::describe_type();
    Level3::describe_type();
    // Level3 keeps its two heart components as separate types, so each needs a call of its own.
    Save_Heart::describe_type();
    Move_Heart::describe_type();
    Level4::describe_type();
    Level5::describe_type();
    Level6::describe_type();
    Level7::describe_type();
    Level8::describe_type();
    // Level scripts built on LevelScript get Set_Quest_Unit through describe_level, and that
    // operation starts "Set_1" by its text. A renamed sequence must therefore keep the registered
    // string, which the compiler cannot check.
    Level9::describe_type();
    Level10::describe_type();
    S2_Level10::describe_type();
    Level11::describe_type();
    Heart_Gop::describe_type();
    Level12::describe_type();
    Level13::describe_type();
    Level14::describe_type();
    Level15::describe_type();
    Level16::describe_type();
    Level17::describe_type();
    Level18::describe_type();
    Level19::describe_type();
    Level20::describe_type();
    Level21::describe_type();
    Level22::describe_type();
    Level23::describe_type();
    Level24::describe_type();
    // Level 24 has two helper types, and neither has an include under its own name, so one header
    // can stand for more than one line here.
    Ex_Hoa_Level_24::describe_type();
    Ex_Bg_Level_24::describe_type();
    Level25::describe_type();
    Level26::describe_type();
    Ex_Thanh_Level26::describe_type();
    Level27::describe_type();
    Level28::describe_type();
    Level29::describe_type();
    Level30::describe_type();
    Level31::describe_type();
    Camera_Fllow::describe_type();  // shared by the levels that follow a walker with the camera
    // Its description also registers the names "Set_Ex" and "Delay_End_ChiTro", which the
    // component passes as text to start its own sequence and its delayed call.
    Ex_NguGiac::describe_type();    // shapes that fall apart piece by piece
}

}  // namespace game
