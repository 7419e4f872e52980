// Loading: the start screen's loader. Holds the level scene the play button opens, plays the
// button's press animation and the covering fade (once), loads the level when the screen is
// covered (once), starts the menu music from the intro, and jumps to the end-of-intro state
// on a return from a level.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

class Loading : public engine::Component {
public:
    bool isPlay = false;  // the level load has been requested
    engine::Ref<engine::Animator> anim_Btn_Play;  // trigger "1": the press
    std::vector<engine::Ref<engine::GameObject>> list_Anim_Start;  // intro pieces, end scale (1, 1, 1)
    engine::Ref<engine::GameObject> Trans_T1;
    engine::Ref<engine::GameObject> Trans_T2;
    engine::Ref<engine::Animator> anim_Canvas;  // the intro; disabled in the scene

    void Set_Start(const std::string& level);
    void Set_Anim_Play();
    void Set_Play();
    void Set_Scale();
    void Set_Sound_Start();

    static void describe_type();

private:
    friend struct Loading_Probe;  // tests read the pending scene name

    std::string level;      // the pending scene name
    bool one_Play = false;  // the press animation has been fired
};

// The fade panel's component; its animation calls Set_Load, which has no effect.
class Panel_Fade : public engine::Component {
public:
    void Set_Load();

    static void describe_type();
};

}  // namespace game
