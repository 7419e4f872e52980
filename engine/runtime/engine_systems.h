// The engine's own systems, added by every Runtime before any other: interface anchors,
// physics, animators, particles, audio and drawing.
#pragma once

namespace engine {

class Runtime;

void add_engine_systems(Runtime& runtime);

}  // namespace engine
