// LevelScript: what every story level's script has in common, written once. A level script
// derives from it and holds only what is its own: its fields, its sequences, its movers.
//
//   class Level17 : public LevelScript { … engine::Sequence Set_1(); … };
//
//   void Level17::describe_type() {
//       describe_level<Level17>("Level17")       // Set_Quest_Unit, Delay_Set_Predict, Delay_Set_Result
//           .field("bg", &Level17::bg)
//           .sequence("Set_1", &Level17::Set_1)
//           .add();
//   }
//
// Set_Quest_Unit(1) starts the sequence registered as "Set_1" and every other index does
// nothing; a level that listens to more quest indexes overrides it.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/io/describe.h"

namespace game {

class LevelScript : public engine::Component {
public:
    // Called by the quest dispatcher with the index of a quest unit of the scene's timeline.
    virtual void Set_Quest_Unit(int index);

protected:
    // Opens the prediction panel: game time stands still until the player has chosen.
    void Delay_Set_Predict();
    // Shows the result panel; the story's sequences end here.
    void Delay_Set_Result();

    // The frame's step of game time in seconds (0 while the story is frozen): the movers'
    // speed × this is how far they may go this frame.
    float game_step() const;

    // Which of the two callbacks a level offers by name (a few levels lack one, the empty
    // level both).
    enum class Callbacks { PredictAndResult, PredictOnly, ResultOnly, Neither };

    // Starts the registry description of level script T with the shared operations in it.
    template <class T>
    static engine::TypeBuilder<T> describe_level(std::string name, Callbacks callbacks = Callbacks::PredictAndResult) {
        auto b = engine::describe<T>(std::move(name));
        b.op("Set_Quest_Unit", static_cast<void (T::*)(int)>(&LevelScript::Set_Quest_Unit));
        if (callbacks == Callbacks::PredictAndResult || callbacks == Callbacks::PredictOnly)
            b.op("Delay_Set_Predict", static_cast<void (T::*)()>(&LevelScript::Delay_Set_Predict));
        if (callbacks == Callbacks::PredictAndResult || callbacks == Callbacks::ResultOnly)
            b.op("Delay_Set_Result", static_cast<void (T::*)()>(&LevelScript::Delay_Set_Result));
        return b;
    }
};

}  // namespace game
