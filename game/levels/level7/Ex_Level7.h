// Ex_Level7: scatters the child pieces of its object one after another. Before the first
// frame in which its object is active it lists the children there are then; its sequence
// Set_Ex makes each piece's 2D body dynamic and throws it with a random velocity
// (up to 4 units a second either way across, 0 to 4 up), 0.4 to 0.7 s apart. Each piece
// carries a body that the scene keeps at rest until then (kinematic). It runs once in the
// component's life.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/time/sequence.h"

namespace game {

class Ex_Level7 : public engine::Component {
public:
    void start() override;

    static void describe_type();

private:
    std::vector<engine::Ref<engine::GameObject>> list;  // the pieces, in child order
    engine::Sequence Set_Ex();
};

}  // namespace game
