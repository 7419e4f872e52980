/*
 * Carries two icons along with a figure by rewriting their world positions on every update.
 */
#include "game/levels/level6/Target_Icon.h"

#include "engine/io/describe.h"

namespace game {

void Target_Icon::update() {
    engine::Vec3 own = transform().world_position();
    // With the figure at (3, 0, 1) and icon1 at height 2, both icons end at (3, 2, 1).
    float y = icon1->world_position().y;
    icon1->set_world_position({own.x, y, own.z});
    icon2->set_world_position({own.x, y, own.z});  // the second keeps the first's height
}

void Target_Icon::describe_type() {
    engine::describe<Target_Icon>("Target_Icon")
        .field("icon1", &Target_Icon::icon1)
        .field("icon2", &Target_Icon::icon2)
        .add();
}

}  // namespace game
