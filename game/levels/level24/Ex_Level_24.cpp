/*
 * Gives a fixed set of child bodies a starting velocity and leaves their motion to physics. Both
 * components share throw_children and differ in their velocity tables.
 */
#include "game/levels/level24/Ex_Level_24.h"

#include <iterator>
#include <span>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/io/describe.h"
#include "engine/physics/physics.h"

namespace game {

namespace {
const engine::Vec2 kPetals[] = {{1, -2.3f}, {-1, -2.5f}, {2, -1.5f}, {-2, -1.2f}, {1.5f, -1.6f}, {-1.5f, -2}, {1.4f, -2}};
const engine::Vec2 kWorry[] = {{4, 8.3f}, {-5, 9.5f}, {2, 7.5f}, {-6, 5.2f}, {4.5f, 11.6f}, {-2.5f, 8}};

// Child i gets velocity i (the types declare the children they need).
void throw_children(engine::Component& self, std::span<const engine::Vec2> velocities) {
    // Each child reached must have a Rigidbody2D, as the result is used without a test; children
    // past the table's end are left alone.
    for (size_t i = 0; i < velocities.size(); ++i)
        self.transform().child(static_cast<int>(i)).game_object().get_component<engine::Rigidbody2D>()->set_velocity(velocities[i]);
}
}  // namespace

void Ex_Hoa_Level_24::start() { throw_children(*this, kPetals); }
void Ex_Bg_Level_24::start() { throw_children(*this, kWorry); }

// One child per velocity, taken by index.
void Ex_Hoa_Level_24::describe_type() {
    // Taken from the table, so adding an eighth velocity also raises the declared children from 7
    // to 8.
    engine::describe<Ex_Hoa_Level_24>("Ex_Hoa_Level_24").children(static_cast<int>(std::size(kPetals))).add();
}
void Ex_Bg_Level_24::describe_type() {
    engine::describe<Ex_Bg_Level_24>("Ex_Bg_Level_24").children(static_cast<int>(std::size(kWorry))).add();
}

}  // namespace game
