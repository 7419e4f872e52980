// Ex_NguGiac: a shape picture whose direct children are its pieces. When its object is first
// active it releases the pieces one by one, 0.8 to 1.2 s of game time apart: each body turns
// dynamic and falls, and (in the level 2 mode) the piece moves under the level's trans_Ex with
// its world place kept, so it no longer travels with the shape. Once every piece is falling it
// tells the level: 0.5 s later Level2.Set_NgangDau, 0.8 s after that Level2.Set_End_ChiTro.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/time/sequence.h"

namespace game {

class Level2;

class Ex_NguGiac : public engine::Component {
public:
    bool is_NguGiac = false;  // level 2 mode
    engine::Ref<Level2> level2;
    engine::Ref<engine::Transform> trans_Ex;

    void start() override;

    static void describe_type();

private:
    std::vector<engine::Ref<engine::GameObject>> list;
    engine::Sequence Set_Ex();
    void Delay_End_ChiTro();
};

}  // namespace game
