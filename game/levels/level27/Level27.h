// Level27: the quarrel. Two friends meet in the park (s1 from the left, s2 from the right,
// both heading for point_Target). He turns his back on her, shouts, and a storm cloud
// (ex_Quat) gathers over her; he turns round and marches off past her, and the screen fades.
// Later she sits alone under the cloud; an old man (s6) walks up to his mark
// (point_Target_S6), sees her tears and gives her an ice cream (follow_27 keeps the cone in
// her hand while she takes it). Then the boy comes back from 8 units right of point_Target,
// walks towards the old man's mark, the cloud lifts, he stops, hangs his head with a hand
// behind his back, and the story stops for the prediction 40.92 s after quest 1. After the
// choice he brings out a flower and says sorry; 8.1 s later the result.
// Five movers with no arrival test. When he turns to leave (step 8) he already stands on
// point_Target, so that walk moves nothing: his leaving is in his own clip.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/time/sequence.h"
#include "game/levels/level27/Follow_27.h"
#include "game/levels/level_script.h"

namespace game {

class Level27 : public LevelScript {
public:
    engine::Ref<engine::Animator> anim_S1;
    engine::Ref<engine::Animator> anim_S2;
    engine::Ref<engine::Animator> anim_S6;
    engine::Ref<engine::Animator> anim_Fade;  // the fade between the two scenes

private:
    bool isMoveS1 = false;    // s1 to point_Target
    bool isMoveS2 = false;    // s2 to point_Target
    bool isMoveS6 = false;    // s6 to point_Target_S6
    bool isMoveS6_2 = false;  // s6 to point_Target; the story never sets it
    bool isMoveS1_2 = false;  // s1 to point_Target_S6, at s6's speed

public:
    float speed_S1 = 0;    // world units per second of game time
    float speed_S2 = 0;
    float speed_S6 = 0;    // also s1's speed on his way back
    float speed_S6_2 = 0;
    engine::Ref<engine::Transform> s2;
    engine::Ref<engine::Transform> s1;
    engine::Ref<engine::Transform> s6;
    engine::Ref<engine::Transform> point_Target;     // where they meet; he comes back from 8 units right of it
    engine::Ref<engine::Transform> point_Target_S6;  // the old man's mark, later the boy's goal
    engine::Ref<engine::GameObject> ex_Quat;         // the storm cloud over her
    engine::Ref<engine::Transform> trans_Follow;     // wired for the scene's sake; the script never uses them
    engine::Ref<engine::Transform> trans_Target;
    engine::Ref<Follow_27> follow_27;                // the cone that sticks to her hand for a while

    void update() override;

    static void describe_type();

private:
    engine::Sequence Set_1();
};

}  // namespace game
