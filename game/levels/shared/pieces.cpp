/*
 * Looks the piece up by its place among the children at the moment of the call, so taking a child
 * out of the whole shifts the indexes of those after it.
 */
#include "game/levels/shared/pieces.h"

#include <stdexcept>
#include <string>

#include "engine/core/transform.h"
#include "engine/physics/physics.h"

namespace game {

void release_piece(engine::GameObject& whole, int index) {
    engine::GameObject& piece = whole.transform().child(index).game_object();
    auto* body = piece.get_component<engine::Rigidbody2D>();
    if (!body) throw std::runtime_error("'" + piece.path() + "' (piece " + std::to_string(index) + ") has no Rigidbody2D");
    body->set_body_type(engine::BodyType::Dynamic);
}

}  // namespace game
