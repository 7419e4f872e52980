// Design_Control: the developer switches asset.
#pragma once

namespace game {

struct Design_Control {
    bool isReset = false;              // every director creation wipes the saved keys
    int level_Play_Level_Current = 0;  // not 0: Check_Level forces the play position and count
};

}  // namespace game
