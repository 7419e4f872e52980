/*
 * Registers the audio component's type description by forwarding to MusicManager.
 */
#include "game/audio/MusicManager.h"
#include "game/register.h"

namespace game {

void register_audio() { MusicManager::describe_type(); }

}  // namespace game
