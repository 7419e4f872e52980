// Pieces of a broken thing: the children of one object, each with its own 2D body that holds
// still until the story lets it go. Releasing piece k hands child k (hierarchy order, from 0)
// to physics: it falls from where it stands.
#pragma once

#include "engine/core/game_object.h"

namespace game {

// Sets the 2D body on child `index` of `whole` to dynamic. A child index the object does not
// have, or a child without a body, throws with the object's path, the index and the count.
void release_piece(engine::GameObject& whole, int index);

}  // namespace game
