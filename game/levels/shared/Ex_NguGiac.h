// Ex_NguGiac: a shape picture whose direct children are its pieces. When its object is first
// active it releases the pieces one by one, 0.8 to 1.2 s of game time apart: each body turns
// dynamic and falls, and (in the level 2 mode, and for the level 3 square and circle) the piece
// moves under a trans_Ex with its world place kept, so it no longer travels with the shape.
// Once every piece is falling it tells its level:
//   level 2 mode      0.5 s later Level2.Set_NgangDau, 0.8 s after that Level2.Set_End_ChiTro
//   level 3 heart     Level3.Heart_Break_Complete (once)
//   level 3 square    Level3.Set_Vuong     (pieces under this component's own trans_Ex)
//   level 3 circle    Level3.Set_Tron      (pieces under this component's own trans_Ex)
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/time/sequence.h"

namespace game {

class Level2;
class Level3;

class Ex_NguGiac : public engine::Component {
public:
    bool is_NguGiac = false;       // level 2 mode: one of the critic's shapes
    bool is_Heart_Level3 = false;  // level 3: the broken heart
    bool is_Vuong_Level3 = false;  // level 3: the square
    bool is_Tron_Level3 = false;   // level 3: the circle
    engine::Ref<Level2> level2;
    engine::Ref<Level3> level3;
    engine::Ref<engine::Transform> trans_Ex;  // where the level 3 square's and circle's pieces go

    void start() override;

    static void describe_type();

private:
    std::vector<engine::Ref<engine::GameObject>> list;
    engine::Sequence Set_Ex();
    void Delay_End_ChiTro();
};

}  // namespace game
